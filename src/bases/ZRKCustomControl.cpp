// SPDX-License-Identifier: MIT
#include "bases/ZRKCustomControl.h"

#include "paint/ZRKAlphaObject.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Writer.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeLink.h"
#include "platform/graphics/CustomImageList.h"
#include "themes/ZRKThemeServices.h"

namespace zrk {

ZRK_CLASS_IMPL(TZRKBaseCustomControl, TCustomControl, nullptr)
ZRK_CLASS_IMPL(TZRKCustomControl, TZRKBaseCustomControl, nullptr)

using Flag = TControlStyleFlag;

// ---- TZRKBaseCustomControl ------------------------------------------------------------------

TZRKBaseCustomControl::TZRKBaseCustomControl(TComponent* owner) : TCustomControl(owner) {}
TZRKBaseCustomControl::~TZRKBaseCustomControl() = default;

// Unbalanced calls cannot push the count below zero. With two BeginUpdate calls, only the second
// EndUpdate(true) reaches SettingsChanged.
void TZRKBaseCustomControl::EndUpdate(bool repaint) {
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && repaint) SettingsChanged(nullptr);
}

// Change links, the effect object and face-controller changes all land here. They repaint only
// when FNeedInvalidate is set.
void TZRKBaseCustomControl::SettingsChanged(TObject*) {
    if (FNeedInvalidate) Invalidate();
}

void TZRKBaseCustomControl::DoMouseEnter() {
    OnMouseEnter(this);
}

void TZRKBaseCustomControl::DoMouseExit() {
    OnMouseExit(this);
}

void TZRKBaseCustomControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_MOUSEENTER:
        // LParam 0 or this means the notification is about this control itself. A notification
        // naming another control is dropped, and neither case reaches the base WndProc.
        if (m.LParam == 0 || m.LParam == LPARAM(this)) DoMouseEnter();
        return;
    case CM_MOUSELEAVE:
        if (m.LParam == 0 || m.LParam == LPARAM(this)) DoMouseExit();
        return;
    default:
        TCustomControl::WndProc(m);
    }
}

// ---- TZRKCustomControl: construction ---------------------------------------------------------

TZRKCustomControl::TZRKCustomControl(TComponent* owner) : TZRKBaseCustomControl(owner) {
    // The bracket keeps the initial settings from triggering SettingsChanged, because
    // EndUpdate(false) does not repaint.
    BeginUpdate();
    FParentThemeMode = true;
    SetColor(clBtnFace);
    // The position is kept and the default size is 100 by 40.
    SetBounds(Left(), Top(), 100, 40);
    SetTabStop(false);
    EndUpdate(false);
    FChangeLink = std::make_unique<TChangeLink>();
    FChangeLink->OnChange = TNotifyEvent(this, &TZRKCustomControl::ImageListChanged);
    // The effect object is created after SetBounds, so a WM_SIZE or WM_MOVE handled while sizing
    // finds FBackFX null. That is why those handlers test it.
    FBackFX = std::make_unique<TZRKBitmapEffectObject>(this);
    // The static_cast selects the base-class member, so effect changes go through the shared
    // SettingsChanged.
    FBackFX->SetOnChange(
        TNotifyEvent(static_cast<TZRKBaseCustomControl*>(this), &TZRKBaseCustomControl::SettingsChanged));
    // The control starts non-opaque with parent background, which is what UpdateOpaque computes
    // for a themed control with FTransparent false.
    FControlStyle.Exclude(Flag::csOpaque);
    FControlStyle.Include(Flag::csParentBackground);
}

// The face controller is unregistered first, so it stops calling this control back. The effect
// callback is cleared before its object is freed, and the change link leaves the image list before
// the link is destroyed.
TZRKCustomControl::~TZRKCustomControl() {
    if (FFaceController) FFaceController->UnregisterControl(this);
    FFaceController = nullptr;
    FBackFX->SetOnChange(nullptr);
    FBackFX.reset();
    if (FImageList) FImageList->UnRegisterChanges(FChangeLink.get());
    FChangeLink->OnChange = nullptr;
    FChangeLink.reset();
}

void TZRKCustomControl::CreateParams(TCreateParams& p) {
    TZRKBaseCustomControl::CreateParams(p);
    p.Style |= WS_CLIPCHILDREN;
    // WS_CLIPCHILDREN keeps children out of this control's painting. Dropping the redraw class
    // styles stops a full repaint on every resize, which leaves that choice to WMSize.
    p.WindowClassStyle &= ~(CS_VREDRAW | CS_HREDRAW);
}

