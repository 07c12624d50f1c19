// SPDX-License-Identifier: MIT
// The windowless bases of the family.  TZRKBaseControl: mouse enter/exit events and the
// design-time frame.  TZRKBaseGraphicControl: theme mode with inheritance, transparency over
// the parent's background, the image-list reference, an update counter that never goes
// below 0, the bounds-change event and the repaint rules.  TZRKGraphicControl adds a bevel.
#pragma once

#include "bases/ZRKBackground.h"
#include "platform/controls/GraphicControl.h"

#include <cstdint>
#include <memory>

namespace zrk {

class TChangeLink;

enum class TZRKBoundsChangeState : Byte { bcSize, bcPos };
using TZRKBoundsChangeStates = TSet<TZRKBoundsChangeState>;
using TZRKOnBoundsChangeEvent = TEvent<TObject*, TZRKBoundsChangeStates>;

class TZRKBaseControl : public TGraphicControl {
    ZRK_CLASS(TZRKBaseControl)
public:
    explicit TZRKBaseControl(TComponent* owner);
    ~TZRKBaseControl() override;
    // True: the control shows nothing of its own.
    virtual bool IsEmpty() { return true; }
    virtual int getZRKPackage() const { return ZRKPackageId; }
    TNotifyEvent OnMouseExit; // OnMouseEnter is the class library's
    void WndProc(TMessage& m) override;

protected:
    virtual void DoMouseEnter();
    virtual void DoMouseExit();
    void Paint() override;
};

class TZRKBaseGraphicControl : public TZRKBaseControl, public IZRKBackground {
    ZRK_CLASS(TZRKBaseGraphicControl)
public:
    explicit TZRKBaseGraphicControl(TComponent* owner);
    ~TZRKBaseGraphicControl() override;

    void BeginUpdate() noexcept { ++FUpdateCount; }
    // Never below 0; closing the outermost level with repaint runs SettingsChanged(nullptr).
    void EndUpdate(bool repaint);
    bool IsUpdating() const noexcept { return FUpdateCount > 0; }
    int UpdateCount() const noexcept { return FUpdateCount; }

    TZRKThemeMode ThemeMode() const noexcept { return FThemeMode; }
    void SetThemeMode(TZRKThemeMode v);
    bool ThemeGlobalMode() const noexcept { return FThemeGlobalMode; }
    void SetThemeGlobalMode(bool v);
    bool ParentThemeMode() const noexcept { return FParentThemeMode; }
    void SetParentThemeMode(bool v);
    bool CtlXP() const noexcept { return FThemeMode == TZRKThemeMode::ttmPlatform; }
    void SetCtlXP(bool v);
    TZRKThemeMode EffectiveThemeMode() const;
    bool IsThemed() const { return EffectiveThemeMode() != TZRKThemeMode::ttmNone; }

    bool Transparent() const noexcept { return FTransparent; }
    void SetTransparent(bool v);
    TZRKBitmapEffectObject* BackFX() const noexcept { return FBackFX.get(); }

    TCustomImageList* ImageList() const noexcept { return FImageList; }
    void SetImageList(TCustomImageList* v);
    // Index 0 ImageIndex (-1 allowed: no image), 1 ListIndex.
    int GetImageIndex(int index) const noexcept { return index == 0 ? FIndex : FListIndex; }
    void SetImageIndex(int index, int v);
    bool IMLEmpty();

    TZRKOnBoundsChangeEvent OnBoundsChange;

    virtual bool UsesParentBackBitmap();
    virtual void SettingsChanged(TObject* sender);
    virtual void ImageListChanged(TObject* sender);

    // ---- the background interface ----
    TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    bool BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned flags) override;
    bool isTransparentSet() override { return FTransparent; }
    TPoint BackMapPoint(TPoint p) override;
    HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override;
    TControl* BackControl(int) override { return nullptr; }
    int BackControlCount() override { return 0; }

    void SetBounds(int left, int top, int width, int height) override;
    void WndProc(TMessage& m) override;
    void DefineProperties(TFiler& filer) override;

protected:
    virtual void ThemeChanged();
    virtual void DoBoundsChange(TZRKBoundsChangeStates state);
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    // Refuses re-entrant painting while a descendant paints.
    bool Painting = false;

private:
    void RepaintNow();

    std::int32_t FUpdateCount = 0;
    bool FTransparent = true;
    TCustomImageList* FImageList = nullptr;
    int FIndex = 0;
    int FListIndex = 0;
    std::unique_ptr<TChangeLink> FChangeLink;
    std::unique_ptr<TZRKBitmapEffectObject> FBackFX;
    bool FThemeGlobalMode = false;
    bool FParentThemeMode = true;
    TZRKThemeMode FThemeMode = TZRKThemeMode::ttmNone;
};

class TZRKGraphicControl : public TZRKBaseGraphicControl {
    ZRK_CLASS(TZRKGraphicControl)
public:
    explicit TZRKGraphicControl(TComponent* owner);
    ~TZRKGraphicControl() override;
    TZRKBevel* Bevel() const noexcept { return FBevel.get(); }
    // Copies the given bevel.
    void SetBevel(TZRKBevel* v);

protected:
    virtual std::unique_ptr<TZRKBevel> BevelClass();
    void Paint() override;

private:
    std::unique_ptr<TZRKBevel> FBevel;
};

} // namespace zrk
