// SPDX-License-Identifier: MIT
#include "bases/ZRKPanel.h"

#include "paint/ZRKBevel.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKFillObject.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlTypes.h"
#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "themes/ZRKThemeServices.h"

namespace zrk {

using Flag = TControlStyleFlag;
using State = TComponentStateFlag;

ZRK_CLASS_IMPL(TZRKCustomPanel, TZRKCustomControl, nullptr)
ZRK_CLASS_IMPL(TZRKCustomBevelPanel, TZRKCustomPanel, nullptr)
ZRK_CLASS_IMPL(TZRKCustomParentPanel, TZRKCustomBevelPanel, nullptr)
ZRK_CLASS_IMPL(TZRKCustomPanelFill, TZRKCustomParentPanel, nullptr)

namespace {
// True while loading, reading or destroying, when repaint and background work is skipped.
bool Quiet(const TComponent* c) {
    return c->HasState(State::csLoading) || c->HasState(State::csReading) || c->HasState(State::csDestroying);
}

// The control's client origin in its parent's client coordinates.
TPoint ClientOffset(const TControl* c) {
    // Example: a windowed child at (10,20) whose client area starts at (2,2) inside its window
    // gives (12,22); a windowless control gives its Left and Top unchanged.
    TPoint at{c->Left(), c->Top()};
    if (auto* w = dynamic_cast<const TWinControl*>(c)) {
        TRect ci = w->ClientInWindow();
        at.X += ci.Left;
        at.Y += ci.Top;
    }
    return at;
}

void CopyFrom(TCanvas& canvas, const TRect& dest, TBitmap* from, TPoint at) {
    BitBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), from->Canvas()->Handle(), at.X,
           at.Y, SRCCOPY);
}
} // namespace

// ---- TZRKCustomPanel -------------------------------------------------------------------------

TZRKCustomPanel::TZRKCustomPanel(TComponent* owner) : TZRKCustomControl(owner) {
    // The panel accepts child controls at design time.
    FControlStyle.Include(Flag::csAcceptsControls).Include(Flag::csReplicatable);
}

TBitmap* TZRKCustomPanel::BackBitmap() {
    TBitmap* bmp = TZRKCustomControl::BackBitmap();
    // When the effect is enabled, the inherited bitmap's pixel format is switched to 24 bits in
    // place, so the effect can work on it.
    if (bmp && EffectiveBackFX()->Enabled()) bmp->SetPixelFormat(TPixelFormat::pf24bit);
    return bmp;
}

bool TZRKCustomPanel::BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned) {
    if (HasState(State::csLoading) || HasState(State::csDestroying)) return false;
    TBitmap* back = BackBitmap();
    if (!back) return false;
    // The control's area in the background bitmap; `from` is relative to it.
    TPoint origin = BackMapPoint({0, 0});
    // area is the panel's client rectangle inside the background bitmap. Example: origin (50,40),
    // dest starting at (5,5) and src (0,0) copy from (55,45). The flags are unused.
    TRect area = Bounds(origin.X, origin.Y, ClientWidth(), ClientHeight());
    TPoint from{dest.Left + src.X, dest.Top + src.Y};
    TZRKBitmapEffectObject* fx = EffectiveBackFX();
    // When the effect is off, or is handed on to children, the background is copied raw.
    if (!fx->Enabled() || FwdBackFX()) {
        CopyFrom(canvas, dest, back, {area.Left + from.X, area.Top + from.Y});
        return true;
    }
    // A valid effect buffer holds only the panel's area, so `from` is used without the area
    // offset.
    if (fx->BufferValid() && fx->BufferBitmap()) {
        CopyFrom(canvas, dest, fx->BufferBitmap(), from);
        return true;
    }
    TBitmap work;
    work.SetPixelFormat(TPixelFormat::pf24bit);
    // Without a buffer, the area is cut from the background into a temporary bitmap two pixels
    // wider and taller, the effect is drawn there, and the result is copied. Nothing is cached
    // here.
    work.SetSize(area.Width() + 2, area.Height() + 2);
    fx->DrawCutRect2(back, area, &work, Rect(0, 0, work.Width(), work.Height()));
    CopyFrom(canvas, dest, &work, from);
    return true;
}

// The move is handled first so BackUpdate sees the new position.
void TZRKCustomPanel::WndProc(TMessage& m) {
    TZRKCustomControl::WndProc(m);
    // Whatever lies under the panel moved with it: its transparent children copy anew.
    if (m.Msg == WM_MOVE && UsesBackBitmap()) BackUpdate();
}