// ---- theme -----------------------------------------------------------------------------------

TZRKThemeMode TZRKCustomControl::EffectiveThemeMode() const {
    return zrk::EffectiveThemeMode(this, FThemeMode, FParentThemeMode, FThemeGlobalMode);
}

void TZRKCustomControl::SetThemeMode(TZRKThemeMode v) {
    if (v == FThemeMode) return;
    FThemeMode = v;
    // While global mode is on, a new mode is stored but no refresh is run.
    if (!FThemeGlobalMode) ThemeChanged();
}

void TZRKCustomControl::SetThemeGlobalMode(bool v) {
    if (v == FThemeGlobalMode) return;
    FThemeGlobalMode = v;
    ThemeChanged();
}

void TZRKCustomControl::SetParentThemeMode(bool v) {
    if (v == FParentThemeMode) return;
    FParentThemeMode = v;
    ThemeChanged();
}

void TZRKCustomControl::SetCtlXP(bool v) {
    // CtlXP maps onto the theme mode: true gives ttmPlatform and false gives ttmNone. Nothing
    // happens when CtlXP() already matches.
    if (v != CtlXP()) SetThemeMode(v ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone);
}

// Children that inherit the mode follow through the broadcast, whatever the new mode is.
void TZRKCustomControl::ThemeChanged() {
    // At design time nothing is recomputed, repainted or broadcast.
    if (HasState(TComponentStateFlag::csDesigning)) return;
    UpdateOpaque();
    Invalidate();
    TMessage m{CM_ZRKTHEMECHANGED, 0, 0, 0};
    // Each child receives CM_ZRKTHEMECHANGED, and its WndProc runs ThemeChanged in turn, so the
    // change reaches the whole subtree.
    Broadcast(m);
}

bool TZRKCustomControl::UpdateOpaque() {
    // Example: FTransparent false, themed and ParentBackground true gives opaque false. The same
    // control unthemed gives opaque true.
    bool opaque = !(FTransparent || (IsThemed() && ParentBackground()));
    // The result is true only when csOpaque actually flipped. Callers use it to recreate the
    // window only on a real change.
    if (opaque == HasStyle(Flag::csOpaque)) return false;
    if (opaque)
        FControlStyle.Include(Flag::csOpaque);
    else
        FControlStyle.Exclude(Flag::csOpaque);
    return true;
}

// ---- appearance ------------------------------------------------------------------------------

void TZRKCustomControl::SetTransparent(bool v) {
    if (v == FTransparent) return;
    FTransparent = v;
    // CMTransparentChanged handles this message by recreating a visible window, so the new opaque
    // style takes effect.
    if (UpdateOpaque()) Perform(CM_ZRKTRANSPARENTCHANGED);
    Invalidate();
}

void TZRKCustomControl::SetParentBackground(bool v) {
    if (v == ParentBackground()) return;
    TWinControl::SetParentBackground(v);
    // Unlike SetTransparent, this skips the recreation while updating and does not invalidate.
    if (UpdateOpaque() && !IsUpdating()) Perform(CM_ZRKTRANSPARENTCHANGED);
}

void TZRKCustomControl::SetFlat(bool v) {
    if (v == FFlat) return;
    FFlat = v;
    FlatChanged();
    // A flat control gets its normal border and a non-flat one its hot border. DrawNormalBorder
    // itself draws only for flat controls that are neither focused nor hovered.
    if (FFlat)
        DrawNormalBorder();
    else
        DrawHotBorder();
}

void TZRKCustomControl::SetBackFX(TZRKBitmapEffectObject* v) {
    // The settings are copied into the control's own object. A nullptr is ignored, and the
    // argument stays the caller's.
    if (v) FBackFX->Assign(v);
}

TFont* TZRKCustomControl::EffectiveFont() {
    TFont* f = FFaceController ? FFaceController->FaceFont(this) : nullptr;
    // The provider's font wins, and Font() is the fallback when there is no provider or it answers
    // nullptr.
    return f ? f : Font();
}

TZRK3DCaption* TZRKCustomControl::Effective3DCaption() {
    return FFaceController ? FFaceController->Face3DCaption(this) : nullptr;
}

