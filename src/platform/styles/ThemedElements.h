// SPDX-License-Identifier: MIT
// Element classes, parts and states of the style engine, in the visual-style numbering, and
// the typed element values.  A typed value's ordinal is State + Base(Element, Part) - 1, and
// both directions of the conversion read the one row table in ThemedElements.cpp.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

// Byte-sized element classes numbered from 0 in declaration order, so teButton is 0, teWindow is
// 31 and teSearchIndicators is 44. An element's typed values are found through its rows in the
// part table, not through this number.
enum class TThemedElement : Byte {
    teButton,
    teClock,
    teComboBox,
    teDatePicker,
    teEdit,
    teExplorerBar,
    teFlyOut,
    teHeader,
    teLink,
    teListView,
    teMenu,
    teMenuBand,
    teMonthCal,
    teNavigation,
    tePage,
    teProgress,
    teRebar,
    teScrollBar,
    teSpin,
    teStartPanel,
    teStatus,
    teTab,
    teTaskBand,
    teTaskBar,
    teTaskDialog,
    teTextStyle,
    teToolBar,
    teToolTip,
    teTrackBar,
    teTrayNotify,
    teTreeview,
    teWindow,
    // The class library's own style elements, never asked for by the family.
    teCategoryButtons,
    teCategoryPanelGroup,
    teCheckListBox,
    teControlBar,
    teDataNavButtons,
    teGrid,
    teHint,
    tePanel,
    teTabSet,
    teTextLabel,
    teMPlayerButtons,
    teToggleSwitch,
    teSearchIndicators
};
// 32 entries run from teButton to teWindow and 13 from teCategoryButtons on. The static_assert
// stops the build if an enumerator is added or removed without changing this count.
constexpr int ThemedElementCount = 45;
static_assert(int(TThemedElement::teSearchIndicators) + 1 == ThemedElementCount);

// A default record is teButton with part 0 and state 0. The defaulted operator== compares Element,
// Part and State member by member, so two records are equal only when all three match.
struct TThemedElementDetails {
    TThemedElement Element = TThemedElement::teButton;
    int Part = 0;
    int State = 0;
    friend bool operator==(const TThemedElementDetails&, const TThemedElementDetails&) = default;
};