// ---- TZRKCustomBevelPanel --------------------------------------------------------------------

TZRKCustomBevelPanel::TZRKCustomBevelPanel(TComponent* owner) : TZRKCustomPanel(owner) {
    CreateBevel();
    // Windows mode is allowed for this bevel, which lets CM_ZRKBEVELCHANGED recreate the window.
    FBevel->SetSupportWindowsMode(true);
    FBevel->SetOnChange(
        TNotifyEvent(static_cast<TZRKBaseCustomControl*>(this), &TZRKBaseCustomControl::SettingsChanged));
}

TZRKCustomBevelPanel::~TZRKCustomBevelPanel() {
    FBevel->SetOnChange(nullptr);
}

void TZRKCustomBevelPanel::CreateBevel() {
    FBevel = std::make_unique<TZRKBevel>(this);
}

void TZRKCustomBevelPanel::SetBevel(TZRKBevel* v) {
    if (v) FBevel->Assign(v);
}

// A face controller's bevel, when it gives one, replaces the panel's own.
TZRKBevel* TZRKCustomBevelPanel::PanelBevel() {
    TZRKBevel* b = EffectiveBevel();
    return b ? b : FBevel.get();
}

void TZRKCustomBevelPanel::SettingsChanged(TObject* sender) {
    if (Quiet(this)) return;
    // Other senders go to the base as nullptr. A bevel change recreates the window only when the
    // mode is changing, a handle exists and NoHandleUpdate is off; otherwise it only invalidates.
    if (sender != FBevel.get()) return TZRKCustomPanel::SettingsChanged(nullptr);
    // A mode change may add or drop the window's own border, which only a new window shows.
    if (FNoHandleUpdate || !FBevel->ModeChanging() || !HandleAllocated())
        Invalidate();
    else
        RecreateWnd();
}

void TZRKCustomBevelPanel::AlignControls(TControl* control, TRect& rect) {
    // Children are aligned inside the bevel's inner rectangle, so they never cover the bevel.
    rect = FBevel->ClientRect(rect);
    TZRKCustomPanel::AlignControls(control, rect);
}

void TZRKCustomBevelPanel::CreateParams(TCreateParams& p) {
    TZRKCustomPanel::CreateParams(p);
    // Window border styles apply only in bmWindows mode: Ctl3D gives a client edge, otherwise a
    // plain border. A themed panel drops both, so neither border shows.
    if (PanelBevel()->Mode() != TZRKBevelMode::bmWindows) return;
    if (Ctl3D())
        p.ExStyle |= WS_EX_CLIENTEDGE;
    else
        p.Style |= WS_BORDER;
    if (IsThemed()) {
        p.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
        p.Style &= ~DWORD(WS_BORDER);
    }
}

void TZRKCustomBevelPanel::ThemeChanged() {
    if (HasState(State::csLoading) || HasState(State::csReading)) return;
    // Each child gets WM_THEMECHANGED first. The window is then recreated because CreateParams
    // picks its border style from IsThemed.
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(WM_THEMECHANGED);
    UpdateOpaque();
    if (HandleAllocated())
        RecreateWnd();
    else
        Invalidate();
}

void TZRKCustomBevelPanel::GetGripArea(TRect& r) {
    // The grip square sits in the bottom-right corner inside the bevel, sized by the system
    // scrollbar metrics.
    r = FBevel->ClientRect(ClientRect());
    r.Left = r.Right - GetSystemMetrics(SM_CXHSCROLL);
    r.Top = r.Bottom - GetSystemMetrics(SM_CYVSCROLL);
}

bool TZRKCustomBevelPanel::GetEmpty() {
    TZRKBevel* b = PanelBevel();
    // A bmWindows bevel counts as content even with no extent.
    return b->BevelExtend() == 0 && b->Mode() != TZRKBevelMode::bmWindows;
}

void TZRKCustomBevelPanel::DrawDesignPlaceholder() {
    TCanvas& c = Canvas();
    c.Pen().SetStyle(TPenStyle::psDash);
    c.Pen().SetColor(clBlack);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(ClientRect());
}

