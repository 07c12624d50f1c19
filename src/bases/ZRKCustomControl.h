// SPDX-License-Identifier: MIT
// The windowed root and base of the family's controls.  TZRKBaseCustomControl adds the
// update bracket and the mouse enter/exit events; TZRKCustomControl adds the theme mode
// with parent and global inheritance, the opaque style, transparency through the parent's
// background, flat and hot borders, moving and sizing by mouse, posted after-enter and
// after-exit notices, the image-list link and the face-controller hooks.  Properties are
// published by the descendants.
#pragma once

#include "bases/ZRKBackground.h"
#include "platform/controls/CustomControl.h"

#include <memory>

namespace zrk {

class TChangeLink;

class TZRKBaseCustomControl : public TCustomControl {
    ZRK_CLASS(TZRKBaseCustomControl)
public:
    explicit TZRKBaseCustomControl(TComponent* owner);
    ~TZRKBaseCustomControl() override;

    void BeginUpdate() noexcept { ++FUpdateCount; }
    // Never below 0; the outermost close with repaint runs SettingsChanged(nullptr).
    virtual void EndUpdate(bool repaint);
    bool IsUpdating() const noexcept { return FUpdateCount > 0; }
    int UpdateCount() const noexcept { return FUpdateCount; }
    virtual void SettingsChanged(TObject* sender);
    virtual int getZRKPackage() const { return ZRKPackageId; }

    TNotifyEvent OnMouseExit; // OnMouseEnter is the class library's
    void WndProc(TMessage& m) override;

protected:
    virtual void DoMouseEnter();
    virtual void DoMouseExit();
    bool FNeedInvalidate = true;
    Word FUpdateCount = 0;
};

class TZRKCustomControl : public TZRKBaseCustomControl, public IZRKBackground, public IZRKControlPosSize {
    ZRK_CLASS(TZRKCustomControl)
public:
    explicit TZRKCustomControl(TComponent* owner);
    ~TZRKCustomControl() override;

    // ---- theme ----
    TZRKThemeMode ThemeMode() const noexcept { return FThemeMode; }
    void SetThemeMode(TZRKThemeMode v);
    bool ThemeGlobalMode() const noexcept { return FThemeGlobalMode; }
    void SetThemeGlobalMode(bool v);
    bool ParentThemeMode() const noexcept { return FParentThemeMode; }
    void SetParentThemeMode(bool v);
    // Legacy form data: True is ttmPlatform, False ttmNone.
    bool CtlXP() const noexcept { return FThemeMode == TZRKThemeMode::ttmPlatform; }
    void SetCtlXP(bool v);
    TZRKThemeMode EffectiveThemeMode() const;
    bool IsThemed() const { return EffectiveThemeMode() != TZRKThemeMode::ttmNone; }

    // ---- appearance ----
    bool Transparent() const noexcept { return FTransparent; }
    void SetTransparent(bool v);
    void SetParentBackground(bool v);
    bool Flat() const noexcept { return FFlat; }
    void SetFlat(bool v);
    bool MouseAbove() const noexcept { return FMouseAbove; }
    bool Entered() const noexcept { return FEntered; }
    TZRKBitmapEffectObject* BackFX() const noexcept { return FBackFX.get(); }
    void SetBackFX(TZRKBitmapEffectObject* v);
    bool FwdBackFX() const noexcept { return FFwdBackFX; }

    // ---- image list ----
    TCustomImageList* ImageList() const noexcept { return FImageList; }
    void SetImageList(TCustomImageList* v);
    // Index 0 ImageIndex, 1 ListIndex.
    int GetImageIndex(int index) const noexcept { return index == 0 ? FIndex : FListIndex; }
    void SetImageIndex(int index, int v);

    // ---- face controller ----
    IZRKFaceProvider* FaceController() const noexcept { return FFaceController; }
    void SetFaceController(IZRKFaceProvider* v);

    // ---- moving and sizing ----
    bool AllowMoving() const override { return FAllowMove; }
    void SetAllowMoving(bool v) override { FAllowMove = v; }
    bool AllowSizing() const override { return FAllowSize; }
    void SetAllowSizing(bool v) override { FAllowSize = v; }
    bool ControlLocked() const override { return FLocked; }
    void SetControlLocked(bool v) override { FLocked = v; }
    TRect MoveArea() override {
        TRect r;
        GetMoveArea(r);
        return r;
    }
    bool SizeGrip() const noexcept { return FShowGrip; }
    void SetSizeGrip(bool v) noexcept { FShowGrip = v; }
    bool AutoBring() const noexcept { return FAutoBring; }
    void SetAutoBring(bool v) noexcept { FAutoBring = v; }
    bool Windowed() const noexcept { return FWindowed; }
    void SetWindowed(bool v) noexcept { FWindowed = v; }
    int BorderSense() const noexcept { return FBorderSense; }
    void SetBorderSense(int v) noexcept { FBorderSense = Byte(v < 0 ? 0 : v > 255 ? 255 : v); }
    bool Moving() const noexcept { return FMoving; }
    TNotifyEvent OnMove, OnAfterEnter, OnAfterExit;