// ---- parts and states (visual-style ids) ------------------------------------------------
enum : int { BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, BP_GROUPBOX = 4, BP_USERBUTTON = 5 };
// Each state list starts at 1, and unassigned enumerators count up from it, so
// PBS_DEFAULTED_ANIMATING is 6. With the push-button values starting at 2, these six states become
// ordinals 2..7.
enum : int { PBS_NORMAL = 1, PBS_HOT, PBS_PRESSED, PBS_DISABLED, PBS_DEFAULTED, PBS_DEFAULTED_ANIMATING };
// There are eight radio states, and tbRadioButtonUncheckedNormal is 8, so the radio part covers
// ordinals 8..15. For example, RBS_CHECKEDHOT (6) gives 6 + 8 - 1 = 13, which is
// tbRadioButtonCheckedHot.
enum : int {
    RBS_UNCHECKEDNORMAL = 1,
    RBS_UNCHECKEDHOT,
    RBS_UNCHECKEDPRESSED,
    RBS_UNCHECKEDDISABLED,
    RBS_CHECKEDNORMAL,
    RBS_CHECKEDHOT,
    RBS_CHECKEDPRESSED,
    RBS_CHECKEDDISABLED
};
// There are twenty check-box states at base 16, covering ordinals 16..35. For example,
// CBS_MIXEDHOT (10) gives 10 + 16 - 1 = 25, which is tbCheckBoxMixedHot.
enum : int {
    CBS_UNCHECKEDNORMAL = 1,
    CBS_UNCHECKEDHOT,
    CBS_UNCHECKEDPRESSED,
    CBS_UNCHECKEDDISABLED,
    CBS_CHECKEDNORMAL,
    CBS_CHECKEDHOT,
    CBS_CHECKEDPRESSED,
    CBS_CHECKEDDISABLED,
    CBS_MIXEDNORMAL,
    CBS_MIXEDHOT,
    CBS_MIXEDPRESSED,
    CBS_MIXEDDISABLED,
    CBS_IMPLICITNORMAL,
    CBS_IMPLICITHOT,
    CBS_IMPLICITPRESSED,
    CBS_IMPLICITDISABLED,
    CBS_EXCLUDEDNORMAL,
    CBS_EXCLUDEDHOT,
    CBS_EXCLUDEDPRESSED,
    CBS_EXCLUDEDDISABLED
};
// The group box has two states at base 36, which gives tbGroupBoxNormal = 36 and
// tbGroupBoxDisabled = 37.
enum : int { GBS_NORMAL = 1, GBS_DISABLED };
// There are eight combo-box parts, and each has its own block of ordinals in TThemedComboBox,
// running from 2 up to 32.
enum : int {
    CP_DROPDOWNBUTTON = 1,
    CP_BACKGROUND,
    CP_TRANSPARENTBACKGROUND,
    CP_BORDER,
    CP_READONLY,
    CP_DROPDOWNBUTTONRIGHT,
    CP_DROPDOWNBUTTONLEFT,
    CP_CUEBANNER
};
// These are the drop-down button states. With base 2, CBXS_PRESSED (3) gives 3 + 2 - 1 = 4, which
// is tcDropDownButtonPressed.
enum : int { CBXS_NORMAL = 1, CBXS_HOT, CBXS_PRESSED, CBXS_DISABLED };
// These are the border states. With tcBorderNormal at 13, CBB_FOCUSED (3) gives 3 + 13 - 1 = 15,
// which is tcBorderFocused.
enum : int { CBB_NORMAL = 1, CBB_HOT, CBB_FOCUSED, CBB_DISABLED };
// The caret part follows the seven edit-text ordinals 2..8, so its single typed value is
// teEditCaret = 9.
enum : int { EP_EDITTEXT = 1, EP_CARET = 2 };
// ETS_ASSIST (7) at base 2 gives 7 + 2 - 1 = 8, which is teEditTextAssist.
enum : int { ETS_NORMAL = 1, ETS_HOT, ETS_SELECTED, ETS_DISABLED, ETS_FOCUSED, ETS_READONLY, ETS_ASSIST };
enum : int {
    SBP_ARROWBTN = 1,
    SBP_THUMBBTNHORZ,
    SBP_THUMBBTNVERT,
    SBP_LOWERTRACKHORZ,
    SBP_UPPERTRACKHORZ,
    SBP_LOWERTRACKVERT,
    SBP_UPPERTRACKVERT,
    SBP_GRIPPERHORZ,
    SBP_GRIPPERVERT,
    SBP_SIZEBOX
};
// The four hover states come after all sixteen direction states, so ABS_UPHOVER (17) gives 17 + 2
// - 1 = 18. That is tsArrowBtnUpHover, which is not next to tsArrowBtnUpHot (3).
enum : int {
    ABS_UPNORMAL = 1,
    ABS_UPHOT,
    ABS_UPPRESSED,
    ABS_UPDISABLED,
    ABS_DOWNNORMAL,
    ABS_DOWNHOT,
    ABS_DOWNPRESSED,
    ABS_DOWNDISABLED,
    ABS_LEFTNORMAL,
    ABS_LEFTHOT,
    ABS_LEFTPRESSED,
    ABS_LEFTDISABLED,
    ABS_RIGHTNORMAL,
    ABS_RIGHTHOT,
    ABS_RIGHTPRESSED,
    ABS_RIGHTDISABLED,
    ABS_UPHOVER,
    ABS_DOWNHOVER,
    ABS_LEFTHOVER,
    ABS_RIGHTHOVER
};
// The size box uses ordinals 60 and 61. SZB_LEFTALIGN (2) gives 2 + 60 - 1 = 61, which is
// tsSizeBoxLeftAlign.
enum : int { SZB_RIGHTALIGN = 1, SZB_LEFTALIGN };
enum : int { SPNP_UP = 1, SPNP_DOWN, SPNP_UPHORZ, SPNP_DOWNHORZ };
// Each spin part has four states. With tsDownNormal at 6, UPS_HOT (2) gives 2 + 6 - 1 = 7, which
// is tsDownHot.
enum : int { UPS_NORMAL = 1, UPS_HOT, UPS_PRESSED, UPS_DISABLED };
// Each status part has a single typed value, and these take ordinals 2, 3 and 4 in part order.
enum : int { SP_PANE = 1, SP_GRIPPERPANE, SP_GRIPPER };
enum : int {
    TABP_TABITEM = 1,
    TABP_TABITEMLEFTEDGE,
    TABP_TABITEMRIGHTEDGE,
    TABP_TABITEMBOTHEDGE,
    TABP_TOPTABITEM,
    TABP_TOPTABITEMLEFTEDGE,
    TABP_TOPTABITEMRIGHTEDGE,
    TABP_TOPTABITEMBOTHEDGE,
    TABP_PANE,
    TABP_BODY
};
// Each of the ten tab parts has five states, except pane and body, which have one each. With
// ttTopTabItemNormal at 22, TIS_SELECTED (3) gives 3 + 22 - 1 = 24, which is ttTopTabItemSelected.
enum : int { TIS_NORMAL = 1, TIS_HOT, TIS_SELECTED, TIS_DISABLED, TIS_FOCUSED };
enum : int {
    TP_BUTTON = 1,
    TP_DROPDOWNBUTTON,
    TP_SPLITBUTTON,
    TP_SPLITBUTTONDROPDOWN,
    TP_SEPARATOR,
    TP_SEPARATORVERT
};
// Each of the six toolbar parts has eight states, with bases 2, 10, 18, 26, 34 and 42. For
// example, TS_HOTCHECKED (6) at base 18 gives 23, which is ttbSplitButtonCheckedHot.
enum : int {
    TS_NORMAL = 1,
    TS_HOT,
    TS_PRESSED,
    TS_DISABLED,
    TS_CHECKED,
    TS_HOTCHECKED,
    TS_NEARHOT,
    TS_OTHERSIDEHOT
};
// Each progress part has one typed value, so PP_BAR through PP_CHUNKVERT map to ordinals 2..5.
enum : int { PP_BAR = 1, PP_BARVERT, PP_CHUNK, PP_CHUNKVERT };
enum : int {
    TKP_TRACK = 1,
    TKP_TRACKVERT,
    TKP_THUMB,
    TKP_THUMBBOTTOM,
    TKP_THUMBTOP,
    TKP_THUMBVERT,
    TKP_THUMBLEFT,
    TKP_THUMBRIGHT,
    TKP_TICS,
    TKP_TICSVERT
};
// In this list focused comes before disabled. So TUS_FOCUSED (4) at the thumb base 4 gives 7,
// which is ttbThumbFocused, and TUS_DISABLED gives 8.
enum : int { TUS_NORMAL = 1, TUS_HOT, TUS_PRESSED, TUS_FOCUSED, TUS_DISABLED };
enum : int { HP_HEADERITEM = 1, HP_HEADERITEMLEFT, HP_HEADERITEMRIGHT, HP_HEADERSORTARROW };
enum : int { HIS_NORMAL = 1, HIS_HOT, HIS_PRESSED };
// The sort arrow starts at 11, so HSAS_SORTEDDOWN (2) gives 2 + 11 - 1 = 12, which is
// thHeaderSortArrowSortedDown.
enum : int { HSAS_SORTEDUP = 1, HSAS_SORTEDDOWN };
enum : int { LVP_LISTITEM = 1, LVP_LISTGROUP, LVP_LISTDETAIL, LVP_LISTSORTEDDETAIL, LVP_EMPTYTEXT };
// There are six list-item states at base 2, covering ordinals 2..7. The list parts after the item
// part have one typed value each, from tlListGroup = 8 to tlEmptyText = 11.
enum : int {
    LISS_NORMAL = 1,
    LISS_HOT,
    LISS_SELECTED,
    LISS_DISABLED,
    LISS_SELECTEDNOTFOCUS,
    LISS_HOTSELECTED
};
enum : int { TVP_TREEITEM = 1, TVP_GLYPH, TVP_BRANCH };
// The glyph starts at 8, so GLPS_OPENED (2) gives 2 + 8 - 1 = 9, which is ttGlyphOpened.
enum : int { GLPS_CLOSED = 1, GLPS_OPENED };
// The typed tooltip values give the first four parts two ordinals each (Normal, Link) and the
// close part three. No tooltip state constants are declared here.
enum : int { TTP_STANDARD = 1, TTP_STANDARDTITLE, TTP_BALLOON, TTP_BALLOONTITLE, TTP_CLOSE };
// The typed values of this part start at 56. So CBS_HOT (2) below gives 2 + 56 - 1 = 57, which is
// twSmallCloseButtonHot.
enum : int { WP_SMALLCLOSEBUTTON = 19 };
// These are the small close button states. They share the CBS_ prefix with the check-box states
// but have different names, so both sets can coexist in this namespace.
enum : int { CBS_NORMAL = 1, CBS_HOT, CBS_PUSHED, CBS_DISABLED };