bool TZRKCustomControl::EffectiveTransparent() {
    // nullopt means the provider has no opinion, which is different from false. Only then does
    // FTransparent decide.
    if (FFaceController)
        if (auto t = FFaceController->FaceTransparent(this)) return *t;
    return FTransparent;
}

bool TZRKCustomControl::EffectiveBorderCtlXP() {
    if (FFaceController)
        if (auto t = FFaceController->FaceBorderCtlXP(this)) return *t;
    return CtlXP();
}

TColor TZRKCustomControl::EffectiveBackColor() {
    if (FFaceController)
        if (auto c = FFaceController->FaceBackColor(this)) return *c;
    return Color();
}

TZRKFillObject* TZRKCustomControl::EffectiveFill() {
    // The control has no fill of its own, so without a provider this returns nullptr.
    return FFaceController ? FFaceController->FaceFill(this) : nullptr;
}

TZRKBitmapEffectObject* TZRKCustomControl::EffectiveBackFX() {
    TZRKBitmapEffectObject* fx = FFaceController ? FFaceController->FaceBackFX(this) : nullptr;
    return fx ? fx : FBackFX.get();
}

bool TZRKCustomControl::EffectiveBorderCtl3D() {
    if (FFaceController)
        if (auto t = FFaceController->FaceBorderCtl3D(this)) return *t;
    return Ctl3D();
}

TZRKBevel* TZRKCustomControl::EffectiveBevel() {
    return FFaceController ? FFaceController->FaceBevel(this) : nullptr;
}

// ---- image list and face controller ----------------------------------------------------------

void TZRKCustomControl::SetImageList(TCustomImageList* v) {
    if (v == FImageList) return;
    // The old list stops sending changes and removal notices before the pointer is replaced.
    if (FImageList) {
        FImageList->UnRegisterChanges(FChangeLink.get());
        FImageList->RemoveFreeNotification(this);
    }
    FImageList = v;
    if (FImageList) {
        FImageList->RegisterChanges(FChangeLink.get());
        // FreeNotification lets Notification clear FImageList if the list is destroyed first.
        FImageList->FreeNotification(this);
    }
    ImageListChanged(this);
}

void TZRKCustomControl::SetImageIndex(int index, int v) {
    // Index 0 selects FIndex and any other index selects FListIndex. Negative values are ignored,
    // so this setter cannot clear an index.
    int& field = index == 0 ? FIndex : FListIndex;
    if (v < 0 || v == field) return;
    field = v;
    if (FImageList) ImageListChanged(this);
}

void TZRKCustomControl::ImageListChanged(TObject*) {
    SettingsChanged(nullptr);
}

bool TZRKCustomControl::ImageMissing() {
    // An image is missing when no list is attached or ListImageExists rejects the pair
    // (FListIndex, FIndex).
    return !FImageList || !ListImageExists(FImageList, FListIndex, FIndex);
}

void TZRKCustomControl::SetFaceController(IZRKFaceProvider* v) {
    if (v == FFaceController) return;
    if (FFaceController) {
        FFaceController->UnregisterControl(this);
        // The free notification is tied to FaceComponent because the provider interface is not
        // itself a component.
        if (FFaceComponent) FFaceComponent->RemoveFreeNotification(this);
    }
    FFaceController = v;
    // When FaceComponent answers nullptr, no free notification is set up, and Notification can
    // never clear this provider.
    FFaceComponent = v ? v->FaceComponent() : nullptr;
    if (FFaceController) {
        FFaceController->RegisterControl(this);
        if (FFaceComponent) FFaceComponent->FreeNotification(this);
    }
    SettingsChanged(nullptr);
}

void TZRKCustomControl::FaceStateChanged() {
    if (FFaceController) FFaceController->StateChanged(this);
}

void TZRKCustomControl::Notification(TComponent* component, TOperation operation) {
    TZRKBaseCustomControl::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == FImageList) {
        FImageList = nullptr;
        ImageListChanged(this);
    }
    // Both are dropped without UnregisterControl, since the provider's component is being removed.
    if (FFaceController && component == FFaceComponent) {
        FFaceController = nullptr;
        FFaceComponent = nullptr;
    }
    // While the control is destroying this is skipped. Otherwise the alpha object loses its
    // reference to the removed list.
    if (FBackFX && !HasState(TComponentStateFlag::csDestroying))
        if (TZRKAlphaObject* a = FBackFX->AlphaBlend(); a && a->ImageList() == component)
            a->SetImageList(nullptr);
}

