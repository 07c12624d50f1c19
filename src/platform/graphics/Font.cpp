// SPDX-License-Identifier: MIT
// TFont: the published font settings (stored by height, with named character sets), with a GDI font
// made on demand.
#include "platform/graphics/Font.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/Unicode.h"

#include <cmath>

namespace zrk {

namespace {

// Character sets are written by their constant names, as form files carry them.
struct TCharsetName {
    Byte Value;
    const char16_t* Name;
};
// Each value and each name appears once, so the two lookups below are inverse linear scans of this
// one table.
constexpr TCharsetName CharsetNames[] = {
    {0, u"ANSI_CHARSET"},      {1, u"DEFAULT_CHARSET"},    {2, u"SYMBOL_CHARSET"},
    {77, u"MAC_CHARSET"},      {128, u"SHIFTJIS_CHARSET"}, {129, u"HANGEUL_CHARSET"},
    {130, u"JOHAB_CHARSET"},   {134, u"GB2312_CHARSET"},   {136, u"CHINESEBIG5_CHARSET"},
    {161, u"GREEK_CHARSET"},   {162, u"TURKISH_CHARSET"},  {163, u"VIETNAMESE_CHARSET"},
    {177, u"HEBREW_CHARSET"},  {178, u"ARABIC_CHARSET"},   {186, u"BALTIC_CHARSET"},
    {204, u"RUSSIAN_CHARSET"}, {222, u"THAI_CHARSET"},     {238, u"EASTEUROPE_CHARSET"},
    {255, u"OEM_CHARSET"},
};
// Matches a form-file identifier by SameText against the names above; on no match it returns false
// and leaves value as it was.
bool CharsetIdentToInt(StringView ident, Int64& value) {
    for (const auto& c : CharsetNames)
        if (SameText(ident, c.Name)) {
            value = c.Value;
            return true;
        }
    return false;
}
// Values missing from the table, such as 3, return false with ident unchanged.
bool CharsetIntToIdent(Int64 value, String& ident) {
    for (const auto& c : CharsetNames)
        if (c.Value == value) {
            ident = c.Name;
            return true;
        }
    return false;
}
// Built once on first call; the range 0..255 covers every Byte, and the two callbacks let streams
// write named sets by name and others as numbers.
const TTypeInfo& FontCharsetType() {
    static const TTypeInfo t =
        MakeOrdinalType(u"TFontCharset", TOrdType::otUByte, 0, 255, &CharsetIdentToInt, &CharsetIntToIdent);
    return t;
}
const TTypeInfo& FontPitchType() {
    static const TTypeInfo t = MakeEnumType(u"TFontPitch", {u"fpDefault", u"fpVariable", u"fpFixed"});
    return t;
}
// The enum e is a function-local static constructed before t, so the set type is built over an
// element type that already exists.
const TTypeInfo& FontStylesType() {
    static const TTypeInfo e =
        MakeEnumType(u"TFontStyle", {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"});
    static const TTypeInfo t = MakeSetType(u"TFontStyles", e);
    return t;
}
const TTypeInfo& FontNameType() {
    static const TTypeInfo t = MakeStringType(u"TFontName");
    return t;
}

} // namespace

// Height carries the size in streams; Size is the same value in points and is not stored.
ZRK_CLASS_IMPL_PUBLISHED(TFont, TGraphicsObject, nullptr) {
    P.Prop<&TFont::Charset, &TFont::SetCharset>(u"Charset", FontCharsetType());
    P.Prop<&TFont::Color, &TFont::SetColor>(u"Color", ColorType());
    P.Prop<&TFont::Height, &TFont::SetHeight>(u"Height");
    P.Prop<&TFont::Name, &TFont::SetName>(u"Name", FontNameType());
    // These defaults equal the field initialisers in TFont, 0 and fpDefault.
    P.Prop<&TFont::Orientation, &TFont::SetOrientation>(u"Orientation").Default(0);
    P.Prop<&TFont::Pitch, &TFont::SetPitch>(u"Pitch", FontPitchType()).Default(TFontPitch::fpDefault);
    // Size is derived from Height, so storing both would write one value twice.
    P.Prop<&TFont::Size, &TFont::SetSize>(u"Size").Stored(false);
    P.Prop<&TFont::Style, &TFont::SetStyle>(u"Style", FontStylesType());
}

// An empty name is ignored, so a font always keeps a face name; Changed runs only when Store
// returns true.
void TFont::SetName(const String& v) {
    if (!v.empty() && Store(FName, v)) Changed();
}
void TFont::SetHeight(int v) {
    if (Store(FHeight, v)) Changed();
}
// Size = -MulDiv(Height, 72, 96), rounded half away from zero like MulDiv.
int TFont::Size() const noexcept {
    // Example: Height -11 gives n = 792 and q = (792 + 48) / 96 = 8, so Size 8; Height 11 gives
    // -8.
    Int64 n = -Int64(FHeight) * 72;
    Int64 q = (std::llabs(n) + PixelsPerInch / 2) / PixelsPerInch;
    return int(n < 0 ? -q : q);
}
void TFont::SetSize(int points) {
    // Example: 8 points gives n = 768 and q = (768 + 36) / 72 = 11, so Height -11, which Size
    // turns back into 8.
    Int64 n = Int64(points) * PixelsPerInch;
    Int64 q = (std::llabs(n) + 36) / 72;
    SetHeight(-int(n < 0 ? -q : q));
}
void TFont::SetStyle(TFontStyles v) {
    if (Store(FStyle, v)) Changed();
}
void TFont::SetColor(TColor v) {
    // The colour is not part of the font handle; only listeners need to know.
    if (Store(FColor, v)) OnChange(this);
}
void TFont::SetCharset(Byte v) {
    if (Store(FCharset, v)) Changed();
}
void TFont::SetPitch(TFontPitch v) {
    if (Store(FPitch, v)) Changed();
}
void TFont::SetOrientation(int v) {
    if (Store(FOrientation, v)) Changed();
}

TLogFont TFont::LogFont() const {
    TLogFont lf;
    // Escapement and orientation both take FOrientation; colour has no place in the record, and
    // width and the precisions keep their zero defaults.
    lf.lfHeight = FHeight;
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(TFontStyle::fsItalic);
    lf.lfUnderline = FStyle.Contains(TFontStyle::fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
    lf.lfCharSet = FCharset;
    // The pitch is stored as its enum ordinal, 0, 1 or 2.
    lf.lfPitchAndFamily = Byte(FPitch);
    lf.lfFaceName = FName;
    return lf;
}

HFONT TFont::Handle() {
    // Made from LogFont on the first call and returned from FHandle on later calls.
    if (!FHandle) FHandle = CreateFontIndirect(LogFont());
    return static_cast<HFONT>(FHandle);
}

void TFont::SetHandle(HFONT font) {
    TLogFont lf;
    // A handle GetObject cannot read leaves every property unchanged.
    if (!GetObject(font, lf)) return;
    TFontStyles st;
    // Any weight from 600 up reads back as bold, so FW_BOLD survives a round trip through LogFont.
    if (lf.lfWeight >= 600) st.Include(TFontStyle::fsBold);
    if (lf.lfItalic) st.Include(TFontStyle::fsItalic);
    if (lf.lfUnderline) st.Include(TFontStyle::fsUnderline);
    if (lf.lfStrikeOut) st.Include(TFontStyle::fsStrikeOut);
    // The difference is taken before the fields are overwritten so that Changed fires at most
    // once; pitch and colour are not part of this comparison and stay as they are.
    bool diff = FName != lf.lfFaceName || FHeight != lf.lfHeight || !(FStyle == st) ||
                FCharset != lf.lfCharSet || FOrientation != lf.lfEscapement;
    // An empty face name in the record keeps the current name, as SetName does.
    FName = lf.lfFaceName.empty() ? FName : lf.lfFaceName;
    FHeight = lf.lfHeight, FStyle = st, FCharset = lf.lfCharSet, FOrientation = lf.lfEscapement;
    if (diff) Changed();
}

void TFont::Assign(TPersistent* source) {
    if (auto* f = dynamic_cast<TFont*>(source)) {
        // Assigning a font to itself returns early without firing Changed.
        if (f == this) return;
        // All seven fields are compared and copied directly instead of through the setters, so
        // listeners get at most one Changed for the whole copy; that Changed also covers a change
        // of colour.
        bool diff = FName != f->FName || FHeight != f->FHeight || !(FStyle == f->FStyle) ||
                    FColor != f->FColor || FCharset != f->FCharset || FPitch != f->FPitch ||
                    FOrientation != f->FOrientation;
        FName = f->FName, FHeight = f->FHeight, FStyle = f->FStyle, FColor = f->FColor;
        FCharset = f->FCharset, FPitch = f->FPitch, FOrientation = f->FOrientation;
        if (diff) Changed();
        return;
    }
    // Sources that are not a TFont go to the base class.
    TGraphicsObject::Assign(source);
}

} // namespace zrk