// Colour property ids; the colour kind of the engine is the id minus TMT_BORDERCOLOR.
enum : int {
    // The ids are consecutive from 3801 to 3823. For example, TMT_TEXTCOLOR (3803) is colour kind
    // 3803 - 3801 = 2, and TMT_ACCENTCOLORHINT is kind 22.
    TMT_BORDERCOLOR = 3801,
    TMT_FILLCOLOR,
    TMT_TEXTCOLOR,
    TMT_EDGELIGHTCOLOR,
    TMT_EDGEHIGHLIGHTCOLOR,
    TMT_EDGESHADOWCOLOR,
    TMT_EDGEDKSHADOWCOLOR,
    TMT_EDGEFILLCOLOR,
    TMT_TRANSPARENTCOLOR,
    TMT_GRADIENTCOLOR1,
    TMT_GRADIENTCOLOR2,
    TMT_GRADIENTCOLOR3,
    TMT_GRADIENTCOLOR4,
    TMT_GRADIENTCOLOR5,
    TMT_SHADOWCOLOR,
    TMT_GLOWCOLOR,
    TMT_TEXTBORDERCOLOR,
    TMT_TEXTSHADOWCOLOR,
    TMT_GLYPHTEXTCOLOR,
    TMT_GLYPHTRANSPARENTCOLOR,
    TMT_FILLCOLORHINT,
    TMT_BORDERCOLORHINT,
    TMT_ACCENTCOLORHINT
};
// The font ids are not consecutive, unlike the colour ids above.
enum : int { TMT_FONT = 210, TMT_CAPTIONFONT = 801, TMT_MSGBOXFONT = 805 };
enum : int { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };
enum : unsigned { DTT_GRAYED = 1 };
// Each flag is its own bit, so they combine with OR. For example, STAP_ALLOW_NONCLIENT |
// STAP_ALLOW_CONTROLS is 3.
enum : unsigned { STAP_ALLOW_NONCLIENT = 1, STAP_ALLOW_CONTROLS = 2, STAP_ALLOW_WEBCONTENT = 4 };

