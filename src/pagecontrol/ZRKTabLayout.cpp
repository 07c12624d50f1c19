// SPDX-License-Identifier: MIT
// Tab placement.  Multi-line rows are always measured from page 0 in page order; painting
// then starts at the first tab of a measured row and breaks where the measurement broke, so
// both passes agree on the rows.  Single rows compare the end of the row (A0 + T), not the
// bare total, with the available length, so a large offset cannot hide the last tab.
#include "pagecontrol/ZRKTabLayout.h"

#include <algorithm>

namespace zrk {

namespace {

// Close and scroll buttons are squares of this side.
constexpr int kButtonSize = 16;

// A nonzero fixed tab width overrides the measured length of every page.
int PageLength(const TZRKTabLayoutInput& in, int i) {
    return in.TabWidth != 0 ? in.TabWidth : in.Pages[i].Length;
}

// The strip runs the full length of its side and is h + offset + 2 thick. For example, top with cw
// 300, h 20 and OffsetY 3 gives {0,0,300,25}. Multi-line layout later thickens it to fit its rows.
TRect BaseTabArea(const TZRKTabLayoutInput& in) {
    const int cw = in.ClientWidth, ch = in.ClientHeight, h = in.TabHeight;
    switch (in.Position) {
    case TTabPosition::tpTop:
        return {0, 0, cw, h + in.OffsetY + 2};
    case TTabPosition::tpBottom:
        return {0, ch - h - in.OffsetY - 2, cw, ch};
    case TTabPosition::tpLeft:
        return {0, 0, h + in.OffsetX + 2, ch};
    case TTabPosition::tpRight:
        return {cw - h - in.OffsetX - 2, 0, cw, ch};
    }
    return {};
}

// One run of the placement rule.  Measuring: from page 0, no wrap, collecting the first tab
// of every row.  Painting: from a measured row start, wrapping once to page 0 with a row
// break there, appending items and justifying.
class TPlacer {
public:
    // "along" runs with the row and "across" runs between rows. FA0 is where each row starts along
    // and FLimit is where it must end. FGap is added after every tab.
    TPlacer(const TZRKTabLayoutInput& in, int gap, int alongStart, int limit, bool multiLine)
        : FIn(in), FGap(gap), FA0(alongStart), FLimit(limit), FMultiLine(multiLine),
          FHorizontal(IsHorizontalTabPosition(in.Position)) {}

    // Returns the page that starts the active tab's row, or -1.
    int Measure(int acrossStart, int step, int& acrossEnd) {
        // A row breaks only when the next tab overflows and the row already holds a tab, so an
        // oversized tab still gets a row of its own. For example, with limit 200, A0 2, three tabs
        // of 80 and gap 0, along goes 2, 82, 162, and the third tab (162 + 80 > 200) starts row 1.
        // acrossEnd receives the across of the last row.
        int across = acrossStart, along = FA0, row = 0, rowStart = -1, activeRowStart = -1;
        bool rowHasTab = false;
        const int n = static_cast<int>(FIn.Pages.size());
        for (int i = 0; i < n; ++i) {
            if (!FIn.Pages[i].Included) continue;
            const int w = PageLength(FIn, i);
            if (along + w > FLimit && rowHasTab) {
                across += step, along = FA0, ++row;
                rowHasTab = false;
            }
            if (!rowHasTab) rowStart = i;
            rowHasTab = true;
            if (i == FIn.ActiveIndex) activeRowStart = rowStart;
            along += Fit(along, w) + FGap;
        }
        acrossEnd = across;
        return activeRowStart;
    }

