// SPDX-License-Identifier: MIT
#include "bases/ZRKGraphicControl.h"

#include "paint/ZRKAlphaObject.h"
#include "paint/ZRKBevel.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "paint/ZRKImageAccess.h"
#include "platform/controls/WinControl.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeLink.h"
#include "platform/graphics/CustomImageList.h"

namespace zrk {

ZRK_CLASS_IMPL(TZRKBaseControl, TGraphicControl, nullptr)
ZRK_CLASS_IMPL(TZRKBaseGraphicControl, TZRKBaseControl, nullptr)
ZRK_CLASS_IMPL(TZRKGraphicControl, TZRKBaseGraphicControl, nullptr)

using CS = TComponentStateFlag;

// ---- TZRKBaseControl -------------------------------------------------------------------------

TZRKBaseControl::TZRKBaseControl(TComponent* owner) : TGraphicControl(owner) {}
TZRKBaseControl::~TZRKBaseControl() = default;

// OnMouseEnter fires only while the control is enabled; a disabled control gets the notice but
// raises nothing.
void TZRKBaseControl::DoMouseEnter() {
    if (Enabled()) OnMouseEnter(this);
}

void TZRKBaseControl::DoMouseExit() {
    if (Enabled()) OnMouseExit(this);
}

void TZRKBaseControl::WndProc(TMessage& m) {
    // A mouse notice counts for this control only when its LParam is 0 or this control itself; a
    // notice naming any other control is swallowed. Neither message reaches
    // TGraphicControl::WndProc, and at design time no event is raised.
    bool mine = m.LParam == 0 || m.LParam == LPARAM(this);
    switch (m.Msg) {
    case CM_MOUSEENTER:
        if (mine && !HasState(CS::csDesigning)) DoMouseEnter();
        return;
    case CM_MOUSELEAVE:
        if (mine && !HasState(CS::csDesigning)) DoMouseExit();
        return;
    default:
        TGraphicControl::WndProc(m);
    }
}

// At run time the base paints nothing. At design time it draws a dashed black frame over the whole
// bounds with a clear brush, so a control that shows nothing of its own can still be found on the
// form.
void TZRKBaseControl::Paint() {
    if (!HasState(CS::csDesigning)) return;
    TCanvas& c = Canvas();
    c.Pen().SetColor(clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(TPenStyle::psDash);
    c.SetCopyMode(cmSrcCopy);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(0, 0, Width(), Height());
}

// ---- TZRKBaseGraphicControl ------------------------------------------------------------------

TZRKBaseGraphicControl::TZRKBaseGraphicControl(TComponent* owner) : TZRKBaseControl(owner) {
    // Without csOpaque the parent paints the area first, which the default FTransparent = true
    // depends on. The position is kept and the size set to 30 by 30.
    FControlStyle.Exclude(TControlStyleFlag::csOpaque);
    FControlStyle.Include(TControlStyleFlag::csReplicatable);
    SetBounds(Left(), Top(), 30, 30);
    FChangeLink = std::make_unique<TChangeLink>();
    // Any change in the registered image list reaches ImageListChanged, and any change in the
    // bitmap effect reaches SettingsChanged, which repaints unless updating or quiet.
    FChangeLink->OnChange = TNotifyEvent(this, &TZRKBaseGraphicControl::ImageListChanged);
    FBackFX = std::make_unique<TZRKBitmapEffectObject>(this);
    FBackFX->SetOnChange(TNotifyEvent(this, &TZRKBaseGraphicControl::SettingsChanged));
}

// The handlers are cleared before anything is released, so a change raised during teardown calls
// nothing. The link is unregistered so the image list keeps no pointer to a link that is about to
// be freed.
TZRKBaseGraphicControl::~TZRKBaseGraphicControl() {
    FBackFX->SetOnChange(nullptr);
    FChangeLink->OnChange = nullptr;
    if (FImageList) FImageList->UnRegisterChanges(FChangeLink.get());
    FBackFX.reset();
    FChangeLink.reset();
}

// Example: BeginUpdate twice, then EndUpdate(true) leaves 1 and does not repaint; a second
// EndUpdate(true) reaches 0 and runs SettingsChanged; a third call finds 0 and does nothing.
void TZRKBaseGraphicControl::EndUpdate(bool repaint) {
    if (FUpdateCount <= 0) return; // an unmatched close leaves the counter at 0
    --FUpdateCount;
    if (FUpdateCount == 0 && repaint) SettingsChanged(nullptr);
}

TZRKThemeMode TZRKBaseGraphicControl::EffectiveThemeMode() const {
    return zrk::EffectiveThemeMode(this, FThemeMode, FParentThemeMode, FThemeGlobalMode);
}

void TZRKBaseGraphicControl::SetThemeMode(TZRKThemeMode v) {
    if (v == FThemeMode) return;
    FThemeMode = v;
    // While ThemeGlobalMode is on, the stored mode changes but ThemeChanged is not called.
    if (!FThemeGlobalMode) ThemeChanged();
}

void TZRKBaseGraphicControl::SetThemeGlobalMode(bool v) {
    if (v == FThemeGlobalMode) return;
    FThemeGlobalMode = v;
    ThemeChanged();
}

void TZRKBaseGraphicControl::SetParentThemeMode(bool v) {
    if (v == FParentThemeMode) return;
    FParentThemeMode = v;
    ThemeChanged();
}

void TZRKBaseGraphicControl::SetCtlXP(bool v) {
    // True maps to ttmPlatform and False to ttmNone. Because CtlXP is false for every mode but
    // ttmPlatform, SetCtlXP(false) leaves any other non-platform mode unchanged.
    if (v != CtlXP()) SetThemeMode(v ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone);
}

// Always repaints: a switch to ttmNone must replace the themed look on screen too.
void TZRKBaseGraphicControl::ThemeChanged() {
    Invalidate();
}

void TZRKBaseGraphicControl::SetTransparent(bool v) {
    if (v == FTransparent) return;
    FTransparent = v;
    // The repaint goes through CM_ZRKTRANSPARENTCHANGED, which WndProc turns into RepaintNow when
    // the control is visible, so a descendant can handle the message instead.
    Perform(CM_ZRKTRANSPARENTCHANGED);
}

// The old list is unregistered and its free notification removed before the switch, so it no
// longer calls back. Registering FreeNotification on the new list makes Notification clear the
// pointer when that list is freed. ImageListChanged runs even when the new value is nullptr.
void TZRKBaseGraphicControl::SetImageList(TCustomImageList* v) {
    if (v == FImageList) return;
    if (FImageList) {
        FImageList->UnRegisterChanges(FChangeLink.get());
        FImageList->RemoveFreeNotification(this);
    }
    FImageList = v;
    if (FImageList) {
        FImageList->RegisterChanges(FChangeLink.get());
        FImageList->FreeNotification(this);
    }
    ImageListChanged(this);
}

// ImageIndex accepts -1 and up, ListIndex accepts 0 and up; lower values are dropped without
// notice. Example: (0, -1) stores -1, while (1, -1) is ignored. A repaint follows only when a list
// is set.
void TZRKBaseGraphicControl::SetImageIndex(int index, int v) {
    int& field = index == 0 ? FIndex : FListIndex;
    int lowest = index == 0 ? -1 : 0;
    if (v == field || v < lowest) return;
    field = v;
    if (FImageList) ImageListChanged(this);
}

bool TZRKBaseGraphicControl::IMLEmpty() {
    return !FImageList || !ListImageExists(FImageList, FListIndex, FIndex);
}

// Nothing is painted while updating or before the parent has a window. A transparent control is
// invalidated, so it paints after the parent has drawn what lies beneath it; an opaque one
// repaints at once.
void TZRKBaseGraphicControl::RepaintNow() {
    if (IsUpdating() || !Parent() || !Parent()->HandleAllocated()) return;
    if (FTransparent)
        Invalidate(); // painted later together with what lies under it
    else
        Repaint();
}

void TZRKBaseGraphicControl::SettingsChanged(TObject*) {
    // Changes made while updating, loading, reading or destroying are dropped, not queued;
    // EndUpdate(true) makes up for the update case.
    if (FUpdateCount > 0 || HasState(CS::csLoading) || HasState(CS::csReading) || HasState(CS::csDestroying))
        return;
    RepaintNow();
}

void TZRKBaseGraphicControl::ImageListChanged(TObject*) {
    SettingsChanged(nullptr);
}

bool TZRKBaseGraphicControl::UsesParentBackBitmap() {
    return FTransparent && BackBitmapCheck();
}

TBitmap* TZRKBaseGraphicControl::BackBitmap() {
    // The bitmap is the parent's (or the form component's), whatever this control's flag.
    TWinControl* parent = Parent();
    // The form's background component wins over the parent's own background interface; with
    // neither there is no bitmap.
    if (IZRKBackground* f = FormBackground(parent)) return f->BackBitmap();
    if (IZRKBackground* p = ParentBackgroundOf(parent)) return p->BackBitmap();
    return nullptr;
}

bool TZRKBaseGraphicControl::BackBitmapCheck() {
    return ZRKBackBitmapCheck(this, FTransparent);
}

TPoint TZRKBaseGraphicControl::BackMapPoint(TPoint p) {
    return ZRKBackMapPoint(this, FTransparent, p);
}

// The flags are unused. The result is true even when no bitmap exists, so a caller treats the area
// as handled although nothing was copied.
bool TZRKBaseGraphicControl::BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned) {
    if (TBitmap* bmp = BackBitmap()) {
        TPoint at = BackMapPoint(src);
        BitBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), bmp->Canvas()->Handle(),
               at.X, at.Y, SRCCOPY);
    }
    return true;
}