void TZRKCustomBevelPanel::DrawGrip() {
    if (!SizeGrip()) return;
    TRect g;
    GetGripArea(g);
    if (IsThemed())
        ThemeServicesInstance().DrawElement(EffectiveThemeMode(), Canvas().Handle(), TThemedStatus::tsGripper,
                                            g);
    else
        DrawFrameControl(Canvas().Handle(), g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

// A flat panel shows its bevel while hot or focused, a repaint included.
void TZRKCustomBevelPanel::Paint() {
    // The background is painted first, then the bevel, with the grip last so it lies on top. An
    // empty panel at design time without a grip shows only the dashed placeholder.
    PaintBackground();
    bool designing = HasState(State::csDesigning);
    if (designing && GetEmpty() && !SizeGrip()) return DrawDesignPlaceholder();
    if (Focused() || !Flat() || designing || EffectiveBevel())
        PanelBevel()->PaintBevel(Canvas(), ClientRect(), Transparent());
    else
        PaintFlatBevel(Canvas(), MouseAbove());
    DrawGrip();
}

void TZRKCustomBevelPanel::PaintFlatBevel(TCanvas& c, bool hot) {
    // Hot paints the full bevel with a transparent fill. Cold and themed paints nothing.
    if (hot) {
        PanelBevel()->PaintBevel(c, ClientRect(), true);
        return;
    }
    if (IsThemed()) return; // the themed parent erase shows through
    // Example: e = 2, er = 2, w = 100, h = 50 fills top (0,0,100,2), left (0,2,2,50), bottom
    // (2,47,100,50) and right (98,2,100,47). The bottom strip is er + 1 rows tall.
    int e = FBevel->BevelExtend(), er = FBevel->BevelExtendRight(), w = ClientWidth(), h = ClientHeight();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(Color());
    for (TRect r :
         {Rect(0, 0, w, e), Rect(0, e, e, h), Rect(e, h - er - 1, w, h), Rect(w - er, e, w, h - er)})
        c.FillRect(r);
}

namespace {
// Draws straight onto the client area outside a paint cycle; it does nothing when there is no
// handle, the control is not showing, or no DC is returned.
template <class F> void OnClientCanvas(TWinControl* c, F draw) {
    if (!c->HandleAllocated() || !c->Showing()) return;
    HDC dc = TPaintCycle::GetClientDC(c);
    if (!dc) return;
    TCanvas canvas;
    canvas.SetHandle(dc);
    draw(canvas);
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
}
} // namespace

void TZRKCustomBevelPanel::DrawHotBorder() {
    // A bmWindows bevel leaves the hot border to the inherited version; other modes paint the
    // bevel directly.
    if (PanelBevel()->Mode() == TZRKBevelMode::bmWindows) return TZRKCustomPanel::DrawHotBorder();
    OnClientCanvas(this, [this](TCanvas& c) { PaintFlatBevel(c, true); });
}

void TZRKCustomBevelPanel::DrawNormalBorder() {
    // With a face controller's bevel the bevel is always painted hot. A focused, non-flat or
    // hovered panel keeps its border as it is.
    if (EffectiveBevel()) return OnClientCanvas(this, [this](TCanvas& c) { PaintFlatBevel(c, true); });
    if (Focused() || !Flat() || MouseAbove()) return;
    if (FBevel->Mode() == TZRKBevelMode::bmWindows) return TZRKCustomPanel::DrawNormalBorder();
    OnClientCanvas(this, [this](TCanvas& c) { PaintFlatBevel(c, false); });
}

void TZRKCustomBevelPanel::DoMouseEnter() {
    // MouseAbove is read before the inherited call, so the hot border is drawn on the change from
    // outside to above, and only while flat, unfocused and not entered.
    bool wasAbove = MouseAbove();
    TZRKCustomPanel::DoMouseEnter();
    if (!wasAbove && !Focused() && Flat() && !Entered()) DrawHotBorder();
}

void TZRKCustomBevelPanel::DoEnter() {
    // The hot border is drawn before the inherited DoEnter; with a face controller it is drawn
    // regardless of flat and focus.
    if ((!Focused() && Flat()) || FaceController()) DrawHotBorder();
    TZRKCustomPanel::DoEnter();
}

void TZRKCustomBevelPanel::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_ZRKBEVELCHANGED:
        // The message is consumed and not passed on.
        if (FBevel->SupportWindowsMode() && HandleAllocated()) RecreateWnd();
        return;
    case CM_CTL3DCHANGED:
        // A Ctl3D change needs a new window only for an unthemed bmWindows bevel; the message is
        // passed on in every case.
        if (FBevel->Mode() == TZRKBevelMode::bmWindows && !IsThemed() && HandleAllocated()) RecreateWnd();
        return TZRKCustomPanel::WndProc(m);
    default:
        TZRKCustomPanel::WndProc(m);
    }
}

// ---- TZRKCustomParentPanel -------------------------------------------------------------------