    void Paint(int first, int acrossStart, int step, std::vector<TZRKTabListItem>& items, int& rowCount) {
        const int n = static_cast<int>(FIn.Pages.size());
        const bool justify = FMultiLine && !FIn.RaggedRight;
        int across = acrossStart, along = FA0, row = 0;
        bool rowHasTab = false, breakPending = false;
        // At most n visits, starting at first. A single row stops at the first tab that overflows,
        // so tabs beyond the row's end get no item and only the scroll buttons reach them.
        for (int visit = 0, i = first; visit < n; ++visit, ++i) {
            if (i == n) {
                if (!FMultiLine) break;
                // Measurement always starts a row at page 0, so wrapping to it must also break the
                // row here or the two passes would disagree.
                i = 0;
                breakPending = true; // the wrap ends a measured row
            }
            if (!FIn.Pages[i].Included) continue;
            const int w0 = PageLength(FIn, i);
            const bool overflow = along + w0 > FLimit;
            if ((overflow || breakPending) && rowHasTab) {
                if (!FMultiLine) break;
                if (justify) Justify(items, row, along);
                across += step, along = FA0, ++row;
                rowHasTab = false;
            }
            breakPending = false;
            const int w = Fit(along, w0);
            // A tab whose far end lies before 0 (possible with a negative offset) still takes up
            // its length but gets no item.
            if (along + w >= 0) {
                TRect r = FHorizontal ? TRect{along, across, along + w, across + FIn.TabHeight}
                                      : TRect{across, along, across + FIn.TabHeight, along + w};
                items.push_back({i, row, r});
            }
            rowHasTab = true;
            along += w + FGap;
        }
        // Two rows keep the outer row natural; three or more justify every row.
        if (justify && row >= 2) Justify(items, row, along);
        // This stores the zero-based index of the last row reached, so it is 0 when every tab fits
        // on one row.
        rowCount = row;
    }

private:
    // A tab alone on its row that is longer than the row is cut at the limit.
    int Fit(int along, int w) const { return along + w > FLimit ? std::max(FLimit - along, 0) : w; }

    // The leftover length (FLimit - along) is shared evenly by the row's trailing n items. Tab k
    // is shifted by k*d and widened by d. For example, limit 200, along 170, n 3 gives d 10, and
    // the tabs grow by 10 each and shift by 0, 10 and 20. The integer remainder of the division is
    // dropped.
    void Justify(std::vector<TZRKTabListItem>& items, int row, int along) const {
        int n = 0;
        for (auto it = items.rbegin(); it != items.rend() && it->Line == row; ++it) ++n;
        if (n == 0) return;
        const int d = (FLimit - along) / n;
        const int first = static_cast<int>(items.size()) - n;
        for (int k = 0; k < n; ++k) {
            TRect& r = items[first + k].pRect;
            int& lo = FHorizontal ? r.Left : r.Top;
            int& hi = FHorizontal ? r.Right : r.Bottom;
            lo += k * d;
            hi += (k + 1) * d;
            if (k > 0) hi = std::min(hi, FLimit - 2);
        }
    }