// ---- typed element values -----------------------------------------------------------------
enum class TThemedButton : int {
    // In every typed enumeration, 0 is the DontCare value. Ordinal 1 has a name only in
    // TThemedTreeview.
    tbButtonDontCare = 0,
    tbPushButtonNormal = 2,
    tbPushButtonHot,
    tbPushButtonPressed,
    tbPushButtonDisabled,
    tbPushButtonDefaulted,
    tbPushButtonDefaultedAnimating,
    tbRadioButtonUncheckedNormal = 8,
    tbRadioButtonUncheckedHot,
    tbRadioButtonUncheckedPressed,
    tbRadioButtonUncheckedDisabled,
    tbRadioButtonCheckedNormal,
    tbRadioButtonCheckedHot,
    tbRadioButtonCheckedPressed,
    tbRadioButtonCheckedDisabled,
    tbCheckBoxUncheckedNormal = 16,
    tbCheckBoxUncheckedHot,
    tbCheckBoxUncheckedPressed,
    tbCheckBoxUncheckedDisabled,
    tbCheckBoxCheckedNormal,
    tbCheckBoxCheckedHot,
    tbCheckBoxCheckedPressed,
    tbCheckBoxCheckedDisabled,
    tbCheckBoxMixedNormal,
    tbCheckBoxMixedHot,
    tbCheckBoxMixedPressed,
    tbCheckBoxMixedDisabled,
    tbCheckBoxImplicitNormal,
    tbCheckBoxImplicitHot,
    tbCheckBoxImplicitPressed,
    tbCheckBoxImplicitDisabled,
    tbCheckBoxExcludedNormal,
    tbCheckBoxExcludedHot,
    tbCheckBoxExcludedPressed,
    tbCheckBoxExcludedDisabled,
    tbGroupBoxNormal = 36,
    tbGroupBoxDisabled,
    // The user button is the single ordinal after the group box's 36..37.
    tbUserButton = 38
};
enum class TThemedComboBox : int {
    tcComboBoxDontCare = 0,
    tcDropDownButtonNormal = 2,
    tcDropDownButtonHot,
    tcDropDownButtonPressed,
    tcDropDownButtonDisabled,
    tcBackgroundNormal = 6,
    tcBackgroundHot,
    tcBackgroundPressed,
    tcBackgroundDisabled,
    tcTransparentBackgroundNormal = 10,
    tcTransparentBackgroundHot,
    tcTransparentBackgroundFocused,
    tcBorderNormal = 13,
    tcBorderHot,
    tcBorderFocused,
    tcBorderDisabled,
    tcReadOnlyNormal = 17,
    tcReadOnlyHot,
    tcReadOnlyPressed,
    tcReadOnlyDisabled,
    tcDropDownButtonRightNormal = 21,
    tcDropDownButtonRightHot,
    tcDropDownButtonRightPressed,
    tcDropDownButtonRightDisabled,
    tcDropDownButtonLeftNormal = 25,
    tcDropDownButtonLeftHot,
    tcDropDownButtonLeftPressed,
    tcDropDownButtonLeftDisabled,
    tcCueBannerNormal = 29,
    tcCueBannerHot,
    tcCueBannerPressed,
    tcCueBannerDisabled
};
enum class TThemedEdit : int {
    teEditDontCare = 0,
    teEditTextNormal = 2,
    teEditTextHot,
    teEditTextSelected,
    teEditTextDisabled,
    teEditTextFocused,
    teEditTextReadOnly,
    teEditTextAssist,
    teEditCaret = 9
};
// The explorer bar has no part or state constants in this header. Its ordinals are read only
// through the table rows.
enum class TThemedExplorerBar : int {
    tebExplorerBarDontCare = 0,
    tebHeaderBackgroundNormal = 2,
    tebHeaderCloseNormal = 3,
    tebHeaderCloseHot,
    tebHeaderClosePressed,
    tebHeaderPinNormal = 6,
    tebHeaderPinHot,
    tebHeaderPinPressed,
    tebHeaderPinSelectedNormal,
    tebHeaderPinSelectedHot,
    tebHeaderPinSelectedPressed,
    tebIEBarMenuNormal = 12,
    tebIEBarMenuHot,
    tebIEBarMenuPressed,
    tebNormalGroupBackground = 15,
    tebNormalGroupCollapseNormal = 16,
    tebNormalGroupCollapseHot,
    tebNormalGroupCollapsePressed,
    tebNormalGroupExpandNormal = 19,
    tebNormalGroupExpandHot,
    tebNormalGroupExpandPressed,
    tebNormalGroupHead = 22
};
// Each progress value takes one ordinal, from tpBar = 2 to tpChunkVert = 5.
enum class TThemedProgress : int { tpProgressDontCare = 0, tpBar = 2, tpBarVert, tpChunk, tpChunkVert };
enum class TThemedScrollBar : int {
    tsScrollBarDontCare = 0,
    tsArrowBtnUpNormal = 2,
    tsArrowBtnUpHot,
    tsArrowBtnUpPressed,
    tsArrowBtnUpDisabled,
    tsArrowBtnDownNormal,
    tsArrowBtnDownHot,
    tsArrowBtnDownPressed,
    tsArrowBtnDownDisabled,
    tsArrowBtnLeftNormal,
    tsArrowBtnLeftHot,
    tsArrowBtnLeftPressed,
    tsArrowBtnLeftDisabled,
    tsArrowBtnRightNormal,
    tsArrowBtnRightHot,
    tsArrowBtnRightPressed,
    tsArrowBtnRightDisabled,
    tsArrowBtnUpHover,
    tsArrowBtnDownHover,
    tsArrowBtnLeftHover,
    tsArrowBtnRightHover,
    // The thumb parts have four states each (22..25 and 26..29), while the track and gripper parts
    // that follow have five, adding Hover.
    tsThumbBtnHorzNormal = 22,
    tsThumbBtnHorzHot,
    tsThumbBtnHorzPressed,
    tsThumbBtnHorzDisabled,
    tsThumbBtnVertNormal = 26,
    tsThumbBtnVertHot,
    tsThumbBtnVertPressed,
    tsThumbBtnVertDisabled,
    tsLowerTrackHorzNormal = 30,
    tsLowerTrackHorzHot,
    tsLowerTrackHorzPressed,
    tsLowerTrackHorzDisabled,
    tsLowerTrackHorzHover,
    tsUpperTrackHorzNormal = 35,
    tsUpperTrackHorzHot,
    tsUpperTrackHorzPressed,
    tsUpperTrackHorzDisabled,
    tsUpperTrackHorzHover,
    tsLowerTrackVertNormal = 40,
    tsLowerTrackVertHot,
    tsLowerTrackVertPressed,
    tsLowerTrackVertDisabled,
    tsLowerTrackVertHover,
    tsUpperTrackVertNormal = 45,
    tsUpperTrackVertHot,
    tsUpperTrackVertPressed,
    tsUpperTrackVertDisabled,
    tsUpperTrackVertHover,
    tsGripperHorzNormal = 50,
    tsGripperHorzHot,
    tsGripperHorzPressed,
    tsGripperHorzDisabled,
    tsGripperHorzHover,
    tsGripperVertNormal = 55,
    tsGripperVertHot,
    tsGripperVertPressed,
    tsGripperVertDisabled,
    tsGripperVertHover,
    tsSizeBoxRightAlign = 60,
    tsSizeBoxLeftAlign
};
enum class TThemedSpin : int {
    tsSpinDontCare = 0,
    tsUpNormal = 2,
    tsUpHot,
    tsUpPressed,
    tsUpDisabled,
    tsDownNormal = 6,
    tsDownHot,
    tsDownPressed,
    tsDownDisabled,
    tsUpHorzNormal = 10,
    tsUpHorzHot,
    tsUpHorzPressed,
    tsUpHorzDisabled,
    tsDownHorzNormal = 14,
    tsDownHorzHot,
    tsDownHorzPressed,
    tsDownHorzDisabled
};
enum class TThemedStatus : int { tsStatusDontCare = 0, tsPane = 2, tsGripperPane, tsGripper };
enum class TThemedTab : int {
    ttTabDontCare = 0,
    ttTabItemNormal = 2,
    ttTabItemHot,
    ttTabItemSelected,
    ttTabItemDisabled,
    ttTabItemFocused,
    ttTabItemLeftEdgeNormal = 7,
    ttTabItemLeftEdgeHot,
    ttTabItemLeftEdgeSelected,
    ttTabItemLeftEdgeDisabled,
    ttTabItemLeftEdgeFocused,
    ttTabItemRightEdgeNormal = 12,
    ttTabItemRightEdgeHot,
    ttTabItemRightEdgeSelected,
    ttTabItemRightEdgeDisabled,
    ttTabItemRightEdgeFocused,
    ttTabItemBothEdgeNormal = 17,
    ttTabItemBothEdgeHot,
    ttTabItemBothEdgeSelected,
    ttTabItemBothEdgeDisabled,
    ttTabItemBothEdgeFocused,
    ttTopTabItemNormal = 22,
    ttTopTabItemHot,
    ttTopTabItemSelected,
    ttTopTabItemDisabled,
    ttTopTabItemFocused,
    ttTopTabItemLeftEdgeNormal = 27,
    ttTopTabItemLeftEdgeHot,
    ttTopTabItemLeftEdgeSelected,
    ttTopTabItemLeftEdgeDisabled,
    ttTopTabItemLeftEdgeFocused,
    ttTopTabItemRightEdgeNormal = 32,
    ttTopTabItemRightEdgeHot,
    ttTopTabItemRightEdgeSelected,
    ttTopTabItemRightEdgeDisabled,
    ttTopTabItemRightEdgeFocused,
    ttTopTabItemBothEdgeNormal = 37,
    ttTopTabItemBothEdgeHot,
    ttTopTabItemBothEdgeSelected,
    ttTopTabItemBothEdgeDisabled,
    ttTopTabItemBothEdgeFocused,
    // The pane and body parts have one ordinal each, right after the last top-tab block (37..41).
    ttPane = 42,
    ttBody = 43
};
enum class TThemedToolBar : int {
    ttbToolBarDontCare = 0,
    ttbButtonNormal = 2,
    ttbButtonHot,
    ttbButtonPressed,
    ttbButtonDisabled,
    ttbButtonChecked,
    ttbButtonCheckedHot,
    ttbButtonNearHot,
    ttbButtonOtherSideHot,
    ttbDropDownButtonNormal = 10,
    ttbDropDownButtonHot,
    ttbDropDownButtonPressed,
    ttbDropDownButtonDisabled,
    ttbDropDownButtonChecked,
    ttbDropDownButtonCheckedHot,
    ttbDropDownButtonNearHot,
    ttbDropDownButtonOtherSideHot,
    ttbSplitButtonNormal = 18,
    ttbSplitButtonHot,
    ttbSplitButtonPressed,
    ttbSplitButtonDisabled,
    ttbSplitButtonChecked,
    ttbSplitButtonCheckedHot,
    ttbSplitButtonNearHot,
    ttbSplitButtonOtherSideHot,
    ttbSplitButtonDropDownNormal = 26,
    ttbSplitButtonDropDownHot,
    ttbSplitButtonDropDownPressed,
    ttbSplitButtonDropDownDisabled,
    ttbSplitButtonDropDownChecked,
    ttbSplitButtonDropDownCheckedHot,
    ttbSplitButtonDropDownNearHot,
    ttbSplitButtonDropDownOtherSideHot,
    ttbSeparatorNormal = 34,
    ttbSeparatorHot,
    ttbSeparatorPressed,
    ttbSeparatorDisabled,
    ttbSeparatorChecked,
    ttbSeparatorCheckedHot,
    ttbSeparatorNearHot,
    ttbSeparatorOtherSideHot,
    ttbSeparatorVertNormal = 42,
    ttbSeparatorVertHot,
    ttbSeparatorVertPressed,
    ttbSeparatorVertDisabled,
    ttbSeparatorVertChecked,
    ttbSeparatorVertCheckedHot,
    ttbSeparatorVertNearHot,
    ttbSeparatorVertOtherSideHot
};
enum class TThemedToolTip : int {
    tttToolTipDontCare = 0,
    tttStandardNormal = 2,
    tttStandardLink,
    tttStandardTitleNormal = 4,
    tttStandardTitleLink,
    tttBaloonNormal = 6,
    tttBaloonLink,
    tttBaloonTitleNormal = 8,
    tttBaloonTitleLink,
    tttCloseNormal = 10,
    tttCloseHot,
    tttClosePressed
};
enum class TThemedTrackBar : int {
    ttbTrackBarDontCare = 0,
    // Each track part has one ordinal (2 and 3), and then each of the six thumb parts takes five,
    // from 4 up to 33.
    ttbTrack = 2,
    ttbTrackVert = 3,
    ttbThumbNormal = 4,
    ttbThumbHot,
    ttbThumbPressed,
    ttbThumbFocused,
    ttbThumbDisabled,
    ttbThumbBottomNormal = 9,
    ttbThumbBottomHot,
    ttbThumbBottomPressed,
    ttbThumbBottomFocused,
    ttbThumbBottomDisabled,
    ttbThumbTopNormal = 14,
    ttbThumbTopHot,
    ttbThumbTopPressed,
    ttbThumbTopFocused,
    ttbThumbTopDisabled,
    ttbThumbVertNormal = 19,
    ttbThumbVertHot,
    ttbThumbVertPressed,
    ttbThumbVertFocused,
    ttbThumbVertDisabled,
    ttbThumbLeftNormal = 24,
    ttbThumbLeftHot,
    ttbThumbLeftPressed,
    ttbThumbLeftFocused,
    ttbThumbLeftDisabled,
    ttbThumbRightNormal = 29,
    ttbThumbRightHot,
    ttbThumbRightPressed,
    ttbThumbRightFocused,
    ttbThumbRightDisabled,
    // The tic parts take one ordinal each, 34 and 35.
    ttbThumbTics = 34,
    ttbThumbTicsVert = 35
};
enum class TThemedWindow : int {
    twWindowDontCare = 0,
    // The window values jump from 0 straight to 56, so a converter must look up the base in the
    // table and cannot assume that values start at 2.
    twSmallCloseButtonNormal = 56,
    twSmallCloseButtonHot,
    twSmallCloseButtonPushed,
    twSmallCloseButtonDisabled
};
enum class TThemedListview : int {
    tlListviewDontCare = 0,
    tlListItemNormal = 2,
    tlListItemHot,
    tlListItemSelected,
    tlListItemDisabled,
    tlListItemSelectedNotFocus,
    tlListItemHotSelected,
    tlListGroup = 8,
    tlListDetail = 9,
    tlListSortDetail = 10,
    tlEmptyText = 11
};
enum class TThemedHeader : int {
    thHeaderDontCare = 0,
    thHeaderItemNormal = 2,
    thHeaderItemHot,
    thHeaderItemPressed,
    thHeaderItemLeftNormal = 5,
    thHeaderItemLeftHot,
    thHeaderItemLeftPressed,
    thHeaderItemRightNormal = 8,
    thHeaderItemRightHot,
    thHeaderItemRightPressed,
    thHeaderSortArrowSortedUp = 11,
    thHeaderSortArrowSortedDown
};
enum class TThemedTreeview : int {
    ttTreeviewDontCare = 0,
    // This is the only typed value with ordinal 1 across the sixteen enumerations.
    ttTreeviewRoot = 1,
    ttItemNormal = 2,
    ttItemHot,
    ttItemSelected,
    ttItemDisabled,
    ttItemSelectedNotFocus,
    ttItemHotSelected,
    ttGlyphClosed = 8,
    ttGlyphOpened,
    ttBranch = 10
};

