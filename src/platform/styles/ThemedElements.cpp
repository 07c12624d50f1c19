// SPDX-License-Identifier: MIT
#include "platform/styles/ThemedElements.h"

#include <iterator>

namespace zrk {

namespace {

using E = TThemedElement;

// Bases follow the typed enumerations above; where two parts are listed the second starts
// right after the first one's states, so no two rows share an ordinal.
constexpr TThemedPartRow kRows[] = {
    {E::teButton, BP_PUSHBUTTON, 2, 6},
    {E::teButton, BP_RADIOBUTTON, 8, 8},
    {E::teButton, BP_CHECKBOX, 16, 20},
    {E::teButton, BP_GROUPBOX, 36, 2},
    {E::teButton, BP_USERBUTTON, 38, 1},
    {E::teComboBox, CP_DROPDOWNBUTTON, 2, 4},
    {E::teComboBox, CP_BACKGROUND, 6, 4},
    {E::teComboBox, CP_TRANSPARENTBACKGROUND, 10, 3},
    {E::teComboBox, CP_BORDER, 13, 4},
    {E::teComboBox, CP_READONLY, 17, 4},
    {E::teComboBox, CP_DROPDOWNBUTTONRIGHT, 21, 4},
    {E::teComboBox, CP_DROPDOWNBUTTONLEFT, 25, 4},
    {E::teComboBox, CP_CUEBANNER, 29, 4},
    {E::teEdit, EP_EDITTEXT, 2, 7},
    {E::teEdit, EP_CARET, 9, 1},
    {E::teExplorerBar, 1, 2, 1},
    {E::teExplorerBar, 2, 3, 3},
    {E::teExplorerBar, 3, 6, 6},
    {E::teExplorerBar, 4, 12, 3},
    {E::teExplorerBar, 5, 15, 1},
    {E::teExplorerBar, 6, 16, 3},
    {E::teExplorerBar, 7, 19, 3},
    {E::teExplorerBar, 8, 22, 1},
    {E::teHeader, 1, 2, 3},
    {E::teHeader, 2, 5, 3},
    {E::teHeader, 3, 8, 3},
    {E::teHeader, 4, 11, 2},
    {E::teListView, 1, 2, 6},
    {E::teListView, 2, 8, 1},
    {E::teListView, 3, 9, 1},
    {E::teListView, 4, 10, 1},
    {E::teListView, 5, 11, 1},
    {E::teProgress, 1, 2, 1},
    {E::teProgress, 2, 3, 1},
    {E::teProgress, 3, 4, 1},
    {E::teProgress, 4, 5, 1},
    {E::teScrollBar, SBP_ARROWBTN, 2, 20},
    {E::teScrollBar, SBP_THUMBBTNHORZ, 22, 4},
    {E::teScrollBar, SBP_THUMBBTNVERT, 26, 4},
    {E::teScrollBar, SBP_LOWERTRACKHORZ, 30, 5},
    {E::teScrollBar, SBP_UPPERTRACKHORZ, 35, 5},
    {E::teScrollBar, SBP_LOWERTRACKVERT, 40, 5},
    {E::teScrollBar, SBP_UPPERTRACKVERT, 45, 5},
    {E::teScrollBar, SBP_GRIPPERHORZ, 50, 5},
    {E::teScrollBar, SBP_GRIPPERVERT, 55, 5},
    {E::teScrollBar, SBP_SIZEBOX, 60, 2},
    {E::teSpin, SPNP_UP, 2, 4},
    {E::teSpin, SPNP_DOWN, 6, 4},
    {E::teSpin, SPNP_UPHORZ, 10, 4},
    {E::teSpin, SPNP_DOWNHORZ, 14, 4},
    {E::teStatus, SP_PANE, 2, 1},
    {E::teStatus, SP_GRIPPERPANE, 3, 1},
    {E::teStatus, SP_GRIPPER, 4, 1},
    {E::teTab, TABP_TABITEM, 2, 5},
    {E::teTab, TABP_TABITEMLEFTEDGE, 7, 5},
    {E::teTab, TABP_TABITEMRIGHTEDGE, 12, 5},
    {E::teTab, TABP_TABITEMBOTHEDGE, 17, 5},
    {E::teTab, TABP_TOPTABITEM, 22, 5},
    {E::teTab, TABP_TOPTABITEMLEFTEDGE, 27, 5},
    {E::teTab, TABP_TOPTABITEMRIGHTEDGE, 32, 5},
    {E::teTab, TABP_TOPTABITEMBOTHEDGE, 37, 5},
    {E::teTab, TABP_PANE, 42, 1},
    {E::teTab, TABP_BODY, 43, 1},
    {E::teToolBar, TP_BUTTON, 2, 8},
    {E::teToolBar, TP_DROPDOWNBUTTON, 10, 8},
    {E::teToolBar, TP_SPLITBUTTON, 18, 8},
    {E::teToolBar, TP_SPLITBUTTONDROPDOWN, 26, 8},
    {E::teToolBar, TP_SEPARATOR, 34, 8},
    {E::teToolBar, TP_SEPARATORVERT, 42, 8},
    {E::teToolTip, 1, 2, 2},
    {E::teToolTip, 2, 4, 2},
    {E::teToolTip, 3, 6, 2},
    {E::teToolTip, 4, 8, 2},
    {E::teToolTip, 5, 10, 3},
    {E::teTrackBar, 1, 2, 1},
    {E::teTrackBar, 2, 3, 1},
    {E::teTrackBar, 3, 4, 5},
    {E::teTrackBar, 4, 9, 5},
    {E::teTrackBar, 5, 14, 5},
    {E::teTrackBar, 6, 19, 5},
    {E::teTrackBar, 7, 24, 5},
    {E::teTrackBar, 8, 29, 5},
    {E::teTrackBar, 9, 34, 1},
    {E::teTrackBar, 10, 35, 1},
    {E::teTreeview, 0, 1, 1},
    {E::teTreeview, 1, 2, 6},
    {E::teTreeview, 2, 8, 2},
    {E::teTreeview, 3, 10, 1},
    {E::teWindow, WP_SMALLCLOSEBUTTON, 56, 4},
};

// Element classes whose details the platform answers, typed values or not.
bool HasDetails(E e) noexcept {
    // Some classes listed here have no row in kRows, for example teClock, teMenu and teTaskBar;
    // GetThemedDetails then answers part 0, state 0 for them rather than empty details.
    switch (e) {
    case E::teButton:
    case E::teClock:
    case E::teComboBox:
    case E::teEdit:
    case E::teExplorerBar:
    case E::teHeader:
    case E::teListView:
    case E::teMenu:
    case E::tePage:
    case E::teProgress:
    case E::teRebar:
    case E::teScrollBar:
    case E::teSpin:
    case E::teStartPanel:
    case E::teStatus:
    case E::teTab:
    case E::teTaskBand:
    case E::teTaskBar:
    case E::teToolBar:
    case E::teToolTip:
    case E::teTrackBar:
    case E::teTrayNotify:
    case E::teTreeview:
    case E::teWindow:
        return true;
    default:
        return false;
    }
}

} // namespace

const TThemedPartRow* ThemedPartRows(int& count) noexcept {
    // The count is fixed at compile time, and the returned pointer refers to the static table, so
    // it stays valid for the whole run.
    count = int(std::size(kRows));
    return kRows;
}

TThemedElementDetails GetThemedDetails(TThemedElement element, int aDetail) noexcept {
    if (!HasDetails(element)) return {};
    // Scans the rows in order and takes the first row of this element whose range [Base,
    // Base+States) holds the detail; teButton detail 10 falls in BP_RADIOBUTTON's range 8 to 15
    // and becomes state 10 - 8 + 1 = 3.
    for (const TThemedPartRow& r : kRows)
        if (r.Element == element && aDetail >= r.Base && aDetail < r.Base + r.States)
            return {element, r.Part, aDetail - r.Base + 1};
    // A class that has details but no row covering this value gets part 0, state 0, not the empty
    // details that classes outside HasDetails get.
    return {element, 0, 0};
}

// This is the inverse of GetThemedDetails: ordinal = Base + State - 1, so BP_RADIOBUTTON in state
// 3 gives 8 + 3 - 1 = 10 again, and negative results are clamped to 0.
int GetThemedDetailOrd(const TThemedElementDetails& d) noexcept {
    // Kept from the platform's own table: a combo box of part 0 in state 4 names the
    // disabled drop-down button.
    if (d.Element == E::teComboBox && d.Part == 0 && d.State == 4) return 5;
    // known records whether the element has any row at all, even when none matches the part; this
    // decides the fallback below.
    bool known = false;
    for (const TThemedPartRow& r : kRows) {
        if (r.Element != d.Element) continue;
        known = true;
        if (r.Part == d.Part) return d.State + r.Base - 1 < 0 ? 0 : d.State + r.Base - 1;
    }
    // A part without a row counts from base 0; the window class knows only its close button.
    if (!known || d.Element == E::teWindow) return 0;
    // For an element with rows but an unlisted part, the state alone counts from 0: teButton part
    // 99 in state 3 gives 2, and state 0 is clamped to 0.
    return d.State - 1 < 0 ? 0 : d.State - 1;
}

// Each expansion defines one overload that turns the typed value into its integer ordinal and
// passes it as the detail, so typed values must follow the bases in kRows.
#define ZRK_TYPED_DETAILS(Type, Element)                                                                     \
    TThemedElementDetails GetThemedDetails(Type v) noexcept {                                                \
        return GetThemedDetails(E::Element, int(v));                                                         \
    }
ZRK_TYPED_DETAILS(TThemedButton, teButton)
ZRK_TYPED_DETAILS(TThemedComboBox, teComboBox)
ZRK_TYPED_DETAILS(TThemedEdit, teEdit)
ZRK_TYPED_DETAILS(TThemedExplorerBar, teExplorerBar)
ZRK_TYPED_DETAILS(TThemedProgress, teProgress)
ZRK_TYPED_DETAILS(TThemedScrollBar, teScrollBar)
ZRK_TYPED_DETAILS(TThemedSpin, teSpin)
ZRK_TYPED_DETAILS(TThemedStatus, teStatus)
ZRK_TYPED_DETAILS(TThemedTab, teTab)
ZRK_TYPED_DETAILS(TThemedToolBar, teToolBar)
ZRK_TYPED_DETAILS(TThemedToolTip, teToolTip)
ZRK_TYPED_DETAILS(TThemedTrackBar, teTrackBar)
ZRK_TYPED_DETAILS(TThemedWindow, teWindow)
ZRK_TYPED_DETAILS(TThemedListview, teListView)
ZRK_TYPED_DETAILS(TThemedHeader, teHeader)
ZRK_TYPED_DETAILS(TThemedTreeview, teTreeview)
#undef ZRK_TYPED_DETAILS

} // namespace zrk
