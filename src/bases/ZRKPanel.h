// SPDX-License-Identifier: MIT
// The family's containers, one concern per layer: TZRKCustomPanel accepts children;
// TZRKCustomBevelPanel draws a bevel around the client area its children align in, flat
// or not, with an optional size grip; TZRKCustomParentPanel keeps a background bitmap of the
// control's size that transparent children copy from, rebuilt only when the size or a
// setting changes; TZRKCustomPanelFill paints that bitmap from a fill object.
// TZRKSimplePanel publishes the bevel panel.
#pragma once

#include "bases/ZRKCustomControl.h"
#include "paint/ZRKGraph.h"

#include <memory>

namespace zrk {

class TBitmap;
class TZRK3DCaption;
class TZRKBevel;
class TZRKFillObject;
class TZRKFxCaption;

class TZRKCustomPanel : public TZRKCustomControl {
    ZRK_CLASS(TZRKCustomPanel)
public:
    explicit TZRKCustomPanel(TComponent* owner);
    // The inherited background, 24 bits per pixel while a bitmap effect works on it.
    TBitmap* BackBitmap() override;
    // The background under `dest` (read at `dest` moved by `src`), through the bitmap effect
    // when one is on and not handed on to the children.
    bool BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned flags) override;
    void WndProc(TMessage& m) override;
};

class TZRKCustomBevelPanel : public TZRKCustomPanel {
    ZRK_CLASS(TZRKCustomBevelPanel)
public:
    explicit TZRKCustomBevelPanel(TComponent* owner);
    ~TZRKCustomBevelPanel() override;

    TZRKBevel* Bevel() const noexcept { return FBevel.get(); }
    void SetBevel(TZRKBevel* v);
    bool NoHandleUpdate() const noexcept { return FNoHandleUpdate; }
    void SetNoHandleUpdate(bool v) noexcept { FNoHandleUpdate = v; }
    // The face controller's bevel when it supplies one, else the own.
    TZRKBevel* PanelBevel();
    void SettingsChanged(TObject* sender) override;
    void WndProc(TMessage& m) override;

protected:
    virtual void CreateBevel();
    void AlignControls(TControl* control, TRect& rect) override;
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void ThemeChanged() override;
    void GetGripArea(TRect& r) override;
    bool GetEmpty() override;
    void DoMouseEnter() override;
    void DoEnter() override;
    void DrawNormalBorder() override;
    void DrawHotBorder() override;
    void DrawGrip();
    void DrawDesignPlaceholder();
    // The flat look on `canvas` (client coordinates): the bevel while hot, else its rings in
    // the back colour.  The border hooks run outside a paint pass and draw on a client DC.
    void PaintFlatBevel(TCanvas& canvas, bool hot);

    std::unique_ptr<TZRKBevel> FBevel;
    bool FNoHandleUpdate = false;
};

class TZRKCustomParentPanel : public TZRKCustomBevelPanel {
    ZRK_CLASS(TZRKCustomParentPanel)
public:
    explicit TZRKCustomParentPanel(TComponent* owner);
    ~TZRKCustomParentPanel() override;

    bool QuickDraw() const noexcept { return FQuickDraw; }
    void SetQuickDraw(bool v) noexcept { FQuickDraw = v; }
    bool Empty() { return GetEmpty(); }
    // The panel's own background bitmap, or nullptr.
    TBitmap* Back() const noexcept { return FBack.get(); }
    // Rebuilds the background bitmap; without `force` only when its size is stale.
    virtual void UpdateBackground(bool force);

    TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    bool BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned flags) override;
    TPoint BackMapPoint(TPoint p) override;
    bool UsesBackBitmap() override;
    void SettingsChanged(TObject* sender) override;
    void WndProc(TMessage& m) override;
    // Take the background from the grandparent when this panel is transparent.
    bool FDSupport() const noexcept { return FFDSupport; }
    void SetFDSupport(bool v);
    void BackUpdate() override;