    // ---- the background interface ----
    TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    bool BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned flags) override;
    bool isTransparentSet() override { return FTransparent; }
    TPoint BackMapPoint(TPoint p) override;
    HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override;
    TControl* BackControl(int index) override { return Controls(index); }
    int BackControlCount() override { return ControlCount(); }
    virtual bool UsesBackBitmap();

    // ---- effective appearance (a face controller's answer, else the own value) ----
    TFont* EffectiveFont();
    TZRK3DCaption* Effective3DCaption();
    bool EffectiveTransparent();
    bool EffectiveBorderCtlXP();
    TColor EffectiveBackColor();
    TZRKFillObject* EffectiveFill();
    TZRKBitmapEffectObject* EffectiveBackFX();
    bool EffectiveBorderCtl3D();
    TZRKBevel* EffectiveBevel();

    // ---- the control's state as a face controller reads it ----
    virtual bool FaceFocused() { return Focused(); }
    virtual bool FaceMouseAbove() { return FMouseAbove; }
    virtual bool FaceTransparent() { return FTransparent; }
    virtual bool FaceCtlXP() { return CtlXP(); }
    virtual bool FaceCtl3D() { return Ctl3D(); }
    virtual bool FaceEnabled() { return Enabled(); }
    virtual TColor FaceColor() { return Color(); }

    void WndProc(TMessage& m) override;
    void DefineProperties(TFiler& filer) override;
    // The hit-test code for a screen point; answers codes only and changes nothing.
    int HitTest(TPoint screen);

protected:
    virtual void ThemeChanged();
    virtual void DoMove();
    virtual void GetMoveArea(TRect& r) { r = ClientRect(); }
    virtual void GetGripArea(TRect& r) { r = ClientRect(); }
    virtual void FlatChanging() {}
    virtual void FlatChanged() {}
    virtual void PaintBackground();
    // Fills `r` with Color unless themed.
    void PaintBackground(const TRect& r);
    virtual bool GetEmpty() { return true; }
    virtual bool IsReadOnlyState() { return false; }
    virtual void ImageListChanged(TObject* sender);
    virtual bool ImageMissing();
    virtual void DrawThemedBorder(TZRKThemeMode mode, TCanvas& canvas, const TRect& r);
    virtual void DrawNormalBorder();
    virtual void DrawHotBorder();
    void Paint() override;
    void CreateParams(TCreateParams& params) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void DoMouseEnter() override;
    void DoMouseExit() override;
    void DoEnter() override;
    void DoExit() override;
    // True when the opaque flag changed.
    bool UpdateOpaque();
    // Tells the face controller, if any, that a flag it reads changed.
    void FaceStateChanged();
    // Whether a panel hands its bitmap effect on to its children's background (off by default).
    void SetFwdBackFX(bool v) noexcept { FFwdBackFX = v; }

private:
    void WMNCHitTest(TMessage& m);
    void WMEraseBkgnd(TMessage& m);
    void WMSetFocus(TMessage& m);
    void WMKillFocus(TMessage& m);
    void WMMove(TMessage& m);
    void WMSize(TMessage& m);
    void WMEnterSizeMove(TMessage& m);
    void WMExitSizeMove(TMessage& m);
    void CMTransparentChanged(TMessage& m);
    void CMBackChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMSysColorChange(TMessage& m);
    void FaceMouseChanged(bool above);
    // Draws on the window's DC; `draw` gets the canvas and the window rectangle at 0,0.
    template <class F> void OnWindowCanvas(F draw);

    bool FAutoBring = true;
    bool FInternalMouseAbove = false;
    bool FFwdBackFX = false;
    bool FMouseAbove = false;
    bool FEntered = false;
    bool FFlat = false;
    bool FTransparent = false;
    TCustomImageList* FImageList = nullptr;
    int FIndex = 0;
    int FListIndex = 0;
    std::unique_ptr<TChangeLink> FChangeLink;
    bool FAllowMove = false;
    bool FAllowSize = false;
    bool FShowGrip = false;
    bool FMoving = false;
    bool FWindowed = false;
    bool FLocked = false;
    Byte FBorderSense = 4;
    IZRKFaceProvider* FFaceController = nullptr;
    std::unique_ptr<TZRKBitmapEffectObject> FBackFX;
    bool FThemeGlobalMode = false;
    TZRKThemeMode FThemeMode = TZRKThemeMode::ttmPlatform;
    bool FParentThemeMode = true;
    // The face's component as it was when set: a face being freed can no longer be asked.
    TComponent* FFaceComponent = nullptr;
};

} // namespace zrk
