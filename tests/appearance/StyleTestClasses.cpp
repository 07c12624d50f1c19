// SPDX-License-Identifier: MIT
#include "StyleTestClasses.h"

#include "appearance/ZRKStyleManager.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/Stream.h"

namespace zrk::test {

namespace {
// Each type info is a function-local static, built on first call and reused by every registration
// after that.
const TTypeInfo& KindType() {
    static const TTypeInfo t = MakeEnumType(u"TProbeKind", {u"pkOne", u"pkTwo", u"pkThree"});
    return t;
}
const TTypeInfo& OptionsType() {
    // TProbeOptions is a set over three names, poBold, poWide and poTall, so poWide is the second
    // element.
    static const TTypeInfo e = MakeEnumType(u"TProbeOption", {u"poBold", u"poWide", u"poTall"});
    static const TTypeInfo t = MakeSetType(u"TProbeOptions", e);
    return t;
}
const TTypeInfo& LevelType() {
    // An unsigned byte limited to 0..10, which is why style tests accept 10 and skip 11.
    static const TTypeInfo t = MakeOrdinalType(u"TProbeLevel", TOrdType::otUByte, 0, 10);
    return t;
}
const TTypeInfo& CaptionType() {
    static const TTypeInfo t = MakeStringType(u"TCaption");
    return t;
}
const TTypeInfo& WhenType() {
    static const TTypeInfo t = MakeFloatType(u"TDateTime", TFloatType::ftDouble);
    return t;
}
} // namespace

ZRK_CLASS_IMPL(TIcon, TGraphic, nullptr)

void TIcon::LoadFromStream(TStream& stream) {
    // The icon keeps every byte it is given, unparsed, so tests can measure exactly what a style
    // line stored.
    Data = stream.ReadAll();
}
void TIcon::SaveToStream(TStream& stream) {
    stream.WriteBytes(Data);
}

// The properties style lines can reach; a type passed here sets the type name a typed line must
// match, so Caption is TCaption, Level TProbeLevel and When TDateTime.
ZRK_CLASS_IMPL_PUBLISHED(TProbe, TComponent, &ComponentFactory<TProbe>) {
    P.Prop<&TProbe::Caption, &TProbe::SetCaption>(u"Caption", CaptionType());
    P.Prop<&TProbe::Color, &TProbe::SetColor>(u"Color", ColorType()).Default(clBtnFace);
    P.Prop<&TProbe::Count, &TProbe::SetCount>(u"Count").Default(0);
    P.Prop<&TProbe::Level, &TProbe::SetLevel>(u"Level", LevelType()).Default(0);
    P.Prop<&TProbe::Kind, &TProbe::SetKind>(u"Kind", KindType()).Default(TProbeKind::pkOne);
    P.Prop<&TProbe::Options, &TProbe::SetOptions>(u"Options", OptionsType()).Default(0);
    P.Prop<&TProbe::Ratio, &TProbe::SetRatio>(u"Ratio");
    P.Prop<&TProbe::When, &TProbe::SetWhen>(u"When", WhenType());
    P.Prop<&TProbe::Flag, &TProbe::SetFlag>(u"Flag").Default(false);
    P.Prop<&TProbe::Big, &TProbe::SetBig>(u"Big");
    P.Prop<&TProbe::Letter, &TProbe::SetLetter>(u"Letter");
    P.Prop<&TProbe::Note, &TProbe::SetNote>(u"Note");
    P.Prop<&TProbe::Bevel, &TProbe::SetBevel>(u"Bevel");
    P.Prop<&TProbe::Glyph, &TProbe::SetGlyph>(u"Glyph");
    P.Prop<&TProbe::Icon, &TProbe::SetIcon>(u"Icon");
    P.Prop<&TProbe::Buddy, &TProbe::SetBuddy>(u"Buddy");
}

// The probe creates its bevel, glyph and icon, owns them and deletes them in the destructor; the
// bevel also gets the probe as owner.
TProbe::TProbe(TComponent* owner)
    : TComponent(owner), FBevel(new TZRKBevel(this)), FGlyph(new TBitmap), FIcon(new TIcon) {}

TProbe::~TProbe() {
    delete FIcon;
    delete FGlyph;
    delete FBevel;
}

// Inside an update a change only sets FPending, and EndUpdate then counts at most one, so any
// number of changes in a bracket count once; a single flag means brackets do not nest.
void TProbe::Changed() {
    if (FUpdating)
        FPending = true;
    else
        ++Changes;
}

void TProbe::EndUpdate() {
    FUpdating = false;
    if (FPending) ++Changes;
    FPending = false;
}

ZRK_CLASS_IMPL_PUBLISHED(TProbeButton, TButton, &ComponentFactory<TProbeButton>) {
    // Republishes Caption with the TCaption type, unlike TButton's string Caption.
    P.Prop<&TProbeButton::Caption, &TProbeButton::SetCaption>(u"Caption", CaptionType());
}
// Adds no properties but is its own class, so ChooseStyle can find a section named after it.
ZRK_CLASS_IMPL(TProbeButtonChild, TProbeButton, &ComponentFactory<TProbeButtonChild>)

void TProbeButton::Invalidate() {
    // While held, repaints collapse into one missed flag, which EndUpdate replays as a single
    // Invalidate.
    if (FHold)
        FMissed = true;
    else
        ++Paints;
}

void TProbeButton::EndUpdate() {
    FHold = false;
    if (FMissed) Invalidate();
    FMissed = false;
}

ProbeBrackets::ProbeBrackets() {
    // Registers begin and end calls for the style manager to wrap around styling these two
    // classes; the destructor removes both, so no registration outlives the fixture.
    ZRKRegisterStyleUpdateBracket(TProbe::StaticClass(),
                                  {[](TPersistent* p) { static_cast<TProbe*>(p)->BeginUpdate(); },
                                   [](TPersistent* p) { static_cast<TProbe*>(p)->EndUpdate(); }});
    ZRKRegisterStyleUpdateBracket(TProbeButton::StaticClass(),
                                  {[](TPersistent* p) { static_cast<TProbeButton*>(p)->BeginUpdate(); },
                                   [](TPersistent* p) { static_cast<TProbeButton*>(p)->EndUpdate(); }});
}

ProbeBrackets::~ProbeBrackets() {
    ZRKUnregisterStyleUpdateBracket(TProbe::StaticClass());
    ZRKUnregisterStyleUpdateBracket(TProbeButton::StaticClass());
}

} // namespace zrk::test