protected:
    // Whether the panel holds a bitmap of its own at all.
    virtual bool WantsBack();
    // Whether the size shortcut may skip a rebuild.
    virtual bool KeepsSameSize() { return true; }
    // Draws the panel's own background into the freshly sized bitmap.
    virtual void PaintBack(TBitmap& bmp);
    void PaintBackground() override;
    void Paint() override;
    void Loaded() override;
    void CreateWnd() override;
    bool GetEmpty() override;
    // A new picture: the children copy anew.
    void ImageListChanged(TObject* sender) override;
    // Runs over a freshly built bitmap, the copy of the parent's background included.
    virtual void ApplyBackFX(TBitmap&) {}
    // The grandparent's background interface when FDSupport lets this transparent panel read
    // it and the grandparent has a bitmap; else nullptr.
    IZRKBackground* GrandparentSource();

    std::unique_ptr<TBitmap> FBack;
    bool FQuickDraw = false;
    bool FFDSupport = false;
};

class TZRKCustomPanelFill : public TZRKCustomParentPanel {
    ZRK_CLASS(TZRKCustomPanelFill)
public:
    explicit TZRKCustomPanelFill(TComponent* owner);
    ~TZRKCustomPanelFill() override;

    TZRKFillObject* FillObject() const noexcept { return FFillObject.get(); }
    void SetFillObject(TZRKFillObject* v);
    // The face controller's fill when it supplies one, else the own.
    TZRKFillObject* PanelFill();
    TZRKAlignment Alignment() const noexcept { return FAlignment; }
    void SetAlignment(TZRKAlignment v);
    bool TransparentBorder() const noexcept { return FTransparentBorder; }
    void SetTransparentBorder(bool v);
    // The caption's effects: 3D style, angle and position.
    TZRKFxCaption* FontFx() const noexcept { return FFontFx.get(); }
    void SetFontFx(TZRKFxCaption* v);
    // The face controller's caption when it supplies one, else the own.
    TZRK3DCaption* PanelCaption();
    void UpdateBackground(bool force) override;
    void SettingsChanged(TObject* sender) override;
    void WndProc(TMessage& m) override;

protected:
    bool WantsBack() override;
    bool KeepsSameSize() override;
    void PaintBack(TBitmap& bmp) override;
    void Paint() override;
    void Resize() override;
    void Loaded() override;
    void ApplyBackFX(TBitmap& bmp) override;
    bool GetEmpty() override;
    // The list's image becomes the fill's list bitmap (the sfBitmapList style shows it).
    void ImageListChanged(TObject* sender) override;
    virtual void DrawCaption(TRect r, TZRKAlignment alignment);

    std::unique_ptr<TZRKFillObject> FFillObject;
    TZRKAlignment FAlignment = TZRKAlignment::agCenter;
    bool FTransparentBorder = false;
    std::unique_ptr<TZRKFxCaption> FFontFx;
};

class TZRKSimplePanel : public TZRKCustomBevelPanel {
    ZRK_CLASS(TZRKSimplePanel)
public:
    explicit TZRKSimplePanel(TComponent* owner);

    bool ShowGrip() const noexcept { return SizeGrip(); }
    void SetShowGrip(bool v);
    bool GetAllowMoving() const { return AllowMoving(); }
    void PutAllowMoving(bool v) { SetAllowMoving(v); }
    bool GetAllowSizing() const { return AllowSizing(); }
    void PutAllowSizing(bool v) { SetAllowSizing(v); }
    bool GetControlLocked() const { return ControlLocked(); }
    void PutControlLocked(bool v) { SetControlLocked(v); }
    TZRKThemeMode GetThemeMode() const noexcept { return ThemeMode(); }
    void PutThemeMode(TZRKThemeMode v) { SetThemeMode(v); }
    bool GetThemeGlobalMode() const noexcept { return ThemeGlobalMode(); }
    void PutThemeGlobalMode(bool v) { SetThemeGlobalMode(v); }
    bool GetTransparent() const noexcept { return Transparent(); }
    void PutTransparent(bool v) { SetTransparent(v); }
    bool GetParentBackground() const noexcept { return ParentBackground(); }
    void PutParentBackground(bool v) { SetParentBackground(v); }
    bool GetCtlXP() const noexcept { return CtlXP(); }
    void PutCtlXP(bool v) { SetCtlXP(v); }
    void WndProc(TMessage& m) override;

protected:
    void AlignControls(TControl* control, TRect& rect) override;

private:
    // bmWindows while themed: the platform border is gone and a 1-pixel themed ring replaces it.
    bool ThemedWindowsBorder();
    void WMNCCalcSize(TMessage& m);
    void WMNCPaint(TMessage& m);
};

} // namespace zrk
