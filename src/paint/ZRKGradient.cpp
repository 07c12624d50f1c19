// SPDX-License-Identifier: MIT
#include "paint/ZRKGradient.h"

#include "platform/classes/Filer.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/classes/Writer.h"
#include "platform/core/NumberFormat.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>

namespace zrk {

namespace {

// The order must follow the TZRKGradientStyle ordinals, because GetSetStr indexes this table with
// int(FStyle) and the published Style type is built from it.
const char16_t* const kStyleNames[] = {
    u"gstHorizontal", u"gstVertical",   u"gstSquare",      u"gstElliptic",        u"gstTopLeft",
    u"gstTopRight",   u"gstBottomLeft", u"gstBottomRight", u"gstTopLeftDiagonal", u"gstTopRightDiagonal"};

// The function-local static builds the enum type once, on first use, and every later call returns
// that same object.
const TTypeInfo& GradientStyleType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKGradientStyle",
                     {kStyleNames[0], kStyleNames[1], kStyleNames[2], kStyleNames[3], kStyleNames[4],
                      kStyleNames[5], kStyleNames[6], kStyleNames[7], kStyleNames[8], kStyleNames[9]});
    return t;
}
const TTypeInfo& ColorCountType() {
    // Unsigned word range 2..65535, the same bounds that SetColorCount clamps to.
    static const TTypeInfo t = MakeOrdinalType(u"TZRKColorCount", TOrdType::otUWord, 2, 65535);
    return t;
}

} // namespace

// Each default here matches the member initializer in the header: red 0xFF0000, 16 steps,
// gstVertical, black end colour, no palette and two-colour mode.
ZRK_CLASS_IMPL_PUBLISHED(TZRKGradient, TZRKObject, nullptr) {
    P.Prop<&TZRKGradient::Color, &TZRKGradient::SetColor>(u"Color", ColorType()).Default(TColor(0xFF0000));
    P.Prop<&TZRKGradient::ColorCount, &TZRKGradient::SetColorCount>(u"ColorCount", ColorCountType())
        .Default(16);
    P.Prop<&TZRKGradient::Style, &TZRKGradient::SetStyle>(u"Style", GradientStyleType())
        .Default(TZRKGradientStyle::gstVertical);
    P.Prop<&TZRKGradient::EndColor, &TZRKGradient::SetEndColor>(u"EndColor", ColorType()).Default(TColor(0));
    P.Prop<&TZRKGradient::PaletteRealize, &TZRKGradient::SetPaletteRealize>(u"PaletteRealize").Default(false);
    P.Prop<&TZRKGradient::TwoColors, &TZRKGradient::SetTwoColors>(u"TwoColors").Default(true);
}

// Builds the colour list from the initial two-colour settings, so ColorList is filled before the
// first change.
TZRKGradient::TZRKGradient(TPersistent* owner) : TZRKObject(owner) {
    InitPalette();
}

TZRKGradient::~TZRKGradient() {
    // The object owns the palette handle that InitPalette created.
    if (FPalette) DeleteObject(FPalette);
}

void TZRKGradient::SetColor(TColor v) {
    if (v == FColor) return;
    FColor = v;
    InitPalette();
    Change();
}

void TZRKGradient::SetColorCount(int v) {
    // Out-of-range counts are clamped rather than rejected: 1 becomes 2 and 70000 becomes 65535.
    // An equal value then returns without notifying.
    v = std::clamp(v, 2, 65535);
    if (v == FColorCount) return;
    FColorCount = TZRKColorCount(v);
    Change();
}

void TZRKGradient::SetStyle(TZRKGradientStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    Change();
}

void TZRKGradient::SetEndColor(TColor v) {
    if (v == FEndColor) return;
    FEndColor = v;
    Change();
}

void TZRKGradient::SetPaletteRealize(bool v) {
    if (v == FPaletteRealize) return;
    FPaletteRealize = v;
    Change();
}

void TZRKGradient::SetTwoColors(bool v) {
    if (v == FTwoColors) return;
    FTwoColors = v;
    Change();
}

// There is no equality check, so every call rebuilds the list through Change and notifies.
void TZRKGradient::SetColors(const std::vector<TColor>& colors) {
    FColors = colors;
    Change();
}

