// SPDX-License-Identifier: MIT
#include "paint/ZRKCaptions.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/NumberFormat.h"

#include <algorithm>

namespace zrk {

namespace {

const TTypeInfo& ThreeDStyleType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKThreeDStyle", {u"tdNone", u"tdSunken", u"tdRaised", u"tdSunkenShadow",
                                          u"tdRaisedShadow", u"tdPColorSunken", u"tdPColorRaised",
                                          u"tdShadow", u"tdOutline", u"tdExtrude", u"tdExtrudeEnh"});
    return t;
}
const TTypeInfo& ThreeDOrientationType() {
    static const TTypeInfo t = MakeEnumType(u"TZRKThreeDOrientation",
                                            {u"toBottomLeft", u"toBottomRight", u"toTopLeft", u"toTopRight"});
    return t;
}
const TTypeInfo& DisabledStyleType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKDisabledStyle", {u"dsAuto", u"dsStandard", u"ds3d", u"dsNone"});
    return t;
}
const TTypeInfo& DepthType() {
    static const TTypeInfo t = MakeOrdinalType(u"Byte", TOrdType::otUByte, 0, 255);
    return t;
}
const TTypeInfo& AngleType() {
    static const TTypeInfo t = MakeOrdinalType(u"TZRKAngle", TOrdType::otUWord, 0, 360);
    return t;
}
const TTypeInfo& PosType() {
    static const TTypeInfo t = MakeOrdinalType(u"Word", TOrdType::otUWord, 0, 65535);
    return t;
}

} // namespace

// LightDepth and ShadowDepth share one getter and setter pair, told apart by Index 0 and 1, and
// LightColor and ShadowColor do the same. Each Default equals the field initialiser in the class,
// so the published defaults describe a freshly constructed caption.
ZRK_CLASS_IMPL_PUBLISHED(TZRK3DCaption, TZRKObject, nullptr) {
    P.Prop<&TZRK3DCaption::DisabledStyle, &TZRK3DCaption::SetDisabledStyle>(u"DisabledStyle",
                                                                            DisabledStyleType())
        .Default(TZRKDisabledStyle::dsAuto);
    P.Prop<&TZRK3DCaption::GetDepth, &TZRK3DCaption::SetDepth>(u"LightDepth", DepthType())
        .Index(0)
        .Default(1);
    P.Prop<&TZRK3DCaption::GetDepth, &TZRK3DCaption::SetDepth>(u"ShadowDepth", DepthType())
        .Index(1)
        .Default(1);
    P.Prop<&TZRK3DCaption::GetColor, &TZRK3DCaption::SetColor>(u"LightColor", ColorType())
        .Index(0)
        .Default(clBtnHighlight);
    P.Prop<&TZRK3DCaption::GetColor, &TZRK3DCaption::SetColor>(u"ShadowColor", ColorType())
        .Index(1)
        .Default(clBtnShadow);
    P.Prop<&TZRK3DCaption::Orientation, &TZRK3DCaption::SetOrientation>(u"Orientation",
                                                                        ThreeDOrientationType())
        .Default(TZRKThreeDOrientation::toTopLeft);
    P.Prop<&TZRK3DCaption::Style, &TZRK3DCaption::SetStyle>(u"Style", ThreeDStyleType())
        .Default(TZRKThreeDStyle::tdNone);
    P.Prop<&TZRK3DCaption::Tracing, &TZRK3DCaption::SetTracing>(u"Tracing", IntegerType()).Default(0);
}

TZRK3DCaption::TZRK3DCaption(TPersistent* owner) : TZRKObject(owner) {}

// Like the other setters here, it returns early on an unchanged value, so Change fires only when a
// setting really differs.
void TZRK3DCaption::SetDisabledStyle(TZRKDisabledStyle v) {
    if (v == FDisabledStyle) return;
    FDisabledStyle = v;
    Change();
}

// The value is clamped before it is compared. SetDepth(0, 300) stores 255, and a second call with
// 300 then finds 255 already stored and does not notify. Any index other than 0 selects the shadow
// depth.
void TZRK3DCaption::SetDepth(int index, int v) {
    v = std::clamp(v, 0, 255);
    Byte& f = index == 0 ? FLightDepth : FShadowDepth;
    if (v == f) return;
    f = Byte(v);
    Change();
}

// Index 0 is the light colour and any other index the shadow colour. Colours are compared as
// passed, without resolving system colours to RGB.
void TZRK3DCaption::SetColor(int index, TColor v) {
    TColor& f = index == 0 ? FLightColor : FShadowColor;
    if (v == f) return;
    f = v;
    Change();
}

void TZRK3DCaption::SetStyle(TZRKThreeDStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    Change();
}