TZRKCustomParentPanel::TZRKCustomParentPanel(TComponent* owner) : TZRKCustomBevelPanel(owner) {}
TZRKCustomParentPanel::~TZRKCustomParentPanel() = default;

bool TZRKCustomParentPanel::WantsBack() {
    // An opaque panel needs its own bitmap when it has an image. A transparent one needs it when
    // an enabled effect is handed on to the children.
    bool t = EffectiveTransparent();
    if (!t) return !ImageMissing();
    TZRKBitmapEffectObject* fx = EffectiveBackFX();
    return fx && fx->Enabled() && FwdBackFX();
}

void TZRKCustomParentPanel::PaintBack(TBitmap& bmp) {
    TRect r = Rect(0, 0, bmp.Width(), bmp.Height());
    bmp.Canvas()->Brush().SetStyle(TBrushStyle::bsSolid);
    bmp.Canvas()->Brush().SetColor(EffectiveBackColor());
    // The effective back color fills the whole bitmap; when an image exists it is tiled over that
    // fill.
    bmp.Canvas()->FillRect(r); // under the image's transparent pixels
    if (ImageMissing()) return;
    DrawListImage(*bmp.Canvas(), r, dbTile | dbPalette, 0, clNone, ImageList(), GetImageIndex(1),
                  GetImageIndex(0));
}

void TZRKCustomParentPanel::UpdateBackground(bool force) {
    // Not wanted: the bitmap is dropped and FNeedInvalidate is set.
    if (!WantsBack()) {
        FBack.reset();
        FNeedInvalidate = true;
        return;
    }
    // A new bitmap is always painted, whatever was passed in.
    if (!FBack) {
        FBack = std::make_unique<TBitmap>();
        force = true;
    }
    // An unforced call keeps a bitmap of the control's size when KeepsSameSize allows it.
    if (!force && KeepsSameSize() && FBack->Width() == Width() && FBack->Height() == Height()) return;
    // A transparent panel that passed WantsBack reaches this test only with an enabled, forwarded
    // effect, so it takes the copy path below.
    if (!EffectiveTransparent() || !FwdBackFX()) {
        FBack->SetSize(Width(), Height());
        PaintBack(*FBack);
        return;
    }
    // Handed on: the children copy what lies under the panel with the panel's effect on it.
    FBack.reset();
    if (!BackBitmap()) return;
    auto copy = std::make_unique<TBitmap>();
    copy->SetSize(Width() + 1, Height() + 1);
    BackDrawArea(*copy->Canvas(), ClientRect(), {0, 0}, 0);
    ApplyBackFX(*copy);
    FBack = std::move(copy);
}

IZRKBackground* TZRKCustomParentPanel::GrandparentSource() {
    // The grandparent's background is used only with FDSupport on, when transparent and parented.
    // The form background comes first, then the grandparent itself, and it must pass
    // BackBitmapCheck.
    if (!FFDSupport || !Transparent() || !Parent()) return nullptr;
    TWinControl* grand = Parent()->Parent();
    IZRKBackground* b = FormBackground(grand);
    if (!b) b = dynamic_cast<IZRKBackground*>(grand);
    return b && b->BackBitmapCheck() ? b : nullptr;
}

void TZRKCustomParentPanel::SetFDSupport(bool v) {
    if (v == FFDSupport) return;
    FFDSupport = v;
    // The backgrounds are rebuilt so the new source shows at once.
    BackUpdate();
}

TBitmap* TZRKCustomParentPanel::BackBitmap() {
    // The order is the grandparent's bitmap, then the panel's own FBack, then the inherited
    // lookup.
    if (IZRKBackground* g = GrandparentSource())
        if (TBitmap* b = g->BackBitmap()) return b;
    return FBack ? FBack.get() : TZRKCustomBevelPanel::BackBitmap();
}

bool TZRKCustomParentPanel::BackBitmapCheck() {
    // An opaque panel has a background only while FBack exists.
    if (!EffectiveTransparent()) return FBack != nullptr;
    if (GrandparentSource()) return true;
    return TZRKCustomBevelPanel::BackBitmapCheck();
}

// Past the parent, through its place in the grandparent, into the grandparent's bitmap.
TPoint TZRKCustomParentPanel::BackMapPoint(TPoint p) {
    if (IZRKBackground* g = GrandparentSource()) {
        // Example: panel client at (10,10) in a parent whose client starts at (5,5) in the
        // grandparent, with p = (0,0), gives (15,15). A form background takes that point directly;
        // any other source maps it further.
        TPoint mine = ClientOffset(this), parents = ClientOffset(Parent());
        TPoint at{parents.X + mine.X + p.X, parents.Y + mine.Y + p.Y};
        return FormBackground(Parent()->Parent()) ? at : g->BackMapPoint(at);
    }
    return FBack ? p : TZRKCustomBevelPanel::BackMapPoint(p);
}

