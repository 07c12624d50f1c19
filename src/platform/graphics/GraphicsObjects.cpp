// SPDX-License-Identifier: MIT
// TGraphicsObject, TPen, TBrush and TFont.
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

#include <cmath>

namespace zrk {

// Implements the setters and lazy GDI handles of pens, brushes and fonts. A setter stores its
// value through Store and calls Changed only when the value differed. Changed deletes the cached
// handle and fires OnChange, and the next Handle call creates the GDI object again from the
// current fields. Assign copies every field from an object of the same class and fires at most one
// change; any other source goes to the base Assign.
ZRK_CLASS_IMPL(TGraphicsObject, TPersistent, nullptr)
ZRK_CLASS_IMPL(TPen, TGraphicsObject, nullptr)
ZRK_CLASS_IMPL(TBrush, TGraphicsObject, nullptr)
ZRK_CLASS_IMPL(TFont, TGraphicsObject, nullptr)

TGraphicsObject::~TGraphicsObject() {
    FreeHandle();
}

void TGraphicsObject::FreeHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
}

void TGraphicsObject::Changed() {
    FreeHandle();
    OnChange(this);
}

namespace {
template <class T> bool Store(T& field, const T& v) {
    if (field == v) return false;
    field = v;
    return true;
}
} // namespace

// ---- pen -----------------------------------------------------------------------------------

void TPen::SetColor(TColor v) {
    if (Store(FColor, v)) Changed();
}
void TPen::SetWidth(int v) {
    // A negative width is ignored and the old width stays.
    if (v >= 0 && Store(FWidth, v)) Changed();
}
void TPen::SetStyle(TPenStyle v) {
    if (Store(FStyle, v)) Changed();
}
void TPen::SetMode(TPenMode v) {
    if (Store(FMode, v)) Changed();
}

