// SPDX-License-Identifier: MIT
// Where a tab control puts everything: the tab area, the display rectangle of the pages,
// every placed tab (one scrollable row, or several rows, ragged or justified, with the
// active row next to the pages in tab styles), the close and scroll buttons with their
// enabled state, hit testing and the scroll targets.  Everything here is a pure function of
// a TZRKTabLayoutInput (the control's state plus the measured tab lengths), so painting,
// hit testing, the control and the tests all read the same rectangles.  Nothing here
// measures text: the control measures and passes the results in.
#pragma once

#include "platform/classes/Set.h"
#include "platform/core/Types.h"
#include "platform/graphics/Geometry.h"

#include <array>
#include <vector>

namespace zrk {

enum class TZRKTabStyle : Byte { tsTabs, tsButtons, tsFlatButtons, tsSquareTabs, tsNetTabs };
enum class TTabPosition : Byte { tpTop, tpBottom, tpLeft, tpRight };
// Stored as one byte, bit 0 for toCloseButton up to bit 5 for toShowAccelChar.
enum class TZRKTabOption : Byte {
    toCloseButton,
    toNoTabIfEmpty,
    toShowBorder,
    toShowFocusRect,
    toMouseWheelSupport,
    toShowAccelChar
};
using TZRKTabOptions = TSet<TZRKTabOption>;
// What the mouse is over or pressed on.
enum class TZRKTabButtonKind : Byte { tbkNone, tbkClose, tbkScrollLeft, tbkScrollRight, tbkTab };

inline constexpr TZRKTabOptions DefaultTabOptions = TZRKTabOptions::FromMask(47);

// One placed tab: the page it stands for, its row (0 next to the pages) and its rectangle
// in client coordinates.
struct TZRKTabListItem {
    int RefIndex = -1;
    int Line = 0;
    TRect pRect;
    friend bool operator==(const TZRKTabListItem&, const TZRKTabListItem&) = default;
};

struct TZRKTabLayoutPage {
    int Length = 0; // measured length along the row (ignored when TabWidth is set)
    bool Included = true;
};

struct TZRKTabLayoutInput {
    int ClientWidth = 0, ClientHeight = 0;
    TTabPosition Position = TTabPosition::tpTop;
    TZRKTabStyle Style = TZRKTabStyle::tsTabs;
    bool Themed = false; // the effective theme mode is not none
    TZRKTabOptions Options = DefaultTabOptions;
    bool ShowTabs = true, MultiLine = false, RaggedRight = true;
    int OffsetX = 0, OffsetY = 0;
    int TabHeight = 0; // H, already measured (or the fixed TabHeight)
    int TabWidth = 0;  // when non-zero, the length of every tab
    std::vector<TZRKTabLayoutPage> Pages;
    int ActiveIndex = -1;
    int FirstTab = 0; // the control's scroll position
};

struct TZRKTabButtonPlace {
    TRect Rect;
    bool Shown = false;
    bool Enabled = false;
};

struct TZRKTabLayout {
    TRect TabArea;                     // the strip that holds the tabs; empty without tabs
    bool TabsShown = false;            // the tab area is painted (ShowTabs, and a tab or no toNoTabIfEmpty)
    TRect DisplayRect;                 // where the pages go
    std::vector<TZRKTabListItem> Tabs; // placement order
    int RowCount = 0;                  // rows - 1
    int FirstTab = 0;                  // where placement started; the control keeps it
    int Gap = 0;                       // G between neighbouring tabs
    int AlongStart = 0;                // A0
    int Total = 0;                     // T
    int Available = 0;                 // L
    bool ScrollNeeded = false;
    std::array<TZRKTabButtonPlace, 5> Buttons{}; // by TZRKTabButtonKind; tbkNone and tbkTab stay empty

    const TZRKTabButtonPlace& Button(TZRKTabButtonKind kind) const noexcept {
        return Buttons[static_cast<int>(kind)];
    }
    // The placed item of a page, or none.
    const TZRKTabListItem* Find(int pageIndex) const noexcept;
};

constexpr bool IsButtonTabStyle(TZRKTabStyle s) noexcept {
    return s == TZRKTabStyle::tsButtons || s == TZRKTabStyle::tsFlatButtons;
}
constexpr bool IsHorizontalTabPosition(TTabPosition p) noexcept {
    return p == TTabPosition::tpTop || p == TTabPosition::tpBottom;
}
// Button styles have no tabs on the left or right.
constexpr bool TabStyleFitsPosition(TZRKTabStyle s, TTabPosition p) noexcept {
    return !IsButtonTabStyle(s) || IsHorizontalTabPosition(p);
}

// The measures from the measured text: H from the text height of "Wq" and the image height
// (-1 without images); W from the caption's extent along the row.
int TabHeightFromText(int textHeight, int imageHeight, TZRKTabStyle style, bool themed) noexcept;
int TabLengthFromText(int textLength, bool hasImage, int imageWidth, int imageGap, TZRKTabStyle style,
                      bool themed, int minTabWidth) noexcept;
int TabGap(TZRKTabStyle style, bool themed) noexcept;

TZRKTabLayout LayoutTabs(const TZRKTabLayoutInput& in);

// The page of the tab under a point, -1 outside the tab area or over no tab.
int IndexOfTabAt(const TZRKTabLayout& layout, TPoint p) noexcept;
// The shown, enabled button under a point: close, else (when scrolling is needed) left or
// right; tbkNone elsewhere and always in multi-line mode.
TZRKTabButtonKind TabButtonAt(const TZRKTabLayout& layout, TPoint p) noexcept;
// The placed tab's rectangle extended by 2 pixels toward the pages: what a change of that
// tab alone repaints.  Empty when the page has no placed tab.
TRect TabRepaintRect(const TZRKTabLayout& layout, int pageIndex, TTabPosition position) noexcept;

// The scroll position after scrolling by delta included tabs (none in multi-line mode, or
// when the button of that direction is disabled); always a valid page index.
int ScrollTabsTarget(const TZRKTabLayoutInput& in, const TZRKTabLayout& layout, int delta) noexcept;
// The scroll position that shows the tab of a page in a single row: 0 when everything fits,
// unchanged when it already shows, else the start of its window of tabs.
int ScrollIntoViewTarget(const TZRKTabLayoutInput& in, const TZRKTabLayout& layout, int pageIndex) noexcept;

} // namespace zrk