// One row per (element, part) that has typed values: the ordinals Base .. Base + States - 1.
struct TThemedPartRow {
    // Element and Part name the visual-style part, Base is its first ordinal, and States is how
    // many ordinals it spans. The button check-box row, for instance, must have Base 16 and States
    // 20 to produce the values above.
    TThemedElement Element;
    int Part;
    int Base;
    int States;
};
// The rows in element order; Count receives their number.
const TThemedPartRow* ThemedPartRows(int& count) noexcept;

// The details of the aDetail-th typed value of an element class.  Ordinals no row covers
// give (element, 0, 0); elements without typed values give an all-zero record.
TThemedElementDetails GetThemedDetails(TThemedElement element, int aDetail) noexcept;
// The ordinal of a details record within its element's typed values; never negative.
int GetThemedDetailOrd(const TThemedElementDetails& details) noexcept;

// The sixteen typed enumerations, converted through the same table.  Every list of them
// (draw overloads, renderer slots) expands this one, in this order.
// clang-format off
#define ZRK_THEMED_TYPES(X) \
    X(TThemedButton) \
    X(TThemedComboBox) \
    X(TThemedEdit) \
    X(TThemedExplorerBar) \
    X(TThemedProgress) \
    X(TThemedScrollBar) \
    X(TThemedSpin) \
    X(TThemedStatus) \
    X(TThemedTab) \
    X(TThemedToolBar) \
    X(TThemedToolTip) \
    X(TThemedTrackBar) \
    X(TThemedWindow) \
    X(TThemedListview) \
    X(TThemedHeader) \
    X(TThemedTreeview)
// clang-format on
#define ZRK_DECLARE_THEMED_DETAILS(Type) TThemedElementDetails GetThemedDetails(Type v) noexcept;
// This expands to sixteen GetThemedDetails overloads, one per typed enumeration, in the order
// given by ZRK_THEMED_TYPES.
ZRK_THEMED_TYPES(ZRK_DECLARE_THEMED_DETAILS)
#undef ZRK_DECLARE_THEMED_DETAILS

} // namespace zrk