void TZRKCustomControl::Loaded() {
    TZRKBaseCustomControl::Loaded();
    // A list found through "Internal" during loading gets one refresh once loading is done.
    if (FImageList && ZRKInternalOwns(FImageList)) ImageListChanged(this);
}

void TZRKCustomControl::DefineProperties(TFiler& filer) {
    TZRKBaseCustomControl::DefineProperties(filer);
    // The writer uses FImageList as it is now, and the reader lambdas go through the setters, so
    // registration and theme updates run as usual.
    DefineZRKStreamProperties(
        filer, FImageList, [this](TCustomImageList* l) { SetImageList(l); }, [this](bool v) { SetCtlXP(v); });
}

// ---- background ------------------------------------------------------------------------------

TBitmap* TZRKCustomControl::BackBitmap() {
    // All three background methods pass FTransparent, the control's own flag rather than
    // EffectiveTransparent.
    return ZRKBackBitmap(this, FTransparent);
}

bool TZRKCustomControl::BackBitmapCheck() {
    return ZRKBackBitmapCheck(this, FTransparent);
}

TPoint TZRKCustomControl::BackMapPoint(TPoint p) {
    return ZRKBackMapPoint(this, FTransparent, p);
}

// The copy the windowless base makes; a control with a background of its own overrides it.
bool TZRKCustomControl::BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned) {
    TBitmap* bmp = BackBitmap();
    if (!bmp) return false;
    // Example: a control at (12,7) over a form background asked for src (0,0) copies from (12,7)
    // of the form's bitmap. The flags are ignored.
    TPoint at = BackMapPoint(src);
    BitBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), bmp->Canvas()->Handle(), at.X,
           at.Y, SRCCOPY);
    return true;
}

bool TZRKCustomControl::UsesBackBitmap() {
    // The background is copied only when the control is transparent, by face or by itself, and a
    // background bitmap is available.
    return EffectiveTransparent() && BackBitmapCheck();
}

void TZRKCustomControl::BackUpdate() {
    // Nothing happens while loading or destroying. Otherwise the cached effect buffer is dropped
    // and the update recurses into every child implementing IZRKBackground.
    if (HasState(TComponentStateFlag::csLoading) || HasState(TComponentStateFlag::csDestroying)) return;
    if (FBackFX) FBackFX->DestroyBuffer(); // none yet while the constructor sizes the control
    Invalidate();
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<IZRKBackground*>(Controls(i))) b->BackUpdate();
}

void TZRKCustomControl::PaintBackground() {
    // A themed control with parent background relies on WMEraseBkgnd, which already drew the
    // parent.
    if (IsThemed() && ParentBackground()) return;
    // When BackDrawArea finds no bitmap it returns false, and painting falls through to the cases
    // below.
    if (UsesBackBitmap() && BackDrawArea(Canvas(), ClientRect(), {0, 0}, 0)) return;
    // Without a bitmap a transparent control keeps what its erase drew: the parent.
    if (EffectiveTransparent()) return;
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas().Brush().SetColor(EffectiveBackColor());
    Canvas().FillRect(ClientRect());
}

void TZRKCustomControl::PaintBackground(const TRect& r) {
    // This variant fills with Color() rather than EffectiveBackColor, and does nothing when
    // themed.
    if (IsThemed()) return;
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(r);
}

void TZRKCustomControl::Paint() {
    // Nothing is painted while loading. The border is drawn only outside design time.
    if (HasState(TComponentStateFlag::csLoading)) return;
    PaintBackground();
    if (!HasState(TComponentStateFlag::csDesigning)) DrawNormalBorder();
}

void TZRKCustomControl::WMEraseBkgnd(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    // For a themed non-opaque control, the parent's background is drawn into the erase DC. Result
    // 1 tells the system the erase is done.
    if (IsThemed() && !HasStyle(Flag::csOpaque)) {
        TWinControl* parent = Parent();
        TRect r = ClientRect();
        if (parent && parent->DoubleBuffered())
            TPaintCycle::DrawParentBackground(this, dc);
        else if (EffectiveThemeMode() == TZRKThemeMode::ttmPlatform)
            TPaintCycle::DrawParentBackground(this, dc);
        else
            ThemeServicesInstance().DrawThemeParentBackground(TZRKThemeMode::ttmNative,
                                                              reinterpret_cast<void*>(Handle()), dc, &r);
        m.Result = 1;
        return;
    }
    // Erasing is suppressed because PaintBackground copies the bitmap over the whole client area.
    if (UsesBackBitmap()) {
        m.Result = 1;
        return;
    }
    // A transparent control shows its parent even when it does not take the parent's colour.
    if (EffectiveTransparent() && Parent()) {
        TPaintCycle::DrawParentBackground(this, dc);
        m.Result = 1;
        return;
    }
    // Otherwise the default erase runs.
    TZRKBaseCustomControl::WndProc(m);
}