void TZRKCustomParentPanel::BackUpdate() {
    // A forwarded effect rebuilds the handed-on copy before the inherited update.
    if (FwdBackFX()) UpdateBackground(true);
    TZRKCustomBevelPanel::BackUpdate();
}

bool TZRKCustomParentPanel::UsesBackBitmap() {
    return FBack || BackBitmapCheck();
}

bool TZRKCustomParentPanel::BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned flags) {
    if (HasState(State::csLoading)) return false;
    if (IZRKBackground* g = GrandparentSource())
        if (TBitmap* b = g->BackBitmap()) {
            // The point is mapped from dest plus src, the same as BackMapPoint's input elsewhere.
            CopyFrom(canvas, dest, b, BackMapPoint({dest.Left + src.X, dest.Top + src.Y}));
            return true;
        }
    if (!FBack) return TZRKCustomBevelPanel::BackDrawArea(canvas, dest, src, flags);
    // FBack covers the panel from (0,0), so source and destination share coordinates.
    BitBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), FBack->Canvas()->Handle(),
           dest.Left + src.X, dest.Top + src.Y, SRCCOPY);
    return true;
}

void TZRKCustomParentPanel::PaintBackground() {
    // When there is no bitmap, or drawing is refused while loading, the inherited fill is painted
    // instead.
    if (UsesBackBitmap() && BackDrawArea(Canvas(), ClientRect(), {0, 0}, 0)) return;
    TZRKCustomBevelPanel::PaintBackground();
}

void TZRKCustomParentPanel::Paint() {
    if (HasState(State::csLoading)) return;
    PaintBackground();
    // Here the bevel is always painted with a transparent fill, over the background already drawn.
    if (!Empty())
        FBevel->PaintBevel(Canvas(), ClientRect(), true);
    else if (HasState(State::csDesigning))
        DrawDesignPlaceholder();
}

bool TZRKCustomParentPanel::GetEmpty() {
    // The panel is empty only when the bevel shows nothing and there is no image.
    return TZRKCustomBevelPanel::GetEmpty() && ImageMissing();
}

void TZRKCustomParentPanel::Loaded() {
    TZRKCustomBevelPanel::Loaded();
    // The first full background build, since every change was dropped while loading.
    UpdateBackground(true);
}

// A new window gets no size message here, yet its background must exist before it paints.
void TZRKCustomParentPanel::CreateWnd() {
    TZRKCustomBevelPanel::CreateWnd();
    // While loading no background is built here; Loaded builds it.
    if (!HasState(State::csLoading)) UpdateBackground(false);
}

void TZRKCustomParentPanel::SettingsChanged(TObject* sender) {
    if (Quiet(this)) return;
    // Every change rebuilds the background in full. A bevel change also sends CM_ZRKBEVELCHANGED,
    // which may recreate the window.
    UpdateBackground(true);
    if (sender == FBevel.get()) Perform(CM_ZRKBEVELCHANGED);
    Invalidate();
}

void TZRKCustomParentPanel::ImageListChanged(TObject* sender) {
    SettingsChanged(sender);
    // After the repaint, BackUpdate lets transparent children copy the new background.
    BackUpdate();
}

void TZRKCustomParentPanel::WndProc(TMessage& m) {
    if (m.Msg == CM_ZRKPARENTBACKCHANGED) {
        // The notice is consumed. It rebuilds only when the grandparent is the source.
        if (!Quiet(this) && GrandparentSource()) BackUpdate();
        return;
    }
    // The background is resized before the size message is handled.
    if (m.Msg == WM_SIZE && !HasState(State::csLoading)) UpdateBackground(false);
    TZRKCustomBevelPanel::WndProc(m);
}

// ---- TZRKCustomPanelFill ---------------------------------------------------------------------

TZRKCustomPanelFill::TZRKCustomPanelFill(TComponent* owner) : TZRKCustomParentPanel(owner) {
    // csSetCaption is set; the fill and the caption effect both report their changes to
    // SettingsChanged.
    FControlStyle.Include(Flag::csSetCaption);
    FFillObject = std::make_unique<TZRKFillObject>();
    FFillObject->SetOnChange(
        TNotifyEvent(static_cast<TZRKBaseCustomControl*>(this), &TZRKBaseCustomControl::SettingsChanged));
    FFontFx = std::make_unique<TZRKFxCaption>();
    FFontFx->SetOnChange(
        TNotifyEvent(static_cast<TZRKBaseCustomControl*>(this), &TZRKBaseCustomControl::SettingsChanged));
}