int TPen::Rop2() const noexcept {
    static const int k[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                            R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                            R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                            R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    // Indexed by the enum's ordinal, so the order of TPenMode must match these sixteen codes.
    return k[int(FMode)];
}

HPEN TPen::Handle() {
    if (!FHandle) {
        // Indexed by ordinal, so TPenStyle must list its seven styles in this order.
        static const int styles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                     PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        FHandle = CreatePen(styles[int(FStyle)], FWidth, FColor);
    }
    return static_cast<HPEN>(FHandle);
}

void TPen::Assign(TPersistent* source) {
    if (auto* p = dynamic_cast<TPen*>(source)) {
        if (p == this) return;
        // The difference is taken before copying, so several changed fields fire Changed once, and
        // equal pens fire nothing.
        bool diff = FColor != p->FColor || FWidth != p->FWidth || FStyle != p->FStyle || FMode != p->FMode;
        FColor = p->FColor, FWidth = p->FWidth, FStyle = p->FStyle, FMode = p->FMode;
        if (diff) Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

// ---- brush ---------------------------------------------------------------------------------

TBrush::~TBrush() = default;

void TBrush::SetColor(TColor v) {
    bool changed = Store(FColor, v);
    // Giving a clear brush a colour switches it to solid, and that counts as a change even when
    // the colour was already the same.
    if (FStyle == TBrushStyle::bsClear) FStyle = TBrushStyle::bsSolid, changed = true;
    if (changed) Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
    if (Store(FStyle, v)) Changed();
}
void TBrush::SetBitmap(TBitmap* v) {
    if (Store(FBitmap, v)) Changed();
}

HBRUSH TBrush::Handle() {
    if (!FHandle) {
        // A non-empty bitmap wins over style and colour; an empty bitmap falls back to the style.
        if (FBitmap && !FBitmap->Empty())
            FHandle = CreatePatternBrush(FBitmap->Handle());
        else if (FStyle == TBrushStyle::bsSolid)
            FHandle = CreateSolidBrush(FColor);
        else if (FStyle == TBrushStyle::bsClear)
            FHandle = CreateBrushIndirect({BS_NULL, 0, 0});
        else
            FHandle = CreateHatchBrush(int(FStyle) - int(TBrushStyle::bsHorizontal), FColor);
    }
    return static_cast<HBRUSH>(FHandle);
}

void TBrush::Assign(TPersistent* source) {
    if (auto* b = dynamic_cast<TBrush*>(source)) {
        if (b == this) return;
        bool diff = FColor != b->FColor || FStyle != b->FStyle || FBitmap != b->FBitmap;
        FColor = b->FColor, FStyle = b->FStyle, FBitmap = b->FBitmap;
        if (diff) Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

// ---- font ----------------------------------------------------------------------------------

void TFont::SetName(const String& v) {
    // An empty name is ignored and the current face stays.
    if (!v.empty() && Store(FName, v)) Changed();
}
void TFont::SetHeight(int v) {
    if (Store(FHeight, v)) Changed();
}
// Size = -MulDiv(Height, 72, 96), rounded half away from zero like MulDiv.
int TFont::Size() const noexcept {
    // Worked example with PixelsPerInch 96: a height of -16 gives n = 1152 and q = (1152 + 48) /
    // 96 = 12, so 12 points; a height of 16 gives -12.
    Int64 n = -Int64(FHeight) * 72;
    Int64 q = (std::llabs(n) + PixelsPerInch / 2) / PixelsPerInch;
    return int(n < 0 ? -q : q);
}
void TFont::SetSize(int points) {
    // Inverse of Size: 12 points at 96 gives n = 1152 and q = (1152 + 36) / 72 = 16, so the height
    // becomes -16, which Size turns back into 12.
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
    lf.lfHeight = FHeight;
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    // Bold maps to FW_BOLD and everything else to FW_NORMAL; escapement and orientation both take
    // FOrientation.
    lf.lfWeight = FStyle.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(TFontStyle::fsItalic);
    lf.lfUnderline = FStyle.Contains(TFontStyle::fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfPitchAndFamily = Byte(FPitch);
    lf.lfFaceName = FName;
    return lf;
}

HFONT TFont::Handle() {
    if (!FHandle) FHandle = CreateFontIndirect(LogFont());
    return static_cast<HFONT>(FHandle);
}

void TFont::SetHandle(HFONT font) {
    TLogFont lf;
    // If the handle cannot be read, the font keeps all its values and fires nothing.
    if (!GetObject(font, lf)) return;
    TFontStyles st;
    // A weight of 600 or more counts as bold, so a semibold handle comes back from LogFont as
    // FW_BOLD.
    if (lf.lfWeight >= 600) st.Include(TFontStyle::fsBold);
    if (lf.lfItalic) st.Include(TFontStyle::fsItalic);
    if (lf.lfUnderline) st.Include(TFontStyle::fsUnderline);
    if (lf.lfStrikeOut) st.Include(TFontStyle::fsStrikeOut);
    // Pitch and colour are not taken from the handle and keep their current values.
    bool diff = FName != lf.lfFaceName || FHeight != lf.lfHeight || !(FStyle == st) ||
                FCharset != lf.lfCharSet || FOrientation != lf.lfEscapement;
    FName = lf.lfFaceName.empty() ? FName : lf.lfFaceName;
    // The given handle is only read and never kept; the font's own handle is replaced only when
    // Changed frees it.
    FHeight = lf.lfHeight, FStyle = st, FCharset = lf.lfCharSet, FOrientation = lf.lfEscapement;
    if (diff) Changed();
}

void TFont::Assign(TPersistent* source) {
    if (auto* f = dynamic_cast<TFont*>(source)) {
        if (f == this) return;
        // Unlike pens and brushes, colour is part of this test, so an Assign that changes only the
        // colour still frees the handle through Changed, whereas SetColor only fires OnChange.
        bool diff = FName != f->FName || FHeight != f->FHeight || !(FStyle == f->FStyle) ||
                    FColor != f->FColor || FCharset != f->FCharset || FPitch != f->FPitch ||
                    FOrientation != f->FOrientation;
        FName = f->FName, FHeight = f->FHeight, FStyle = f->FStyle, FColor = f->FColor;
        FCharset = f->FCharset, FPitch = f->FPitch, FOrientation = f->FOrientation;
        if (diff) Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

} // namespace zrk