// ---- borders ---------------------------------------------------------------------------------

template <class F> void TZRKCustomControl::OnWindowCanvas(F draw) {
    if (!HandleAllocated() || !Showing()) return;
    // The window DC also covers the non-client area, so borders are drawn over the whole window
    // rectangle.
    HDC dc = TPaintCycle::GetWindowDC(this);
    if (!dc) return;
    TCanvas canvas;
    canvas.SetHandle(dc);
    draw(canvas, Bounds(0, 0, Width(), Height()));
    // The canvas is detached before DeleteDC, so it never holds the freed DC.
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
}

void TZRKCustomControl::DrawThemedBorder(TZRKThemeMode mode, TCanvas& canvas, const TRect& r) {
    // The checks run in priority order: disabled, read-only, hot, focused, then normal.
    TThemedEdit state = TThemedEdit::teEditTextNormal;
    if (!Enabled())
        state = TThemedEdit::teEditTextDisabled;
    else if (IsReadOnlyState())
        state = TThemedEdit::teEditTextReadOnly;
    else if (FMouseAbove)
        state = TThemedEdit::teEditTextHot;
    else if (Focused())
        state = TThemedEdit::teEditTextFocused;
    ThemeServicesInstance().DrawElement(mode, canvas.Handle(), state, r);
}

void TZRKCustomControl::DrawNormalBorder() {
    if (Focused() || !FFlat || FMouseAbove) return;
    OnWindowCanvas([this](TCanvas& c, TRect r) {
        TZRKThemeMode mode = EffectiveThemeMode();
        // Themed modes draw the edit element. Without a theme, clBtnFace frames are drawn, with a
        // second frame one pixel inside when Ctl3D is effective.
        if (mode != TZRKThemeMode::ttmNone) return DrawThemedBorder(mode, c, r);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(clBtnFace);
        c.FrameRect(r);
        if (EffectiveBorderCtl3D()) {
            InflateRect(r, -1, -1);
            c.FrameRect(r);
        }
    });
}

void TZRKCustomControl::DrawHotBorder() {
    OnWindowCanvas([this](TCanvas& c, TRect r) {
        TZRKThemeMode mode = EffectiveThemeMode();
        if (mode != TZRKThemeMode::ttmNone) return DrawThemedBorder(mode, c, r);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        // Ctl3D draws two one-pixel-offset frames plus a sunken outer edge. Otherwise a single
        // clWindowFrame frame is drawn.
        if (Ctl3D()) {
            c.Brush().SetColor(clWindowFrame);
            c.FrameRect(Rect(r.Left + 1, r.Top + 1, r.Right, r.Bottom));
            c.Brush().SetColor(clBtnFace);
            c.FrameRect(Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1));
            DrawEdge(c.Handle(), r, BDR_SUNKENOUTER, BF_ADJUST | BF_RECT);
        } else {
            c.Brush().SetColor(clWindowFrame);
            c.FrameRect(r);
        }
    });
}

// ---- focus and mouse -------------------------------------------------------------------------

void TZRKCustomControl::WMSetFocus(TMessage& m) {
    TZRKBaseCustomControl::WndProc(m);
    // Posting defers OnAfterEnter until the current focus handling has finished.
    PostMessage(Handle(), CM_ZRKAFTERENTER);
    if (FFaceController) {
        FaceStateChanged();
        SettingsChanged(nullptr);
    }
}

void TZRKCustomControl::WMKillFocus(TMessage& m) {
    TZRKBaseCustomControl::WndProc(m);
    // The post is made only while a window handle still exists.
    if (HandleAllocated()) PostMessage(Handle(), CM_ZRKAFTEREXIT);
    if (FFaceController) {
        FaceStateChanged();
        SettingsChanged(nullptr);
    }
}

void TZRKCustomControl::DoEnter() {
    TZRKBaseCustomControl::DoEnter();
    // FEntered is set before the provider is told of the state change.
    FEntered = true;
    FaceStateChanged();
    // Flat or face-controlled controls show the hot border while focused.
    if (FFlat || FFaceController) DrawHotBorder();
}