TZRKCustomPanelFill::~TZRKCustomPanelFill() {
    FFillObject->SetOnChange(nullptr);
    FFontFx->SetOnChange(nullptr);
}

// Both setters copy the given object and ignore a null one; the owned object stays the same.
void TZRKCustomPanelFill::SetFontFx(TZRKFxCaption* v) {
    if (v) FFontFx->Assign(v);
}

// A face controller's caption or fill, when given, replaces the panel's own, as with the bevel.
TZRK3DCaption* TZRKCustomPanelFill::PanelCaption() {
    TZRK3DCaption* c = Effective3DCaption();
    return c ? c : FFontFx.get();
}

void TZRKCustomPanelFill::SetFillObject(TZRKFillObject* v) {
    if (v) FFillObject->Assign(v);
}

TZRKFillObject* TZRKCustomPanelFill::PanelFill() {
    TZRKFillObject* f = EffectiveFill();
    return f ? f : FFillObject.get();
}

void TZRKCustomPanelFill::SetAlignment(TZRKAlignment v) {
    // A change of alignment or border transparency only repaints; the background is not rebuilt.
    if (v == FAlignment) return;
    FAlignment = v;
    Invalidate();
}

void TZRKCustomPanelFill::SetTransparentBorder(bool v) {
    if (v == FTransparentBorder) return;
    FTransparentBorder = v;
    Invalidate();
}

bool TZRKCustomPanelFill::WantsBack() {
    // An opaque panel needs a bitmap when its fill is not empty; an image alone does not count
    // here.
    if (!EffectiveTransparent()) return !PanelFill()->Empty();
    return TZRKCustomParentPanel::WantsBack();
}

// A gradient depends on the size, so the same size is no reason to keep it.
bool TZRKCustomPanelFill::KeepsSameSize() {
    return PanelFill()->Style() != TZRKFillStyle::sfGradient;
}

void TZRKCustomPanelFill::PaintBack(TBitmap& bmp) {
    // The fill gets Color as its base color; the effect is applied on top, so the stored bitmap
    // already carries it.
    PanelFill()->FillCanvas(*bmp.Canvas(), Rect(0, 0, bmp.Width(), bmp.Height()), Color());
    ApplyBackFX(bmp);
}

void TZRKCustomPanelFill::ApplyBackFX(TBitmap& bmp) {
    // The format is switched to 24 bits even when no effect is drawn.
    bmp.SetPixelFormat(TPixelFormat::pf24bit);
    if (TZRKBitmapEffectObject* fx = EffectiveBackFX(); fx && fx->Enabled()) fx->Draw(&bmp);
}

void TZRKCustomPanelFill::Loaded() {
    TZRKCustomParentPanel::Loaded();
    if (HasState(State::csDesigning) && UsesBackBitmap()) BackUpdate();
    // Handed-on effects are rebuilt once loading is over, as though the effect had just changed.
    if (FwdBackFX()) SettingsChanged(BackFX());
}

void TZRKCustomPanelFill::UpdateBackground(bool force) {
    // Without a window handle no background is built; CreateWnd builds it later.
    if (!HandleAllocated()) return;
    TZRKCustomParentPanel::UpdateBackground(force);
}

void TZRKCustomPanelFill::ImageListChanged(TObject*) {
    // The image goes into the fill's list bitmap, cleared to 0 by 0 when missing. Passing the fill
    // as sender rebuilds the background and runs BackUpdate; the inherited handler is not called.
    TBitmap* target = FFillObject->ListBitmap();
    if (ImageMissing())
        target->SetSize(0, 0);
    else
        CopyListImage(ImageList(), GetImageIndex(1), GetImageIndex(0), target);
    SettingsChanged(FFillObject.get());
}

bool TZRKCustomPanelFill::GetEmpty() {
    // Empty also requires no caption and an empty fill.
    return TZRKCustomParentPanel::GetEmpty() && Caption().empty() && PanelFill()->Empty();
}