// Each rebuild first deletes the palette that the previous rebuild may have created. Two-colour
// mode makes one ramp of FColorCount steps from FColor to FEndColor. Multi-colour mode needs at
// least two key colours; with zero or one entry the list stays empty and no palette is made.
void TZRKGradient::InitPalette() {
    if (FPalette) DeleteObject(FPalette);
    FPalette = nullptr;
    FColorList.clear();
    if (FTwoColors) {
        AddColorRamp(FColor, FEndColor, FColorCount, true, &FColorList);
    } else if (FColors.size() > 1) {
        const int count = int(FColors.size());
        auto marker = [&](int i) { return FColors[size_t(i)] == clNone; };
        // The first segment divides by all entries, the later ones by the real colours only.
        AddColorRamp(FColors[0], FColors[1], marker(1) ? 2 : FColorCount / count, true, &FColorList);
        // Counts the non-clNone entries, 3 in the example. A count of zero makes the later plain
        // segments 0 steps instead of dividing by zero.
        int real = int(std::count_if(FColors.begin(), FColors.end(), [](TColor c) { return c != clNone; }));
        for (int i = 1; i <= count - 2; ++i) {
            // When the next entry is a clNone marker, i moves onto it and a 2-step ramp runs from
            // the marker to the entry after it. In the example, i = 1 jumps to 2, a 2-step ramp
            // goes from clNone to green, and the loop ends.
            if (marker(i + 1)) {
                ++i;
                if (i + 1 < count)
                    AddColorRamp(FColors[size_t(i)], FColors[size_t(i + 1)], 2, false, &FColorList);
            } else {
                AddColorRamp(FColors[size_t(i)], FColors[size_t(i + 1)], real ? FColorCount / real : 0, false,
                             &FColorList);
            }
        }
    }
    // A logical palette is made only when PaletteRealize is set and the list is not empty. It has
    // one PC_NOCOLLAPSE entry per listed colour, and 0x300 is the usual LOGPALETTE version value.
    if (FPaletteRealize && !FColorList.empty()) {
        TLogPalette lp;
        lp.palVersion = 0x300;
        for (std::uint32_t c : FColorList)
            lp.palPalEntry.push_back(
                {Byte(GetRValue(c)), Byte(GetGValue(c)), Byte(GetBValue(c)), PC_NOCOLLAPSE});
        FPalette = CreatePalette(lp);
    }
}

void TZRKGradient::Change() {
    // Rebuilds before the base notification, so listeners already see the new colour list and
    // palette.
    InitPalette();
    TZRKObject::Change();
}

void TZRKGradient::Assign(TPersistent* source) {
    auto* g = dynamic_cast<TZRKGradient*>(source);
    if (!g) {
        TZRKObject::Assign(source);
        return;
    }
    // A non-gradient source goes to the base class. For a gradient, the setters run between
    // BeginUpdate and EndUpdate(true). ColorCount is set first because each later setter rebuilds
    // with it. The key colours are copied directly, not through SetColors.
    BeginUpdate();
    SetColorCount(g->FColorCount);
    SetColor(g->FColor);
    SetStyle(g->FStyle);
    SetEndColor(g->FEndColor);
    SetPaletteRealize(g->FPaletteRealize);
    SetTwoColors(g->FTwoColors);
    FColors = g->FColors;
    EndUpdate(true);
}

String TZRKGradient::GetSetStr() const {
    // Drops the three-letter prefix of the style name. gstElliptic with 16 steps in two-colour
    // mode gives "Elliptic, Col: 16, 2 col mode".
    String s = String(kStyleNames[int(FStyle)]).substr(3);
    s += u", Col: " + IntToStr(FColorCount);
    s += FTwoColors ? u", 2 col mode" : u", mult. col mode";
    return s;
}

void TZRKGradient::DefineProperties(TFiler& filer) {
    TZRKObject::DefineProperties(filer);
    // The key colours are streamed as an extra "ColorList" integer list, written only when FColors
    // is not empty. Reading replaces the whole list and calls Change, so the derived colour list
    // is rebuilt.
    filer.DefineProperty(
        u"ColorList",
        [this](TReader& r) {
            FColors.clear();
            r.ReadListBegin();
            while (!r.EndOfList()) FColors.push_back(TColor(r.ReadInteger()));
            r.ReadListEnd();
            Change();
        },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (TColor c : FColors) w.WriteInteger(std::int32_t(c));
            w.WriteListEnd();
        },
        !FColors.empty());
}

void TZRKGradient::PaintGradient(TCanvas& canvas, const TRect& r) {
    // The palette handle is always passed, but the gfPalette flag is set only when PaletteRealize
    // is on.
    PaintGradientList(canvas, r, FStyle, 0, FPaletteRealize ? gfPalette : 0, FPalette, &FColorList);
}

void TZRKGradient::SetRealPalette(TCanvas& canvas) {
    // Does nothing unless realizing is asked for and a palette exists. Otherwise it selects the
    // palette as a foreground palette and realizes it into the canvas's DC.
    if (!FPaletteRealize || !FPalette) return;
    SelectPalette(canvas.Handle(), FPalette, false);
    RealizePalette(canvas.Handle());
}

} // namespace zrk
