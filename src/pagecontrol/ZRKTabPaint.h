// SPDX-License-Identifier: MIT
// Painting of a tab control's tab area as plain functions of what one tab or button looks
// like: the tab-area colour, the five tab styles on the four sides (classic lines and frames,
// or the themed top-tab element turned toward the pages), the image, the turned caption, the
// focus rectangle, and the close and scroll buttons in every look.  Nothing here keeps state;
// the control (or a test) fills a paint record per tab and calls DrawTab.  The routines change
// the canvas's brush, pen and font and do not restore them.
#pragma once

#include "pagecontrol/ZRKTabLayout.h"
#include "paint/ZRKGraph.h"
#include "platform/core/Types.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "services/ZRKThemeMode.h"

#include <functional>
#include <memory>
#include <vector>

namespace zrk {

class TBitmap;
class TCanvas;
class TCustomImageList;
class TFont;
class TZRKFxCaption;

// Paints the control's background under a rectangle.
using TZRKTabBackground = std::function<void(TCanvas& canvas, const TRect& r)>;

// Everything one tab's look depends on.
struct TZRKTabPaint {
    TRect Rect;                                   // as placed by the layout
    TZRKTabStyle Style = TZRKTabStyle::tsTabs;    // ignored when themed: themed tabs are tabs
    TTabPosition Position = TTabPosition::tpTop;  // the side the tabs sit on
    TZRKThemeMode Theme = TZRKThemeMode::ttmNone; // the control's effective mode
    bool Active = false;
    bool Hot = false;
    bool Enabled = true;
    bool FocusRect = false; // the control has the focus and shows it on the active tab
    bool Last = false;      // the last placed tab: no separator after it
    bool DesignMode = false;
    TSize Client;                  // the control's client size: an enlarged tab stays inside
    TColor TabColor = clBtnFace;   // fill of a classic tab
    TColor AreaColor = clBtnFace;  // the tab area behind the tabs (TabAreaColor)
    TColor HotColor = clHighlight; // caption of the hot tab
    TBitmap* Image = nullptr;      // drawn transparent; null: none
    int ImageGap = 5;
    StringView Caption;
    TZRKAlignment Alignment = TZRKAlignment::agCenterLeft;
    bool ShowAccelChar = true;
    bool RightToLeft = false;
    TZRKFxCaption* Effect = nullptr; // caption effect, left untouched: a copy is turned per tab
    TFont* Font = nullptr;           // the control's font; null keeps the canvas's
    TZRKTabBackground Background;    // given: a classic tab shows it instead of TabColor
};

// What a close or scroll button looks like.
struct TZRKTabButtonPaint {
    TZRKTabButtonKind Kind = TZRKTabButtonKind::tbkNone;
    TRect Rect;
    TZRKTabStyle Style = TZRKTabStyle::tsTabs;
    TZRKThemeMode Theme = TZRKThemeMode::ttmNone;
    bool Vertical = false; // tabs on the left or right: the scroll buttons point up and down
    bool Enabled = true;
    bool Pressed = false;
    bool Hot = false;
    TColor AreaColor = clBtnFace;
    TBitmap* CloseGlyph = nullptr; // the net look's close glyph; null: a shared NewTabCloseGlyph
};

// The background of the strip behind the tabs.  theme is the control's effective mode.
TColor TabAreaColor(TZRKTabStyle style, TColor tabBkColor, TZRKThemeMode theme, bool designMode);
// Each of red, green and blue plus delta, kept within 0..255 (a system colour is resolved).
TColor LightenColor(TColor c, int delta);
// DrawText alignment flags of a caption alignment.
Cardinal TabAlignmentFlags(TZRKAlignment a) noexcept;

// The rectangle a tab is drawn in before its content: the active tab of a tab style enlarged
// and kept inside the client along the row, an inactive themed tab lengthened outward.
TRect TabFrameRect(const TZRKTabPaint& p) noexcept;
// The classic frame of tsTabs, tsSquareTabs and an active tsNetTabs tab over r, filled with
// tabColor.
void DrawClassicTabFrame(TCanvas& canvas, const TRect& r, TZRKTabStyle style, TTabPosition position,
                         TColor tabColor, const TZRKTabBackground& background = {});
// A top-tab element (a TThemedTab value) over r, turned so its open side faces the pages,
// copied onto the canvas inside clip only.  Other sides draw into a work bitmap filled with
// areaColor first, so the element's uncovered corners show the tab area.
void DrawThemedTab(TCanvas& canvas, TZRKThemeMode theme, int element, TTabPosition position, const TRect& r,
                   const TRect& clip, TColor areaColor);
// One tab: frame, image, caption and focus rectangle.
void DrawTab(TCanvas& canvas, const TZRKTabPaint& p);
// The rectangle of the focus rectangle DrawTab draws, for tests and invalidation.
TRect TabFocusRect(const TZRKTabPaint& p) noexcept;

// The page area: the themed pane, or the classic raised frame of the tab styles when
// showBorder (the control has filled its background already).
void DrawTabPageArea(TCanvas& canvas, const TRect& pageArea, TZRKTabStyle style, bool showBorder,
                     TZRKThemeMode theme);

// What a page shows on its tab.
struct TZRKTabPage {
    String Caption;
    bool Enabled = true;
    TColor Color = clBtnFace;
};

// A whole tab control's picture: the page area, the tab area and its tabs in placement order,
// and the buttons.  Tab images come from ImageList (sub-list ListIndex) by page index.
struct TZRKTabAreaPaint {
    TSize Client;
    TRect TabArea;
    bool ShowTabs = true;     // false: nothing at all is painted, the pages cover everything
    bool AnyIncluded = true;  // some page has a tab
    bool NoTabIfEmpty = true; // without tabs the page area takes the whole client
    TZRKTabStyle Style = TZRKTabStyle::tsTabs;
    TTabPosition Position = TTabPosition::tpTop;
    TZRKThemeMode Theme = TZRKThemeMode::ttmNone;
    TColor Color = clBtnFace;      // the control's own colour behind the pages
    TColor TabBkColor = clBtnFace; // TabBkColor as set; TabAreaColor decides what is drawn
    TColor HotColor = clHighlight;
    bool ShowBorder = true;
    bool Transparent = false; // the tab area is not filled
    bool Opaque = true;       // a themed control fills the tab area only when opaque
    bool FocusRect = false;   // toShowFocusRect, TabStop and the focus
    bool ShowAccelChar = true;
    bool DesignMode = false;
    TZRKAlignment Alignment = TZRKAlignment::agCenterLeft;
    std::vector<TZRKTabPage> Pages;
    std::vector<TZRKTabListItem> Tabs; // placement order
    int ActivePage = -1;
    int HotPage = -1;
    TCustomImageList* ImageList = nullptr;
    int ListIndex = 0;
    int ImageGap = 5;
    TFont* Font = nullptr;
    TZRKFxCaption* Effect = nullptr;
    // Only buttons whose kind is not tbkNone are drawn; their theme, style and area colour
    // are taken from here.
    TZRKTabButtonPaint Buttons[3];
    // With OwnerDraw the handler replaces the whole drawing of each tab (none: blank tabs).
    bool OwnerDraw = false;
    std::function<void(int page, const TRect& rect, bool active)> OnDrawTab;
    // Given, it paints what lies under a classic tab instead of the tab colour (a control
    // with a background bitmap).
    TZRKTabBackground Background;
};

// The picture of a laid-out control: sizes, side, style, options, the placed tabs and the
// shown buttons with their enabled state.  The caller adds pages, colours, theme, fonts,
// images and the hot and pressed state.
TZRKTabAreaPaint TabAreaPaintOf(const TZRKTabLayoutInput& in, const TZRKTabLayout& layout);
// The area the pages sit in: the client less the tab side (all of it without a tab area).
TRect TabPageArea(const TZRKTabAreaPaint& a) noexcept;
// Everything in the order the control paints it: page area, tab area fill, every tab but the
// active one in placement order, the active one, the buttons.
void PaintTabArea(TCanvas& canvas, const TZRKTabAreaPaint& a);

// The close button or a scroll button.
void DrawTabButton(TCanvas& canvas, const TZRKTabButtonPaint& b);
// The 14 x 13 flat caption close glyph, transparent.
std::unique_ptr<TBitmap> NewTabCloseGlyph();

} // namespace zrk