void TZRKCustomControl::DoExit() {
    FEntered = false;
    FaceStateChanged();
    // FEntered is cleared first. DrawNormalBorder still skips drawing while Focused() or the mouse
    // is above.
    DrawNormalBorder();
    TZRKBaseCustomControl::DoExit();
}

void TZRKCustomControl::FaceMouseChanged(bool above) {
    FaceStateChanged();
    // FInternalMouseAbove records the hover state the provider was last told. BackUpdate then
    // refreshes the children's copies.
    FInternalMouseAbove = above;
    Realign();
    SettingsChanged(nullptr);
    BackUpdate();
}

void TZRKCustomControl::DoMouseEnter() {
    TZRKBaseCustomControl::DoMouseEnter();
    // Set first: the face controller reads it to find the control's state.
    FMouseAbove = true;
    // The provider is told only on the transition, so a repeated enter while already reported does
    // not notify it again.
    if (FFaceController && !FInternalMouseAbove) FaceMouseChanged(true);
    if (FFlat && !FEntered) DrawHotBorder();
}

void TZRKCustomControl::DoMouseExit() {
    FMouseAbove = false;
    if (!FEntered && FFlat && !FInternalMouseAbove) DrawNormalBorder();
    TPoint p = ScreenToClient(TInputManager::Get().CursorPos());
    // Leaving into a child keeps the hover state. Only a cursor outside the client rectangle
    // reports false to the provider.
    if (FFaceController && !ClientRect().Contains(p)) FaceMouseChanged(false);
    TZRKBaseCustomControl::DoMouseExit();
}

// ---- moving and sizing -----------------------------------------------------------------------

int TZRKCustomControl::HitTest(TPoint screen) {
    // A WM_NCHITTEST is built from screen coordinates and run through this class's handler, so
    // callers get the move and size codes.
    TMessage m{WM_NCHITTEST, 0, MakeLParam(screen.X, screen.Y), 0};
    WMNCHitTest(m);
    return int(m.Result);
}

void TZRKCustomControl::WMNCHitTest(TMessage& m) {
    // The base result is computed first, and every later rule keys on it.
    TZRKBaseCustomControl::WndProc(m);
    if (HasState(TComponentStateFlag::csDesigning) || FLocked) return;
    int inherited = int(m.Result);
    TPoint p = ScreenToClient({GetXLParam(m.LParam), GetYLParam(m.LParam)});
    // Sizing is considered only for hits the base reports as client area.
    if (FAllowSize && inherited == HTCLIENT) {
        int code = HTNOWHERE;
        if (FShowGrip) {
            TRect g;
            GetGripArea(g);
            // With a grip, any point at or right-below the grip's top-left counts as the
            // bottom-right corner.
            if (p.X >= g.Left && p.Y >= g.Top) code = HTBOTTOMRIGHT;
        } else {
            TRect r = ClientRect();
            InflateRect(r, -FBorderSense, -FBorderSense);
            // Example: a 100 by 40 client with FBorderSense 4 gives an inner rectangle of 4 to 96
            // by 4 to 36. Point (98,20) gives col 2 in the middle row, which is HTRIGHT.
            int col = p.X > r.Right ? 2 : p.X < r.Left ? 1 : 0; // right, left, between
            if (p.Y > r.Bottom)
                code = col == 2 ? HTBOTTOMRIGHT : col == 1 ? HTBOTTOMLEFT : HTBOTTOM;
            else if (p.Y < r.Top)
                code = col == 2 ? HTTOPRIGHT : col == 1 ? HTTOPLEFT : HTTOP;
            else
                code = col == 2 ? HTRIGHT : col == 1 ? HTLEFT : HTNOWHERE;
        }
        if (code != HTNOWHERE) {
            m.Result = code;
            return;
        }
    }
    // Aligned controls, disabled moving and non-client hits keep the base result.
    if (Align() != TAlign::alNone || !FAllowMove || inherited != HTCLIENT) return;
    TRect area;
    GetMoveArea(area);
    if (!area.Contains(p)) return;
    // In a windowed control, a point over a child control is left alone.
    if (FWindowed && ControlAtPos(p, true)) return;
    // HTCAPTION lets the system drag the window.
    m.Result = HTCAPTION;
}

