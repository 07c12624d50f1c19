// SPDX-License-Identifier: MIT
// TPen: the line settings of a canvas, with a GDI pen made on demand.
#include "platform/graphics/Pen.h"

namespace zrk {

ZRK_CLASS_IMPL(TPen, TGraphicsObject, nullptr)

void TPen::SetColor(TColor v) {
    // Changed runs only when Store returns true. The same pattern holds for all four setters.
    if (Store(FColor, v)) Changed();
}
void TPen::SetWidth(int v) {
    // Negative widths are ignored without a notice, so FWidth never goes below 0. Zero is
    // accepted.
    if (v >= 0 && Store(FWidth, v)) Changed();
}
void TPen::SetStyle(TPenStyle v) {
    if (Store(FStyle, v)) Changed();
}
void TPen::SetMode(TPenMode v) {
    if (Store(FMode, v)) Changed();
}

// Indexed by the numeric value of FMode. The table lists the R2_ codes in TPenMode's declaration
// order, one to one, so pmCopy gives R2_COPYPEN.
int TPen::Rop2() const noexcept {
    static const int k[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                            R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                            R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                            R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    return k[int(FMode)];
}

// The GDI pen is created on the first call, from the style, width and colour current at that
// moment. Later calls return the stored handle.
HPEN TPen::Handle() {
    if (!FHandle) {
        // Entries follow TPenStyle's order. psClear maps to PS_NULL.
        static const int styles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                     PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        FHandle = CreatePen(styles[int(FStyle)], FWidth, FColor);
    }
    return static_cast<HPEN>(FHandle);
}

// Self-assignment returns at once. All four fields are copied together, and one Changed is sent
// only if any of them differed. Sources that are not pens go to the base Assign.
void TPen::Assign(TPersistent* source) {
    if (auto* p = dynamic_cast<TPen*>(source)) {
        if (p == this) return;
        bool diff = FColor != p->FColor || FWidth != p->FWidth || FStyle != p->FStyle || FMode != p->FMode;
        FColor = p->FColor, FWidth = p->FWidth, FStyle = p->FStyle, FMode = p->FMode;
        if (diff) Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

} // namespace zrk
