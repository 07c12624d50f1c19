// SPDX-License-Identifier: MIT
#include "edits/ZRKCaret.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Caret.h"
#include "platform/controls/WinControl.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"

namespace zrk {

// The names follow the declaration order of TZRKCaretStyle, csDefault first and csUnderBlock last.
const TTypeInfo& ZRKCaretStyleType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKCaretStyles", {u"csDefault", u"csBlock", u"csUnder", u"csOver", u"csBitmap", u"csUnderBlock"});
    return t;
}

const TTypeInfo& ZRKCaretBitmapType() {
    static const TTypeInfo t = MakeEnumType(u"TZRKCaretBitmap", {u"cbBmpSize", u"cbTile", u"cbStretch"});
    return t;
}

// The defaults given here match the member initializers in the header. BlinkRate has none because
// its starting value is whatever process blink time the constructor reads.
ZRK_CLASS_IMPL_PUBLISHED(TZRKCaret, TZRKObject, nullptr) {
    using S = TZRKCaret;
    P.Prop<&S::BlinkRate, &S::SetBlinkRate>(u"BlinkRate").NoDefault();
    P.Prop<&S::Style, &S::SetStyle>(u"Style", ZRKCaretStyleType()).Default(TZRKCaretStyle::csDefault);
    P.Prop<&S::Width, &S::SetWidth>(u"Width").Default(2);
    P.Prop<&S::Height, &S::SetHeight>(u"Height").Default(10);
    P.Prop<&S::ImageIndex, &S::SetImageIndex>(u"ImageIndex").Default(0);
    P.Prop<&S::ListIndex, &S::SetListIndex>(u"ListIndex").Default(0);
    P.Prop<&S::CaretBmpMode, &S::SetCaretBmpMode>(u"CaretBmpMode", ZRKCaretBitmapType())
        .Default(TZRKCaretBitmap::cbBmpSize);
    P.Prop<&S::Bitmap, &S::SetBitmap>(u"Bitmap");
    P.Prop<&S::CanEnable, &S::SetCanEnable>(u"CanEnable").Default(true);
}

// Both rates start as the process blink time seen now. FOldBlinkRate is what DestroyCaret, Disable
// and the destructor give back to the process.
TZRKCaret::TZRKCaret(TWinControl* owner)
    : TZRKObject(owner), FBitmap(std::make_unique<TBitmap>()), FOwner(owner) {
    FBlinkRate = FOldBlinkRate = Word(GetCaretBlinkTime());
}

TZRKCaret::~TZRKCaret() {
    // Destroys the platform caret only if this owner's window holds it; the blink time below is
    // restored either way.
    DestroyCaret();
    SetCaretBlinkTime(FOldBlinkRate);
}

void TZRKCaret::SetBlinkRate(Word v) {
    if (v == FBlinkRate) return;
    FBlinkRate = v;
    // While disabled, only the field changes; Enable and BuildCaret apply FBlinkRate to the
    // process later.
    if (FEnabled) SetCaretBlinkTime(v);
    Change();
}

void TZRKCaret::SetStyle(TZRKCaretStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    // Without a created caret, only the setting changes; the next Enable builds the caret with the
    // new shape.
    if (FCreated) BuildCaret();
    Change();
}

void TZRKCaret::SetWidth(Word v) {
    if (v == FWidth) return;
    FWidth = v;
    if (FCreated) BuildCaret();
    Change();
}

void TZRKCaret::SetHeight(Word v) {
    if (v == FHeight) return;
    FHeight = v;
    if (FCreated) BuildCaret();
    Change();
}

void TZRKCaret::SetCaretBmpMode(TZRKCaretBitmap v) {
    if (v == FCaretBmp) return;
    FCaretBmp = v;
    if (FCreated) BuildCaret();
    Change();
}

void TZRKCaret::SetBitmap(TBitmap* v) {
    // A given bitmap is copied into the caret's own bitmap. A null one leaves an empty bitmap, so
    // csBitmap falls back to the line caret.
    if (v)
        FBitmap->Assign(v);
    else
        FBitmap = std::make_unique<TBitmap>();
    if (FCreated) BuildCaret();
    Change();
}

void TZRKCaret::SetImageList(TCustomImageList* v) {
    if (v == FImageList) return;
    FImageList = v;
    GetIMLChange(nullptr);
}

void TZRKCaret::SetImageIndex(int v) {
    if (v == FImageIndex) return;
    FImageIndex = Word(v);
    GetIMLChange(nullptr);
}

void TZRKCaret::SetListIndex(int v) {
    if (v == FListIndex) return;
    FListIndex = Word(v);
    GetIMLChange(nullptr);
}

void TZRKCaret::GetIMLChange(TObject*) {
    // With no list, or an index at or past the list's count, Bitmap keeps its previous picture and
    // nothing is rebuilt.
    if (!FImageList || FImageIndex >= FImageList->Count()) return;
    FImageList->GetBitmap(FImageIndex, FBitmap.get());
    if (FCreated) BuildCaret();
    Change();
}

