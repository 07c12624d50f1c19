// SPDX-License-Identifier: MIT
#include "platform/controls/ControlTypeInfo.h"

#include "platform/controls/ControlTypes.h"
#include "platform/controls/Form.h"
#include "platform/core/Unicode.h"

#include <iterator>

namespace zrk {

namespace {

// Pairs a cursor value with its identifier. Both conversion functions use it.
struct CursorName {
    TCursor Value;
    const char16_t* Name;
};
// Both conversions scan this table in order and stop at the first match.
constexpr CursorName kCursors[] = {
    {crDefault, u"crDefault"},
    {crNone, u"crNone"},
    {crArrow, u"crArrow"},
    {crCross, u"crCross"},
    {crIBeam, u"crIBeam"},
    {crSizeNESW, u"crSizeNESW"},
    {crSizeNS, u"crSizeNS"},
    {crSizeNWSE, u"crSizeNWSE"},
    {crSizeWE, u"crSizeWE"},
    {crUpArrow, u"crUpArrow"},
    {crHourGlass, u"crHourGlass"},
    {crDrag, u"crDrag"},
    {crNoDrop, u"crNoDrop"},
    {crHSplit, u"crHSplit"},
    {crVSplit, u"crVSplit"},
    {crMultiDrag, u"crMultiDrag"},
    {crSQLWait, u"crSQLWait"},
    {crNo, u"crNo"},
    {crAppStart, u"crAppStart"},
    {crHelp, u"crHelp"},
    {crHandPoint, u"crHandPoint"},
    {crSizeAll, u"crSizeAll"},
    // The older name of crSizeAll reads but is never written.
    {-5, u"crSize"},
};

// The static belongs to each instantiation. All calls with the same E share one TTypeInfo, built
// from the name and list of the first call, and later arguments are ignored.
template <class E> const TTypeInfo& Enum(const char16_t* name, std::initializer_list<const char16_t*> names) {
    static const TTypeInfo t = MakeEnumType(name, std::vector<String>(names.begin(), names.end()));
    return t;
}

// Element is the function that returns the element type. Each such function yields one set type,
// built on its first call.
template <auto Element> const TTypeInfo& SetOf(const char16_t* name) {
    static const TTypeInfo t = MakeSetType(name, Element());
    return t;
}

// Keyed by the C++ event type. Two event names that are one C++ type would share one TTypeInfo and
// carry the name of whichever was built first.
template <class Ev> const TTypeInfo& Method(const char16_t* name) {
    static const TTypeInfo t = MakeMethodType(name, Ev::Signature());
    return t;
}

const TTypeInfo& AnchorKindType() {
    // The element type of AnchorsType. It stays inside this file because only the set is
    // published.
    return Enum<TAnchorKind>(u"TAnchorKind", {u"akLeft", u"akTop", u"akRight", u"akBottom"});
}
const TTypeInfo& HitTestType() {
    // The element type of HitTestsType.
    return Enum<THitTest>(u"THitTest", {u"htAbove", u"htBelow", u"htNowhere", u"htOnItem", u"htOnButton",
                                        u"htOnIcon", u"htOnIndent", u"htOnLabel", u"htOnRight",
                                        u"htOnStateIcon", u"htToLeft", u"htToRight"});
}
const TTypeInfo& StyleElementType() {
    // The element type of StyleElementsType.
    return Enum<TStyleElement>(u"TStyleElement", {u"seFont", u"seClient", u"seBorder"});
}
const TTypeInfo& BorderIconType() {
    // The element type of BorderIconsType.
    return Enum<TBorderIcon>(u"TBorderIcon", {u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp"});
}

} // namespace

// Skips the crSize entry, so only current identifiers are written. A value with no entry returns
// false and leaves ident untouched.
bool CursorToIdent(Int64 cursor, String& ident) {
    for (const auto& c : kCursors)
        if (c.Value == cursor && c.Value != -5) {
            ident = c.Name;
            return true;
        }
    return false;
}

// Compares with SameText over every entry, crSize included, so the older name still reads. When
// nothing matches, it returns false and leaves cursor unchanged.
bool IdentToCursor(StringView ident, Int64& cursor) {
    for (const auto& c : kCursors)
        if (SameText(ident, c.Name)) {
            cursor = c.Value;
            return true;
        }
    return false;
}

const TTypeInfo& AlignType() {
    return Enum<TAlign>(u"TAlign",
                        {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom"});
}
const TTypeInfo& AnchorsType() {
    // Passes the element's type function, so the anchor kinds are built the first time the set
    // type is asked for.
    return SetOf<&AnchorKindType>(u"TAnchors");
}
const TTypeInfo& CursorType() {
    // A signed 16-bit ordinal over -32768..32767. The two converters let identifiers stand in for
    // numbers when reading and writing.
    static const TTypeInfo t =
        MakeOrdinalType(u"TCursor", TOrdType::otSWord, -32768, 32767, &IdentToCursor, &CursorToIdent);
    return t;
}
const TTypeInfo& BiDiModeType() {
    return Enum<TBiDiMode>(u"TBiDiMode", {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign",
                                          u"bdRightToLeftReadingOnly"});
}
const TTypeInfo& BorderStyleType() {
    return Enum<TBorderStyle>(u"TBorderStyle", {u"bsNone", u"bsSingle"});
}
const TTypeInfo& FormBorderStyleType() {
    return Enum<TFormBorderStyle>(u"TFormBorderStyle", {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog",
                                                        u"bsToolWindow", u"bsSizeToolWin"});
}
const TTypeInfo& AlignmentType() {
    return Enum<TAlignment>(u"TAlignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"});
}
const TTypeInfo& LeftRightType() {
    // A distinct tag type: TLeftRight is an alias of TAlignment in C++.
    struct LeftRightTag;
    // Without the tag, this would reuse Enum<TAlignment>'s static. Whichever of TAlignment or
    // TLeftRight was asked for first would then be returned for both, with its own name list.
    return Enum<LeftRightTag>(u"TLeftRight", {u"taLeftJustify", u"taRightJustify"});
}
const TTypeInfo& CheckBoxStateType() {
    return Enum<TCheckBoxState>(u"TCheckBoxState", {u"cbUnchecked", u"cbChecked", u"cbGrayed"});
}
const TTypeInfo& EditCharCaseType() {
    return Enum<TEditCharCase>(u"TEditCharCase", {u"ecNormal", u"ecUpperCase", u"ecLowerCase"});
}
const TTypeInfo& HitTestsType() {
    return SetOf<&HitTestType>(u"THitTests");
}
const TTypeInfo& LabelPositionType() {
    return Enum<TLabelPosition>(u"TLabelPosition", {u"lpAbove", u"lpBelow", u"lpLeft", u"lpRight"});
}
const TTypeInfo& ScrollStyleType() {
    return Enum<TScrollStyle>(u"TScrollStyle", {u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth"});
}
const TTypeInfo& ImeModeType() {
    return Enum<TImeMode>(u"TImeMode",
                          {u"imDisable", u"imClose", u"imOpen", u"imDontCare", u"imSAlpha", u"imAlpha",
                           u"imHira", u"imSKata", u"imKata", u"imChinese", u"imSHanguel", u"imHanguel"});
}
const TTypeInfo& ImeNameType() {
    // A string type, not an enumeration, so any text is accepted.
    static const TTypeInfo t = MakeStringType(u"TImeName");
    return t;
}
const TTypeInfo& DragModeType() {
    return Enum<TDragMode>(u"TDragMode", {u"dmManual", u"dmAutomatic"});
}
const TTypeInfo& DragKindType() {
    return Enum<TDragKind>(u"TDragKind", {u"dkDrag", u"dkDock"});
}
const TTypeInfo& StyleElementsType() {
    return SetOf<&StyleElementType>(u"TStyleElements");
}
const TTypeInfo& PositionType() {
    return Enum<TPosition>(u"TPosition", {u"poDesigned", u"poDefault", u"poDefaultPosOnly",
                                          u"poDefaultSizeOnly", u"poScreenCenter", u"poDesktopCenter",
                                          u"poMainFormCenter", u"poOwnerFormCenter"});
}
const TTypeInfo& BorderIconsType() {
    return SetOf<&BorderIconType>(u"TBorderIcons");
}

const TTypeInfo& ContextPopupEventType() {
    // Each event below gets its own Method<> static. That holds only while each event is a
    // distinct C++ type.
    return Method<TContextPopupEvent>(u"TContextPopupEvent");
}
const TTypeInfo& MouseActivateEventType() {
    return Method<TMouseActivateEvent>(u"TMouseActivateEvent");
}
const TTypeInfo& CanResizeEventType() {
    return Method<TCanResizeEvent>(u"TCanResizeEvent");
}
const TTypeInfo& ConstrainedResizeEventType() {
    return Method<TConstrainedResizeEvent>(u"TConstrainedResizeEvent");
}
const TTypeInfo& StartDragEventType() {
    return Method<TStartDragEvent>(u"TStartDragEvent");
}
const TTypeInfo& DragOverEventType() {
    return Method<TDragOverEvent>(u"TDragOverEvent");
}
const TTypeInfo& DragDropEventType() {
    return Method<TDragDropEvent>(u"TDragDropEvent");
}
const TTypeInfo& EndDragEventType() {
    // Same signature as TDragDropEvent, so a static of its own rather than Method<>'s.
    static const TTypeInfo t = MakeMethodType(u"TEndDragEvent", TEndDragEvent::Signature());
    return t;
}
const TTypeInfo& CloseEventType() {
    // Keyed by TCloseEvent, separate from TCloseQueryEvent below.
    return Method<TCloseEvent>(u"TCloseEvent");
}
const TTypeInfo& CloseQueryEventType() {
    return Method<TCloseQueryEvent>(u"TCloseQueryEvent");
}

} // namespace zrk