// The press that starts a move or size: only now does the control take the state.
void TZRKCustomControl::WMEnterSizeMove(TMessage& m) {
    // The hit code is read from WParam, and only a caption hit counts as starting a move.
    int hit = int(m.WParam);
    if (hit == HTCAPTION) {
        FMoving = true;
        TPoint p = ScreenToClient(TInputManager::Get().CursorPos());
        // A synthetic MouseMove at the current cursor tells the control where the drag started.
        MouseMove(TShiftState(), p.X, p.Y);
    }
    if (FAutoBring) BringToFront();
}

void TZRKCustomControl::WMExitSizeMove(TMessage&) {
    // Only a move that began on a caption hit ends with DoMove and OnMove.
    if (!FMoving) return;
    FMoving = false;
    DoMove();
}

void TZRKCustomControl::DoMove() {
    OnMove(this);
}

void TZRKCustomControl::WMMove(TMessage& m) {
    TZRKBaseCustomControl::WndProc(m);
    // A move changes which part of the background lies below the control. Only bitmap users need
    // the buffer dropped and a repaint.
    if (!UsesBackBitmap()) return;
    if (FBackFX) FBackFX->DestroyBuffer(); // none yet while the constructor sizes the control
    Invalidate();
}

void TZRKCustomControl::WMSize(TMessage& m) {
    TZRKBaseCustomControl::WndProc(m);
    // Any resize drops the effect buffer. Bitmap users also refresh their children through
    // BackUpdate.
    if (FBackFX) FBackFX->DestroyBuffer(); // none yet while the constructor sizes the control
    if (UsesBackBitmap())
        BackUpdate();
    else
        Invalidate();
}

// ---- messages --------------------------------------------------------------------------------

void TZRKCustomControl::CMTransparentChanged(TMessage&) {
    // Recreating the window applies the changed opaque style. A hidden control or one without a
    // handle is left as it is.
    if (Visible() && HandleAllocated()) RecreateWnd();
}

void TZRKCustomControl::CMBackChanged(TMessage&) {
    // Only controls that use the bitmap pass the parent-background change on to their children.
    if (!UsesBackBitmap()) return;
    TMessage b{CM_ZRKPARENTBACKCHANGED, 0, 0, 0};
    Broadcast(b);
}

void TZRKCustomControl::CMEnabledChanged(TMessage& m) {
    // The provider is told before the base handles the enabled change.
    FaceStateChanged();
    TZRKBaseCustomControl::WndProc(m);
}

void TZRKCustomControl::CMSysColorChange(TMessage& m) {
    TZRKBaseCustomControl::WndProc(m);
    // A transparent control skips the repaint when system colours change.
    if (!FTransparent) Invalidate();
}

void TZRKCustomControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_NCHITTEST:
        return WMNCHitTest(m);
    case WM_ERASEBKGND:
        return WMEraseBkgnd(m);
    case WM_SETFOCUS:
        return WMSetFocus(m);
    case WM_KILLFOCUS:
        return WMKillFocus(m);
    case WM_MOVE:
        return WMMove(m);
    case WM_SIZE:
        return WMSize(m);
    case WM_ENTERSIZEMOVE:
        return WMEnterSizeMove(m);
    case WM_EXITSIZEMOVE:
        return WMExitSizeMove(m);
    case WM_THEMECHANGED:
        TZRKBaseCustomControl::WndProc(m);
        // ThemeChanged also returns at design time on its own. This test keeps it from running
        // there after the base handled the message.
        if (!HasState(TComponentStateFlag::csDesigning)) ThemeChanged();
        return;
    case CM_ZRKTHEMECHANGED:
        return ThemeChanged();
    case CM_ZRKTRANSPARENTCHANGED:
        return CMTransparentChanged(m);
    case CM_ZRKBACKCHANGED:
        return CMBackChanged(m);
    case CM_ZRKAFTERENTER:
        // The posted after-focus messages raise the OnAfterEnter and OnAfterExit events.
        return OnAfterEnter(this);
    case CM_ZRKAFTEREXIT:
        return OnAfterExit(this);
    case CM_ENABLEDCHANGED:
        return CMEnabledChanged(m);
    case CM_SYSCOLORCHANGE:
        return CMSysColorChange(m);
    case CM_STYLECHANGED:
        // The message is swallowed and does not reach the base.
        return; // the class library's own style changes do not concern the family
    default:
        TZRKBaseCustomControl::WndProc(m);
    }
}

} // namespace zrk