    const TZRKTabLayoutInput& FIn;
    int FGap, FA0, FLimit;
    bool FMultiLine, FHorizontal;
};

// Buttons sit at the far end of the row, 2 in from the client edge. With cw 300 and the close
// button on, close is at 282, scroll right at 266 and scroll left at 250. Across, they sit 18 in
// from the strip's page-side edge, and button styles on the top or bottom move 2 further.
TRect ButtonRect(const TZRKTabLayoutInput& in, const TRect& area, TZRKTabButtonKind kind) {
    const bool horizontal = IsHorizontalTabPosition(in.Position);
    int p = (horizontal ? in.ClientWidth : in.ClientHeight) - 2;
    if (in.Options.Contains(TZRKTabOption::toCloseButton)) p -= kButtonSize;
    if (kind == TZRKTabButtonKind::tbkScrollLeft) p -= 2 * kButtonSize;
    if (kind == TZRKTabButtonKind::tbkScrollRight) p -= kButtonSize;
    const int buttonShift = IsButtonTabStyle(in.Style) ? 2 : 0;
    int q = 0;
    switch (in.Position) {
    case TTabPosition::tpTop:
        q = area.Bottom - 18 - buttonShift;
        break;
    case TTabPosition::tpBottom:
        q = area.Top + 2 + buttonShift;
        break;
    case TTabPosition::tpLeft:
        q = area.Right - 18;
        break;
    case TTabPosition::tpRight:
        q = area.Left + 2;
        break;
    }
    return horizontal ? Bounds(p, q, kButtonSize, kButtonSize) : Bounds(q, p, kButtonSize, kButtonSize);
}

// Returns -1 when no page is included. LastIncluded below does the same.
int FirstIncluded(const TZRKTabLayoutInput& in) {
    for (int i = 0; i < static_cast<int>(in.Pages.size()); ++i)
        if (in.Pages[i].Included) return i;
    return -1;
}

int LastIncluded(const TZRKTabLayoutInput& in) {
    for (int i = static_cast<int>(in.Pages.size()) - 1; i >= 0; --i)
        if (in.Pages[i].Included) return i;
    return -1;
}

} // namespace

// Returns null for a page that was not placed: not included, scrolled out, or past the end of a
// single row.
const TZRKTabListItem* TZRKTabLayout::Find(int pageIndex) const noexcept {
    for (const auto& item : Tabs)
        if (item.RefIndex == pageIndex) return &item;
    return nullptr;
}

// For example, text 13 and image 16 give 24, and an unthemed button style adds 12, giving 36.
int TabHeightFromText(int textHeight, int imageHeight, TZRKTabStyle style, bool themed) noexcept {
    int h = std::max(textHeight, imageHeight) + 8;
    if (!themed && IsButtonTabStyle(style)) h += 12;
    return h;
}

// For example, text 50 with a 16-wide image and gap 5 gives 58 + 26 = 84. The result never drops
// below minTabWidth.
int TabLengthFromText(int textLength, bool hasImage, int imageWidth, int imageGap, TZRKTabStyle style,
                      bool themed, int minTabWidth) noexcept {
    int w = textLength + 8;
    if (hasImage) w += imageWidth + 2 * imageGap;
    if (!themed && style == TZRKTabStyle::tsButtons) w += 4;
    if (!themed && style == TZRKTabStyle::tsFlatButtons) w += 8;
    return std::max(w, minTabWidth);
}

// Only unthemed tsButtons leave a gap between tabs.
int TabGap(TZRKTabStyle style, bool themed) noexcept {
    return style == TZRKTabStyle::tsButtons && !themed ? 3 : 0;
}

TZRKTabLayout LayoutTabs(const TZRKTabLayoutInput& in) {
    TZRKTabLayout out;
    const bool horizontal = IsHorizontalTabPosition(in.Position);
    const int n = static_cast<int>(in.Pages.size());
    const int h = in.TabHeight;
    out.Gap = TabGap(in.Style, in.Themed);
    out.AlongStart = horizontal ? in.OffsetX + 2 : in.OffsetY + 2;

    // Total sums the included lengths plus one gap between each pair of neighbours. For example,
    // 60, 70 and 80 with gap 3 give 216.
    int included = 0;
    for (int i = 0; i < n; ++i)
        if (in.Pages[i].Included) out.Total += PageLength(in, i) + (included++ > 0 ? out.Gap : 0);

    int l = horizontal ? in.ClientWidth : in.ClientHeight;
    if (!in.MultiLine) {
        // A single row gives up 20 for the close button, and 32 for the two scroll buttons when
        // the row does not fit. Each cut is made only if some length is left. For example, cw 300,
        // A0 2, Total 320 gives 322 ≥ 300, so l becomes 268, or 248 with the close button.
        if (in.Options.Contains(TZRKTabOption::toCloseButton) && l - 20 > 0) l -= 20;
        if (out.AlongStart + out.Total >= l && l - 32 > 0) l -= 32;
    }
    out.Available = l;

    int first = n > 0 ? std::clamp(in.FirstTab, 0, n - 1) : 0;
    // Nothing is hidden to the left when the whole row fits, since no scroll button shows then.
    if (!in.MultiLine && out.AlongStart + out.Total <= l) first = 0;

    TRect area;
    if (in.ShowTabs) {
        area = BaseTabArea(in);
        // Multi-line rows run to the strip's far edge with no buttons reserved. Measuring first
        // gives the number of rows, which sets the strip's thickness.
        if (in.MultiLine) {
            const int limit = horizontal ? area.Right : area.Bottom;
            TPlacer placer(in, out.Gap, out.AlongStart, limit, true);
            int acrossStart = 0;
            switch (in.Position) {
            case TTabPosition::tpTop:
                acrossStart = in.OffsetY + 2;
                break;
            case TTabPosition::tpBottom:
                acrossStart = area.Top + in.OffsetY + 2;
                break;
            case TTabPosition::tpLeft:
                acrossStart = in.OffsetX + 2;
                break;
            case TTabPosition::tpRight:
                acrossStart = area.Left + in.OffsetX + 2;
                break;
            }
            int across = 0;
            // Measure always steps outward by h + 1 from the strip's start. For example, top with
            // OffsetY 0, h 20 and three rows gives across 2 + 2×21 = 44 and edge 65. For the
            // bottom and right sides the same thickness is laid against the far client edge.
            const int activeRowStart = placer.Measure(acrossStart, h + 1, across);
            const int edge = across + h + 1;
            switch (in.Position) {
            case TTabPosition::tpTop:
                area.Bottom = edge;
                break;
            case TTabPosition::tpBottom:
                area.Top = area.Bottom - (edge - area.Top);
                break;
            case TTabPosition::tpLeft:
                area.Right = edge;
                break;
            case TTabPosition::tpRight:
                area.Left = area.Right - (edge - area.Left);
                break;
            }
            // Tab styles bring the active row next to the pages; button styles keep page order.
            const bool activeRowFirst = !(IsButtonTabStyle(in.Style) && !in.Themed);
            // Paint places its first row against the pages, so starting at the active row's first
            // page puts that row next to the page area.
            first = activeRowFirst && activeRowStart >= 0 ? activeRowStart : 0;
        }
    }
    out.FirstTab = first;

    // The page area is inset by m on every side. With tabs on, its tab side starts m beyond the
    // strip, even when toNoTabIfEmpty then hides the tabs.
    const int m = in.Themed ? 4 : 2;
    out.DisplayRect = {m, m, in.ClientWidth - m, in.ClientHeight - m};
    if (in.ShowTabs) {
        switch (in.Position) {
        case TTabPosition::tpTop:
            out.DisplayRect.Top = area.Bottom + m;
            break;
        case TTabPosition::tpBottom:
            out.DisplayRect.Bottom = area.Top - m;
            break;
        case TTabPosition::tpLeft:
            out.DisplayRect.Left = area.Right + m;
            break;
        case TTabPosition::tpRight:
            out.DisplayRect.Right = area.Left - m;
            break;
        }
    }

    // With no included pages and toNoTabIfEmpty set, nothing is placed: TabArea keeps its default
    // and no button is set.
    out.TabsShown = in.ShowTabs && (included > 0 || !in.Options.Contains(TZRKTabOption::toNoTabIfEmpty));
    if (!out.TabsShown) return out;
    out.TabArea = area;

    // The first row painted lies against the page area, and each step moves the next row outward.
    int acrossStart = 0, step = 0;
    switch (in.Position) {
    case TTabPosition::tpTop:
        acrossStart = area.Bottom - h, step = -h;
        break;
    case TTabPosition::tpBottom:
        acrossStart = area.Top, step = h + 1;
        break;
    case TTabPosition::tpLeft:
        acrossStart = area.Right - h, step = -(h + 1);
        break;
    case TTabPosition::tpRight:
        acrossStart = area.Left, step = h + 1;
        break;
    }
    // The single row ends at l, after the button reservations.
    const int limit = in.MultiLine ? (horizontal ? area.Right : area.Bottom) : l;
    TPlacer placer(in, out.Gap, out.AlongStart, limit, in.MultiLine);
    // With no pages, Paint is not called and RowCount keeps its default.
    if (n > 0) placer.Paint(first, acrossStart, step, out.Tabs, out.RowCount);

    if (!in.MultiLine) {
        // This is strict, unlike the reservation test above. A row whose end equals l reserves the
        // scroll buttons' length but does not show them.
        out.ScrollNeeded = !out.Tabs.empty() && out.AlongStart + out.Total > l;
        auto& close = out.Buttons[static_cast<int>(TZRKTabButtonKind::tbkClose)];
        close.Shown = in.Options.Contains(TZRKTabOption::toCloseButton);
        close.Rect = ButtonRect(in, area, TZRKTabButtonKind::tbkClose);
        close.Enabled = in.ActiveIndex >= 0;
        auto& left = out.Buttons[static_cast<int>(TZRKTabButtonKind::tbkScrollLeft)];
        auto& right = out.Buttons[static_cast<int>(TZRKTabButtonKind::tbkScrollRight)];
        left.Shown = right.Shown = out.ScrollNeeded;
        left.Rect = ButtonRect(in, area, TZRKTabButtonKind::tbkScrollLeft);
        right.Rect = ButtonRect(in, area, TZRKTabButtonKind::tbkScrollRight);
        // Scroll left is enabled when some included page lies before the first placed tab. Scroll
        // right is enabled when one lies after the last placed tab.
        left.Enabled = !out.Tabs.empty() && out.Tabs.front().RefIndex != FirstIncluded(in);
        right.Enabled = !out.Tabs.empty() && out.Tabs.back().RefIndex != LastIncluded(in);
    }
    return out;
}

// The point must lie in the tab area, and then the first placed item containing it wins.
int IndexOfTabAt(const TZRKTabLayout& layout, TPoint p) noexcept {
    if (!layout.TabArea.Contains(p)) return -1;
    for (const auto& item : layout.Tabs)
        if (item.pRect.Contains(p)) return item.RefIndex;
    return -1;
}

// A disabled or hidden button is not hit, so a click there reaches nothing. Close is tested first.
TZRKTabButtonKind TabButtonAt(const TZRKTabLayout& layout, TPoint p) noexcept {
    for (auto kind :
         {TZRKTabButtonKind::tbkClose, TZRKTabButtonKind::tbkScrollLeft, TZRKTabButtonKind::tbkScrollRight}) {
        const auto& b = layout.Button(kind);
        if (b.Shown && b.Enabled && b.Rect.Contains(p)) return kind;
    }
    return TZRKTabButtonKind::tbkNone;
}

// Grows the placed rect by 2 toward the page area. An unplaced page gives the empty rect.
TRect TabRepaintRect(const TZRKTabLayout& layout, int pageIndex, TTabPosition position) noexcept {
    const TZRKTabListItem* item = layout.Find(pageIndex);
    if (!item) return {};
    TRect r = item->pRect;
    switch (position) {
    case TTabPosition::tpTop:
        r.Bottom += 2;
        break;
    case TTabPosition::tpBottom:
        r.Top -= 2;
        break;
    case TTabPosition::tpLeft:
        r.Right += 2;
        break;
    case TTabPosition::tpRight:
        r.Left -= 2;
        break;
    }
    return r;
}

// Returns the new FirstTab. It returns the current one unchanged in multi-line mode, for delta 0,
// with no pages, or when the scroll button in that direction is disabled.
int ScrollTabsTarget(const TZRKTabLayoutInput& in, const TZRKTabLayout& layout, int delta) noexcept {
    const int n = static_cast<int>(in.Pages.size());
    const int first = layout.FirstTab;
    if (in.MultiLine || delta == 0 || n == 0) return first;
    if (delta < 0) {
        if (!layout.Button(TZRKTabButtonKind::tbkScrollLeft).Enabled) return first;
        // This counts included pages backward until -delta are passed, stopping at page 0 if there
        // are too few. For example, first 5, delta -2, with pages 4 and 3 included, returns 3.
        int i = first - 1, count = 0;
        for (; i > 0; --i)
            if (in.Pages[i].Included && ++count == -delta) break;
        return std::max(i, 0);
    }
    if (!layout.Button(TZRKTabButtonKind::tbkScrollRight).Enabled) return first;
    // The forward walk mirrors the backward one and stops at the last page.
    int i = first + 1, count = 0;
    for (; i < n - 1; ++i)
        if (in.Pages[i].Included && ++count == delta) break;
    return std::min(i, n - 1);
}

int ScrollIntoViewTarget(const TZRKTabLayoutInput& in, const TZRKTabLayout& layout, int pageIndex) noexcept {
    const int n = static_cast<int>(in.Pages.size());
    const int l = layout.Available, a0 = layout.AlongStart;
    // When the whole row fits, page 0 starts it. Pages already placed, and negative indices, keep
    // the current FirstTab.
    if (a0 + layout.Total <= l) return 0;
    if (pageIndex < 0 || layout.Find(pageIndex)) return layout.FirstTab;
    if (pageIndex >= n || !in.Pages[pageIndex].Included) return 0;
    // Whole windowfuls from page 0, each window starting at A0 like the painted row.
    int s = a0, b = 0;
    // For example, l 200, a0 2, all tabs 80 and gap 0: pages 0 and 1 fill the first window, page 2
    // overflows and starts the next, so page 3 gets b = 2.
    for (int i = 0; i <= pageIndex; ++i) {
        if (!in.Pages[i].Included) continue;
        const int t = PageLength(in, i) + layout.Gap;
        if (s + t > l) b = i, s = a0;
        if (i < pageIndex) s += t;
    }
    // Then move the window start on until the target's far end is within the row.
    int end = a0;
    for (int i = b; i < pageIndex; ++i)
        if (in.Pages[i].Included) end += PageLength(in, i) + layout.Gap;
    end += PageLength(in, pageIndex);
    // Drops included tabs from the window's start while the target's far end is still past l.
    // Excluded pages only advance b.
    while (b < pageIndex && end > l) {
        if (in.Pages[b].Included) end -= PageLength(in, b) + layout.Gap;
        ++b;
    }
    return b;
}

} // namespace zrk