void TZRKCustomPanelFill::SettingsChanged(TObject* sender) {
    // Font-effect changes are handled before the quiet test, so they run even while loading, with
    // only a BackUpdate. A turned caption with a font that IsTrueTypeFont rejects switches the
    // font to Arial.
    if (IsUpdating()) return;
    if (sender == FFontFx.get()) {
        // Only an outline font can be turned.
        if (FFontFx->Angle() != 0 && !IsTrueTypeFont(*Font())) Font()->SetName(u"Arial");
        return BackUpdate();
    }
    if (Quiet(this)) return;
    UpdateBackground(true);
    // A bevel change also broadcasts CM_COLORCHANGED to the children. Fill or effect changes run
    // BackUpdate so transparent children copy anew.
    if (sender == FBevel.get()) {
        Perform(CM_ZRKBEVELCHANGED);
        TMessage c{CM_COLORCHANGED, 0, 0, 0};
        Broadcast(c);
        return;
    }
    Invalidate();
    if (sender == FFillObject.get() || sender == BackFX()) BackUpdate();
}

void TZRKCustomPanelFill::Resize() {
    TZRKCustomParentPanel::Resize();
    // Only a gradient depends on size, so only then are the children told to repaint against the
    // new background.
    if (PanelFill()->Style() != TZRKFillStyle::sfGradient) return;
    TMessage c{CM_COLORCHANGED, 0, 0, 0};
    Broadcast(c);
}

void TZRKCustomPanelFill::Paint() {
    if (HasState(State::csLoading)) return;
    PaintBackground();
    if (Empty()) {
        if (HasState(State::csDesigning)) DrawDesignPlaceholder();
        return;
    }
    TRect inner = ClientRect();
    // The bevel is painted when the panel is not flat, entered, or uses a face bevel; the
    // rectangle it returns bounds the caption.
    if (!Flat() || Entered() || EffectiveBevel())
        inner = PanelBevel()->PaintBevel(Canvas(), inner, FTransparentBorder);
    DrawCaption(inner, FAlignment);
}

void TZRKCustomPanelFill::DrawCaption(TRect r, TZRKAlignment alignment) {
    String text = Caption();
    // Nine flag sets, three per row: left, center and right across top, vertical center and
    // bottom. Example: index 5 gives DT_RIGHT | DT_VCENTER; values past 8 wrap through % 9.
    static const UINT flags[] = {0,
                                 DT_CENTER,
                                 DT_RIGHT,
                                 DT_VCENTER,
                                 DT_CENTER | DT_VCENTER,
                                 DT_RIGHT | DT_VCENTER,
                                 DT_BOTTOM,
                                 DT_CENTER | DT_BOTTOM,
                                 DT_RIGHT | DT_BOTTOM};
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.SetFont(EffectiveFont());
    Cardinal f = UseRightToLeftReading() ? DT_RTLREADING : 0;
    TZRK3DCaption* caption = PanelCaption();
    // A turned caption takes the rectangle its turned text needs, aligned in r.
    if (auto* fx = dynamic_cast<TZRKFxCaption*>(caption);
        fx && fx->Angle() != 0 && alignment != TZRKAlignment::agTopLeft) {
        TRect area = r;
        AlignCaptionRect(alignment, text, fx, r, f, false, false, EffectiveFont(), area);
    }
    // The caption is drawn single-line, with tabs expanded and & shown as text, and clipped to r.
    f |= flags[int(alignment) % 9] | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX;
    TZRKDrawTextStyles styles;
    styles.Include(Enabled() ? TZRKDrawTextStyle::dtEnabled : TZRKDrawTextStyle::dtDisabled)
        .Include(TZRKDrawTextStyle::dtClip);
    DrawCaptionText(c, text, caption, r, f, styles);
}

void TZRKCustomPanelFill::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        // Enabled and text changes are handled first, then rebuild as a general change.
        TZRKCustomParentPanel::WndProc(m);
        return SettingsChanged(nullptr);
    case CM_FONTCHANGED:
        TZRKCustomParentPanel::WndProc(m);
        // A font change clears ParentFont and is treated as a caption-effect change, which
        // rechecks the turned-font rule.
        SetParentFont(false);
        return SettingsChanged(FFontFx.get());
    default:
        TZRKCustomParentPanel::WndProc(m);
    }
}