void TZRKBaseGraphicControl::BackUpdate() {
    // A hidden control skips everything, keeping its effect buffer. Otherwise the buffer is
    // destroyed so the next paint rebuilds it from the moved or changed background.
    if (!Visible()) return;
    if (!HasState(CS::csLoading) && UsesParentBackBitmap()) SettingsChanged(nullptr);
    FBackFX->DestroyBuffer();
}

void TZRKBaseGraphicControl::SetBounds(int left, int top, int width, int height) {
    // Bounds are compared after the inherited call, so the event reports what actually changed.
    // Example: a move from (0,0) to (5,0) at the same size gives bcPos alone; nothing is raised
    // while loading.
    int l = Left(), t = Top(), w = Width(), h = Height();
    TZRKBaseControl::SetBounds(left, top, width, height);
    TZRKBoundsChangeStates state;
    if (Left() != l || Top() != t) state.Include(TZRKBoundsChangeState::bcPos);
    if (Width() != w || Height() != h) state.Include(TZRKBoundsChangeState::bcSize);
    if (!state.Empty() && !HasState(CS::csLoading)) DoBoundsChange(state);
}

void TZRKBaseGraphicControl::DoBoundsChange(TZRKBoundsChangeStates state) {
    OnBoundsChange(this, state);
}

void TZRKBaseGraphicControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_ZRKTHEMECHANGED:
        return ThemeChanged();
    // A system theme change is ignored at design time, yet still answered with 1;
    // CM_ZRKTHEMECHANGED always runs ThemeChanged.
    case WM_THEMECHANGED:
        if (!HasState(CS::csDesigning)) ThemeChanged();
        m.Result = 1;
        return;
    case CM_ZRKTRANSPARENTCHANGED:
        if (Visible()) RepaintNow();
        return;
    default:
        TZRKBaseControl::WndProc(m);
    }
}

void TZRKBaseGraphicControl::DefineProperties(TFiler& filer) {
    TZRKBaseControl::DefineProperties(filer);
    // Stream data for the image list and the legacy CtlXP flag is applied through the setters, so
    // registration and theme repaint happen as they would for a direct call.
    DefineZRKStreamProperties(
        filer, FImageList, [this](TCustomImageList* l) { SetImageList(l); }, [this](bool v) { SetCtlXP(v); });
}

void TZRKBaseGraphicControl::Loaded() {
    TZRKBaseControl::Loaded();
    // During loading SettingsChanged drops repaints, so the image refresh is repeated here, but
    // only when ZRKInternalOwns accepts the list.
    if (FImageList && ZRKInternalOwns(FImageList)) ImageListChanged(this);
}

void TZRKBaseGraphicControl::Notification(TComponent* component, TOperation operation) {
    TZRKBaseControl::Notification(component, operation);
    // Removal of the image list goes through SetImageList(nullptr) and so also unregisters the
    // link. The alpha object's list reference is cleared too, except while this control is itself
    // being destroyed.
    if (operation != TOperation::opRemove) return;
    if (component == FImageList) SetImageList(nullptr);
    if (FBackFX && !HasState(CS::csDestroying))
        if (TZRKAlphaObject* a = FBackFX->AlphaBlend(); a && a->ImageList() == component)
            a->SetImageList(nullptr);
}

// ---- TZRKGraphicControl ----------------------------------------------------------------------

TZRKGraphicControl::TZRKGraphicControl(TComponent* owner) : TZRKBaseGraphicControl(owner) {
    // Called from the constructor, BevelClass resolves to this class's version; a descendant's
    // override is not used here.
    FBevel = BevelClass();
    FBevel->SetOnChange(
        TNotifyEvent(static_cast<TZRKBaseGraphicControl*>(this), &TZRKBaseGraphicControl::SettingsChanged));
}

TZRKGraphicControl::~TZRKGraphicControl() {
    FBevel->SetOnChange(nullptr);
    FBevel.reset();
}

std::unique_ptr<TZRKBevel> TZRKGraphicControl::BevelClass() {
    return std::make_unique<TZRKBevel>(this);
}

void TZRKGraphicControl::SetBevel(TZRKBevel* v) {
    // A null bevel is ignored; otherwise its settings are copied into the owned bevel, which stays
    // the same object, and CM_ZRKBEVELCHANGED is sent.
    if (!v) return;
    FBevel->Assign(v);
    Perform(CM_ZRKBEVELCHANGED);
}

void TZRKGraphicControl::Paint() {
    if (HasState(CS::csLoading)) return;
    // The bevel is painted when the control shows something or the bevel has width; otherwise the
    // base draws its design-time frame.
    if (!IsEmpty() || FBevel->BevelExtend() != 0)
        FBevel->PaintBevel(Canvas(), ClientRect(), Transparent());
    else
        TZRKBaseGraphicControl::Paint();
}

} // namespace zrk