void TZRKCaret::BuildCaret() {
    if (!FOwner->HandleAllocated()) return;
    HWND wnd = FOwner->Handle();
    // Records whether the caret was visible on this window before the rebuild, so it is shown
    // again once the new caret exists.
    bool shown = FCreated && CaretState().Owner == wnd && CaretState().HideLevel == 0;
    HBITMAP bmp = nullptr;
    // The csDefault line caret is 1 pixel wide and FFontHeight tall.
    int w = 1, h = FFontHeight;
    switch (FStyle) {
    case TZRKCaretStyle::csDefault:
        break;
    case TZRKCaretStyle::csBlock:
    case TZRKCaretStyle::csUnderBlock:
        w = FWidth, h = FHeight;
        break;
    case TZRKCaretStyle::csUnder:
    case TZRKCaretStyle::csOver:
        w = FWidth, h = 1;
        break;
    case TZRKCaretStyle::csBitmap:
        if (FBitmap->Empty()) break; // nothing to show: the line caret stands in
        if (FCaretBmp == TZRKCaretBitmap::cbBmpSize) {
            bmp = FBitmap->Handle();
            break;
        }
        ::zrk::DestroyCaret();
        FHBmp = std::make_unique<TBitmap>(FWidth, FHeight);
        if (FCaretBmp == TZRKCaretBitmap::cbStretch) {
            FHBmp->Canvas()->StretchDraw(Rect(0, 0, FWidth, FHeight), FBitmap.get());
        } else {
            // Tiles from the top-left corner; copies that overrun are clipped. Example: a 3x4
            // bitmap in an 8x10 caret is drawn at x 0, 3, 6 and y 0, 4, 8, nine copies in all.
            for (int y = 0; y < FHeight; y += FBitmap->Height())
                for (int x = 0; x < FWidth; x += FBitmap->Width()) FHBmp->Canvas()->Draw(x, y, FBitmap.get());
        }
        bmp = FHBmp->Handle();
        break;
    }
    // FCreated follows the platform's result. The rate and position are applied on every build,
    // because the new caret starts with neither.
    FCreated = ::zrk::CreateCaret(wnd, bmp, w, h);
    SetCaretBlinkTime(FBlinkRate);
    ApplyPos();
    if (FCreated && shown) ShowCaret(wnd);
}

void TZRKCaret::DestroyCaret() {
    // Another window's caret is left alone, but the flags are cleared in every case.
    if (FCreated && FOwner->HandleAllocated() && CaretState().Owner == FOwner->Handle()) {
        SetCaretBlinkTime(FOldBlinkRate);
        ::zrk::DestroyCaret();
    }
    FCreated = false;
    FEnabled = false;
}

void TZRKCaret::Enable() {
    // Does nothing at design time or when CanEnable is false.
    if (FOwner->HasState(TComponentStateFlag::csDesigning) || !FCanEnable) return;
    FEnabled = true;
    // Rebuilds when there is no caret, or when the process caret now belongs to another window.
    if (!FCreated || CaretState().Owner != FOwner->Handle()) BuildCaret();
    SetCaretBlinkTime(FBlinkRate);
    if (FCreated) ShowCaret(FOwner->Handle());
}

void TZRKCaret::Disable() {
    FEnabled = false;
    // Hides the caret only if this window owns it; the process blink time is restored in every
    // case.
    if (FCreated && FOwner->HandleAllocated() && CaretState().Owner == FOwner->Handle())
        HideCaret(FOwner->Handle());
    SetCaretBlinkTime(FOldBlinkRate);
}

void TZRKCaret::SetCaretPos(int x, int y) {
    FPos = {x, y};
    // The position is always stored. While the owner lacks the focus, it reaches the platform at
    // the next BuildCaret through ApplyPos.
    if (FOwner->Focused()) ApplyPos();
}

// The bars and the under-block sit on the bottom of the character cell.
void TZRKCaret::ApplyPos() {
    if (!FCreated) return;
    int y = FPos.Y;
    // Positions with both coordinates at or below -100 pass through without the bottom offset.
    if (FPos.X > -100 || FPos.Y > -100) {
        // Example: with FFontHeight 16 and a cell top at y 20, the 1-pixel bar goes to y 35. A
        // 6-pixel under-block goes to y 30, so it spans rows 30 to 35.
        if (FStyle == TZRKCaretStyle::csUnder) y += FFontHeight - 1;
        if (FStyle == TZRKCaretStyle::csUnderBlock) y += FFontHeight - FHeight;
    }
    ::zrk::SetCaretPos(FPos.X, y);
}

void TZRKCaret::Assign(TPersistent* source) {
    auto* c = dynamic_cast<TZRKCaret*>(source);
    if (!c) return TZRKObject::Assign(source);
    // The four setters run between BeginUpdate and EndUpdate, so their Change calls fall inside
    // one update.
    BeginUpdate();
    SetBlinkRate(c->FBlinkRate);
    SetWidth(c->FWidth);
    SetHeight(c->FHeight);
    SetStyle(c->FStyle);
    EndUpdate(true);
}

} // namespace zrk