// ---- TZRKSimplePanel -------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKSimplePanel, TZRKCustomBevelPanel, &ComponentFactory<TZRKSimplePanel>) {
    using S = TZRKSimplePanel;
    // Locked is a second name bound to the same ControlLocked accessors. CtlXP is read but never
    // written, so ThemeMode alone carries the theme in stored data.
    P.Prop<&S::GetParentBackground, &S::PutParentBackground>(u"ParentBackground").Default(false);
    P.Prop<&S::NoHandleUpdate, &S::SetNoHandleUpdate>(u"NoHandleUpdate").Default(false);
    P.Prop<&S::GetAllowMoving, &S::PutAllowMoving>(u"AllowMoving").Default(false);
    P.Prop<&S::GetAllowSizing, &S::PutAllowSizing>(u"AllowSizing").Default(false);
    P.Prop<&S::GetControlLocked, &S::PutControlLocked>(u"ControlLocked").Default(false);
    P.Prop<&S::ShowGrip, &S::SetShowGrip>(u"SizeGrip").Default(false);
    P.Prop<&S::GetThemeMode, &S::PutThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    P.Prop<&S::GetThemeGlobalMode, &S::PutThemeGlobalMode>(u"ThemeGlobalMode").Default(false);
    P.Prop<&S::OnMove, &S::OnMove>(u"OnMove");
    P.Prop<&S::Bevel, &S::SetBevel>(u"Bevel");
    P.Prop<&S::Color, &S::SetColor>(u"Color", ColorType()).Default(clBtnFace);
    P.Prop<&S::GetControlLocked, &S::PutControlLocked>(u"Locked").Default(false);
    P.Prop<&S::GetTransparent, &S::PutTransparent>(u"Transparent").Default(false);
    P.Prop<&S::TabStop, &S::SetTabStop>(u"TabStop").Default(false);
    P.Prop<&S::OnMouseExit, &S::OnMouseExit>(u"OnMouseExit");
    P.Prop<&S::GetCtlXP, &S::PutCtlXP>(u"CtlXP").Default(true).Stored(false);
}

TZRKSimplePanel::TZRKSimplePanel(TComponent* owner) : TZRKCustomBevelPanel(owner) {
    // The simple panel paints its whole area itself and does not draw through to the parent.
    FControlStyle.Exclude(Flag::csParentBackground).Include(Flag::csOpaque);
}

void TZRKSimplePanel::SetShowGrip(bool v) {
    if (v == SizeGrip()) return;
    SetSizeGrip(v);
    // The grip changes the window, so an existing handle is recreated once loading is over.
    if (!HasState(State::csLoading) && HandleAllocated()) RecreateWnd();
}

void TZRKSimplePanel::AlignControls(TControl* control, TRect& rect) {
    // 16 pixels are kept free at the bottom for the grip.
    if (SizeGrip()) rect.Bottom -= 16;
    TZRKCustomBevelPanel::AlignControls(control, rect);
}

bool TZRKSimplePanel::ThemedWindowsBorder() {
    return PanelBevel()->Mode() == TZRKBevelMode::bmWindows && IsThemed();
}

void TZRKSimplePanel::WMNCCalcSize(TMessage& m) {
    TZRKCustomBevelPanel::WndProc(m);
    if (!ThemedWindowsBorder()) return;
    // For a themed bmWindows border the client shrinks by one pixel on each side, leaving a ring
    // for WMNCPaint.
    auto* nc = reinterpret_cast<TNCCalcSizeParams*>(m.LParam);
    ++nc->Left, ++nc->Top, --nc->Right, --nc->Bottom;
}

void TZRKSimplePanel::WMNCPaint(TMessage& m) {
    TZRKCustomBevelPanel::WndProc(m);
    if (HasState(State::csLoading) || !Visible() || !HandleAllocated() || !ThemedWindowsBorder()) return;
    HDC dc = TPaintCycle::GetWindowDC(this);
    if (!dc) return;
    // The client part is excluded, so only the one-pixel ring outside it gets the themed border.
    ExcludeClipRect(dc, 1, 1, Width() - 1, Height() - 1);
    TCanvas canvas;
    canvas.SetHandle(dc);
    DrawThemedBorder(EffectiveThemeMode(), canvas, Rect(0, 0, Width(), Height()));
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
}

void TZRKSimplePanel::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_NCCALCSIZE:
        return WMNCCalcSize(m);
    case WM_NCPAINT:
        return WMNCPaint(m);
    case CM_CTL3DCHANGED:
        // With the window's own border only a new window shows the change.
        if (PanelBevel()->Mode() == TZRKBevelMode::bmWindows) {
            if (HandleAllocated()) RecreateWnd();
            return;
        }
        return TZRKCustomBevelPanel::WndProc(m);
    case WM_SIZE:
        TZRKCustomBevelPanel::WndProc(m);
        // After a resize the themed border is repainted at the new size.
        if (HandleAllocated() && ThemedWindowsBorder()) Perform(WM_NCPAINT, 1);
        return;
    default:
        TZRKCustomBevelPanel::WndProc(m);
    }
}

} // namespace zrk