void TZRK3DCaption::SetOrientation(TZRKThreeDOrientation v) {
    if (v == FOrientation) return;
    FOrientation = v;
    Change();
}

// Tracing is neither clamped nor range-checked, so any int, negative included, is stored.
void TZRK3DCaption::SetTracing(int v) {
    if (v == FTracing) return;
    FTracing = v;
    Change();
}

// Self-assignment returns before any notification. A source that is a TZRK3DCaption, a
// TZRKFxCaption included, has its fields copied directly, bypassing the setters and their
// clamping, and then raises a single Change. Any other source goes to TZRKObject::Assign.
void TZRK3DCaption::Assign(TPersistent* source) {
    if (source == this) return;
    if (auto* c = dynamic_cast<TZRK3DCaption*>(source)) {
        FDisabledStyle = c->FDisabledStyle;
        FLightDepth = c->FLightDepth;
        FShadowDepth = c->FShadowDepth;
        FLightColor = c->FLightColor;
        FShadowColor = c->FShadowColor;
        FStyle = c->FStyle;
        // A copy that kept its own extrusion direction would not look like the source.
        FOrientation = c->FOrientation;
        FTracing = c->FTracing;
        Change();
        return;
    }
    TZRKObject::Assign(source);
}

String TZRK3DCaption::GetSetStr() const {
    static const char16_t* const names[] = {
        u"None",         u"Sunken", u"Raised",  u"SunkenShadow", u"RaisedShadow", u"PColorSunken",
        u"PColorRaised", u"Shadow", u"Outline", u"Extrude",      u"ExtrudeEnh"};
    // FStyle indexes names, which lists the styles in the enumerator order of TZRKThreeDStyle
    // without the td prefix. For example, tdRaised (2) gives "{Raised}".
    return String(u"{") + names[int(FStyle)] + u"}";
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKFxCaption, TZRK3DCaption, nullptr) {
    // Angle, PosX and PosY default to 0, the same values as their field initialisers.
    P.Prop<&TZRKFxCaption::Angle, &TZRKFxCaption::SetAngle>(u"Angle", AngleType()).Default(0);
    P.Prop<&TZRKFxCaption::PosX, &TZRKFxCaption::SetPosX>(u"PosX", PosType()).Default(0);
    P.Prop<&TZRKFxCaption::PosY, &TZRKFxCaption::SetPosY>(u"PosY", PosType()).Default(0);
}

// The effect caption has no owner, so nullptr is passed to the 3D caption.
TZRKFxCaption::TZRKFxCaption() : TZRK3DCaption(nullptr) {}

// The comparison uses the raw v, and only the stored value is normalised. The double modulo is
// needed because % keeps the sign of a negative dividend: -90 gives ((-90 % 360) + 360) % 360 =
// 270, and 720 gives 0.
void TZRKFxCaption::SetAngle(int v) {
    if (v == FAngle) return;
    FAngle = TZRKAngle(((v % 360) + 360) % 360);
    Change();
}

// A negative offset stored in 16 bits became a huge one that put the text outside every
// rectangle; offsets are kept within their range instead.
void TZRKFxCaption::SetPosX(int v) {
    // Clamped before the comparison, so SetPosX(-5) stores 0 and SetPosX(70000) stores 65535.
    v = std::clamp(v, 0, 65535);
    if (v == FPosX) return;
    FPosX = Word(v);
    Change();
}

void TZRKFxCaption::SetPosY(int v) {
    v = std::clamp(v, 0, 65535);
    if (v == FPosY) return;
    FPosY = Word(v);
    Change();
}

// Both setters run between BeginUpdate and EndUpdate(false), so each of their Change calls falls
// inside the one update bracket.
void TZRKFxCaption::SetPosXY(int x, int y) {
    BeginUpdate();
    SetPosX(x);
    SetPosY(y);
    EndUpdate(false);
}

// The three effect fields are copied silently first. The base Assign then copies the 3D settings
// and raises the one Change. Any other source skips this copy and is handled entirely by
// TZRK3DCaption::Assign.
void TZRKFxCaption::Assign(TPersistent* source) {
    if (source == this) return;
    if (auto* c = dynamic_cast<TZRKFxCaption*>(source)) {
        FPosX = c->FPosX;
        FPosY = c->FPosY;
        FAngle = c->FAngle;
    }
    TZRK3DCaption::Assign(source);
}

String TZRKFxCaption::GetSetStr() const {
    // An unturned caption shows its style name. A turned one shows only the angle, so 90 gives "{
    // rot: 90°}" and the style does not appear.
    if (FAngle == 0) return TZRK3DCaption::GetSetStr();
    return String(u"{ rot: ") + IntToStr(FAngle) + u"\u00B0}";
}

} // namespace zrk
