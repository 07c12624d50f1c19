// SPDX-License-Identifier: MIT
// Renders every element in every state, once with the style engine and once in the
// classic look (frame controls and edges), into element-sheet.png in the working folder.
#include "StyleSurface.h"
#include "platform/styles/StyleServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace zrk;
using namespace zrk::test;
using E = TThemedElement;

namespace {

// Gives the label name for each element; any element not listed prints as "?".
const char16_t* ElementName(E e) {
    switch (e) {
    case E::teButton:
        return u"Button";
    case E::teComboBox:
        return u"ComboBox";
    case E::teEdit:
        return u"Edit";
    case E::teExplorerBar:
        return u"ExplorerBar";
    case E::teHeader:
        return u"Header";
    case E::teListView:
        return u"ListView";
    case E::teProgress:
        return u"Progress";
    case E::teScrollBar:
        return u"ScrollBar";
    case E::teSpin:
        return u"Spin";
    case E::teStatus:
        return u"Status";
    case E::teTab:
        return u"Tab";
    case E::teToolBar:
        return u"ToolBar";
    case E::teToolTip:
        return u"ToolTip";
    case E::teTrackBar:
        return u"TrackBar";
    case E::teTreeview:
        return u"Treeview";
    case E::teWindow:
        return u"Window";
    default:
        return u"?";
    }
}

// The cell an element of a part is drawn into: glyph-like parts get their natural size.
TSize CellSize(const TThemedElementDetails& d) {
    // Picks the cell size from element and part so that small glyph parts are drawn at their
    // natural size; anything not matched below gets 48x22.
    switch (d.Element) {
    case E::teButton:
        if (d.Part == BP_RADIOBUTTON || d.Part == BP_CHECKBOX) return {18, 18};
        return {56, 22};
    case E::teScrollBar:
        if (d.Part == SBP_ARROWBTN || d.Part == SBP_SIZEBOX) return {17, 17};
        if (d.Part == SBP_THUMBBTNVERT || d.Part == SBP_LOWERTRACKVERT || d.Part == SBP_UPPERTRACKVERT ||
            d.Part == SBP_GRIPPERVERT)
            return {17, 30};
        return {30, 17};
    case E::teSpin:
        // Parts numbered up to SPNP_DOWN get a wide 17x11 cell; later parts get the 11x17 upright
        // one.
        return d.Part <= SPNP_DOWN ? TSize{17, 11} : TSize{11, 17};
    case E::teWindow:
        return {16, 16};
    case E::teComboBox:
        return d.Part == CP_DROPDOWNBUTTON || d.Part == CP_DROPDOWNBUTTONRIGHT ||
                       d.Part == CP_DROPDOWNBUTTONLEFT
                   ? TSize{17, 22}
                   : TSize{56, 22};
    case E::teToolBar:
        return {28, 22};
    case E::teTreeview:
        return d.Part == 2 ? TSize{16, 16} : TSize{48, 18};
    case E::teTrackBar:
        if (d.Part == 1) return {60, 6};
        if (d.Part == 2) return {6, 22};
        if (d.Part >= 9) return {1, 10};
        return d.Part == 6 || d.Part == 7 || d.Part == 8 ? TSize{20, 11} : TSize{11, 20};
    case E::teEdit:
        return d.Part == EP_CARET ? TSize{2, 16} : TSize{56, 22};
    default:
        return {48, 22};
    }
}

// Selects the parts that get a sample "Aa" drawn on them, so text colour and content margins can
// be compared between the two looks.
bool HasText(const TThemedElementDetails& d) {
    return (d.Element == E::teButton && d.Part == BP_PUSHBUTTON) ||
           (d.Element == E::teTab && d.Part != TABP_PANE && d.Part != TABP_BODY) ||
           (d.Element == E::teEdit && d.Part == EP_EDITTEXT) ||
           (d.Element == E::teToolBar && d.Part == TP_BUTTON) ||
           (d.Element == E::teComboBox && d.Part == CP_BORDER) || (d.Element == E::teHeader && d.Part < 4);
}

// The classic look of the same element, as a control would draw it with styles off.
void DrawClassic(HDC dc, const TThemedElementDetails& d, TRect r) {
    // States are read in blocks of four from 1: the place inside a block gives normal, hot,
    // pressed or disabled. State 7 gives (7 - 1) % 4 = 2, pressed. State 0 or below leaves all
    // three flags false.
    int s = d.State;
    bool disabled = false, pressed = false, hot = false;
    if (s > 0) {
        int v = (s - 1) % 4;
        hot = v == 1, pressed = v == 2, disabled = v == 3;
    }
    UINT st = (disabled ? UINT(DFCS_INACTIVE) : 0u) | (pressed ? UINT(DFCS_PUSHED) : 0u) |
              (hot ? UINT(DFCS_HOT) : 0u);
    switch (d.Element) {
    case E::teButton:
        if (d.Part == BP_PUSHBUTTON) {
            // Push buttons read the state number directly: only 3 draws pushed and only 4
            // inactive; hot is not shown.
            DrawFrameControl(dc, r, DFC_BUTTON,
                             DFCS_BUTTONPUSH | (s == 3 ? UINT(DFCS_PUSHED) : 0u) |
                                 (s == 4 ? UINT(DFCS_INACTIVE) : 0u));
            return;
        }
        if (d.Part == BP_RADIOBUTTON || d.Part == BP_CHECKBOX) {
            // The 13-pixel glyph is centred in its cell; in an 18x18 cell it starts 2 pixels in.
            TRect g{r.Left + (r.Width() - 13) / 2, r.Top + (r.Height() - 13) / 2, 0, 0};
            g.Right = g.Left + 13, g.Bottom = g.Top + 13;
            // The block of four picks the mark: block 1 is checked, and block 2 is checked with
            // the three-state kind for check boxes. State 10 gives (10 - 1) / 4 = 2.
            int group = (s - 1) / 4;
            UINT kind = d.Part == BP_RADIOBUTTON ? UINT(DFCS_BUTTONRADIO)
                        : group == 2             ? UINT(DFCS_BUTTON3STATE)
                                                 : UINT(DFCS_BUTTONCHECK);
            DrawFrameControl(dc, g, DFC_BUTTON,
                             kind | st | (group == 1 || group == 2 ? UINT(DFCS_CHECKED) : 0u));
            return;
        }
        DrawEdge(dc, r, EDGE_ETCHED, BF_RECT);
        return;
    case E::teScrollBar:
        if (d.Part == SBP_ARROWBTN) {
            static const UINT dirs[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
            // Each block of four states turns the arrow: 1-4 up, 5-8 down, 9-12 left, 13 and up
            // right; state 0 is read as 1.
            DrawFrameControl(dc, r, DFC_SCROLL, dirs[std::min(3, (std::max(s, 1) - 1) / 4)] | st);
            return;
        }
        if (d.Part == SBP_SIZEBOX) {
            DrawFrameControl(dc, r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
            return;
        }
        DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        return;
    case E::teSpin: {
        static const UINT dirs[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLRIGHT, DFCS_SCROLLLEFT};
        // The direction comes from the part number, clamped so parts past 4 reuse the last entry.
        DrawFrameControl(dc, r, DFC_SCROLL, dirs[std::clamp(d.Part - 1, 0, 3)] | st);
        return;
    }
    case E::teWindow:
        DrawFrameControl(dc, r, DFC_CAPTION, DFCS_CAPTIONCLOSE | st);
        return;
    case E::teComboBox:
        if (d.Part == CP_DROPDOWNBUTTON || d.Part == CP_DROPDOWNBUTTONRIGHT ||
            d.Part == CP_DROPDOWNBUTTONLEFT)
            DrawFrameControl(dc, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | st);
        else
            DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT);
        return;
    case E::teEdit:
        DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT);
        return;
    case E::teTab:
        if (d.Part == TABP_PANE || d.Part == TABP_BODY)
            DrawEdge(dc, r, EDGE_RAISED, BF_RECT);
        else
            DrawEdge(dc, r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
        return;
    case E::teToolBar:
        // A normal toolbar button draws no edge; hot is raised, and pressed or checked states are
        // sunken.
        if (s == TS_HOT) DrawEdge(dc, r, BDR_RAISEDINNER, BF_RECT);
        if (s == TS_PRESSED || s == TS_CHECKED || s == TS_HOTCHECKED)
            DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT);
        return;
    default:
        DrawEdge(dc, r, BDR_RAISEDINNER, BF_RECT);
        return;
    }
}

// Spacing shared by every row, so the classic and styled passes lay out the same sheet.
struct Layout {
    static constexpr int LabelWidth = 130, Gap = 4, Margin = 8;
    int Width = 0, Height = 0;
};

// Fills the surface, then draws one row per part from ThemedPartRows: a label, then one cell for
// each state from left to right. Both looks use the same cell sizes and steps, so both passes
// report the same height through height.
void RenderSheet(TStyleSurface& s, bool classic, int& height) {
    int n = 0;
    const TThemedPartRow* rows = ThemedPartRows(n);
    // The background is the button face in classic and the theme's surface colour otherwise; the
    // dark-table test reads it at (2, 2).
    HBRUSH back = CreateSolidBrush(classic ? TColor(GetSysColor(COLOR_BTNFACE))
                                           : TColor(StyleServices().Theme().Color(TStyleColor::Surface)));
    FillRect(s.Dc, {0, 0, s.W, s.H}, back);
    DeleteObject(back);
    // The previous font is kept and put back at the end; the stock font is never deleted.
    HGDIOBJ oldFont = SelectObject(s.Dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(s.Dc, TRANSPARENT);
    int y = Layout::Margin;
    for (int i = 0; i < n; ++i) {
        const TThemedPartRow& row = rows[i];
        TThemedElementDetails first{row.Element, row.Part, 1};
        TSize cell = CellSize(first);
        // The part number is written as two digits, so part 7 reads "07".
        String label = String(ElementName(row.Element)) + u" part " +
                       String(1, char16_t(u'0' + row.Part / 10)) + String(1, char16_t(u'0' + row.Part % 10));
        // Labels get at least 16 pixels of height so text fits beside short cells such as the 60x6
        // trackbar strip.
        TRect lr{Layout::Margin, y, Layout::Margin + Layout::LabelWidth, y + std::max(cell.cy, 16)};
        SetTextColor(s.Dc, classic ? TColor(GetSysColor(COLOR_BTNTEXT))
                                   : TColor(StyleServices().Theme().Color(TStyleColor::Text)));
        DrawText(s.Dc, label, lr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        int x = Layout::Margin + Layout::LabelWidth;
        for (int st = 1; st <= row.States; ++st) {
            TThemedElementDetails d{row.Element, row.Part, st};
            TRect r = Bounds(x, y, cell.cx, cell.cy);
            // Tabs stand on a strip of pane so that the joined side shows.
            if (d.Element == E::teTab && d.Part <= TABP_TOPTABITEMBOTHEDGE) {
                TRect pane{r.Left - 2, r.Bottom - 1, r.Right + 2, r.Bottom + 4};
                if (classic)
                    DrawEdge(s.Dc, pane, EDGE_RAISED, BF_RECT);
                else
                    StyleServices().DrawElement(s.Dc, {E::teTab, TABP_PANE, 1}, pane);
                if (st == TIS_SELECTED || st == TIS_FOCUSED) r.Bottom += 1;
            }
            if (classic)
                DrawClassic(s.Dc, d, r);
            else
                StyleServices().DrawElement(s.Dc, d, r);
            if (HasText(d)) {
                // Classic text uses the whole cell; the styled look asks for the content rectangle
                // inside the part's borders.
                TRect tr = classic ? r : StyleServices().ContentRect(s.Dc, d, r);
                UINT f = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
                if (classic) {
                    // State 4 uses grey text, matching the inactive push button drawn above.
                    SetTextColor(s.Dc, TColor(GetSysColor(st == 4 ? COLOR_GRAYTEXT : COLOR_BTNTEXT)));
                    DrawText(s.Dc, u"Aa", tr, f);
                } else
                    StyleServices().DrawText(s.Dc, d, u"Aa", tr, f, 0);
            }
            // Cells step by their width plus Gap plus 2 more pixels.
            x += cell.cx + Layout::Gap + 2;
        }
        // Tab rows get 4 extra pixels because their pane strip reaches 4 pixels below the cells.
        y += std::max(cell.cy, 16) + Layout::Gap + (row.Element == E::teTab ? 4 : 0);
    }
    SelectObject(s.Dc, oldFont);
    // The reported height includes the bottom margin.
    height = y + Layout::Margin;
}

} // namespace

TEST(ElementSheet, EveryElementInEveryStateOnAndClassic) {
    // Styles are switched on and the default theme chosen before rendering, since the styled half
    // reads both from StyleServices.
    StyleServices().SetEnabled(true);
    StyleServices().SetTheme(DefaultStyleTheme());
    // The surfaces are taller than needed; RenderSheet reports the height actually used, and the
    // sheet is cut to it.
    const int half = 760, h = 2700;
    TStyleSurface on(half, h), off(half, h);
    int hOn = 0, hOff = 0;
    RenderSheet(on, false, hOn);
    RenderSheet(off, true, hOff);
    // Equal heights show that both passes followed the same layout, so the halves line up row by
    // row.
    ASSERT_EQ(hOn, hOff);
    ASSERT_LE(hOn, h);
    TStyleSurface sheet(2 * half, hOn);
    // The styled half goes on the left and the classic half on the right.
    BitBlt(sheet.Dc, 0, 0, half, hOn, on.Dc, 0, 0, SRCCOPY);
    BitBlt(sheet.Dc, half, 0, half, hOn, off.Dc, 0, 0, SRCCOPY);
    std::string path = (std::filesystem::current_path() / "element-sheet.png").string();
    ASSERT_TRUE(sheet.SavePng(path));
    std::printf("element sheet: %s\n", path.c_str());
    // Both halves were painted over their whole height (no sentinel left).
    EXPECT_EQ(sheet.Count(kStyleSentinel), 0);
}

TEST(ElementSheet, TheDarkTableRestylesEveryElement) {
    StyleServices().SetEnabled(true);
    // The dark table is drawn first; the default table is set back before the light pass, so later
    // tests also see it.
    StyleServices().SetTheme(DarkStyleTheme());
    TStyleSurface dark(760, 2700);
    int h = 0;
    RenderSheet(dark, false, h);
    StyleServices().SetTheme(DefaultStyleTheme());
    TStyleSurface light(760, 2700);
    int h2 = 0;
    RenderSheet(light, false, h2);
    ASSERT_EQ(h, h2);
    TStyleSurface sheet(760, h);
    BitBlt(sheet.Dc, 0, 0, 760, h, dark.Dc, 0, 0, SRCCOPY);
    std::string path = (std::filesystem::current_path() / "element-sheet-dark.png").string();
    ASSERT_TRUE(sheet.SavePng(path));
    std::printf("dark element sheet: %s\n", path.c_str());
    // Same layout, other colours: the surface colour of each table fills its background.
    EXPECT_EQ(dark.At(2, 2), DarkStyleTheme().Color(TStyleColor::Surface));
    EXPECT_EQ(light.At(2, 2), DefaultStyleTheme().Color(TStyleColor::Surface));
    // Only the dark surface is copied into sheet, so its accent must show up and the default
    // accent must not appear at all.
    EXPECT_GT(sheet.Count(DarkStyleTheme().Color(TStyleColor::Accent)), 500);
    EXPECT_EQ(sheet.Count(DefaultStyleTheme().Color(TStyleColor::Accent)), 0);
}
