// SPDX-License-Identifier: MIT
// The family's push button: the native push button (focus, Space and Enter, Default, Cancel,
// ModalResult) created owner-drawn, painted in one of the fourteen face styles, classic or
// themed, with a glyph and caption laid out by the button layout, an optional drop-down
// menu, repeated clicks while the left button is held, hot tracking and a background copied
// from the parent.  The repeat timer never clicks a disabled button and stops when the
// button is released, disabled, hidden, loses the mouse capture or gets WM_CANCELMODE.
#pragma once

#include "bases/ZRKBackground.h"
#include "paint/ZRKButtonFace.h"
#include "paint/ZRKGlyphTextLayout.h"
#include "platform/widgets/Button.h"

#include <memory>

namespace zrk {

class TCanvas;
class TChangeLink;
class TPopupMenu;
class TZRKFxCaption;
class TZRKGlyph;
class TZRKTimer;
struct TDrawItemStruct;

class TZRKCustomButton : public TButton, public IZRKBackground {
    ZRK_CLASS(TZRKCustomButton)
public:
    explicit TZRKCustomButton(TComponent* owner);
    ~TZRKCustomButton() override;

    // ---- look ----
    TZRKUserButtonStyle ButtonStyle() const noexcept { return FExtStyle; }
    void SetButtonStyle(TZRKUserButtonStyle v);
    TZRKUserButtonStyle ExtStyle() const noexcept { return FExtStyle; }
    void SetExtStyle(TZRKUserButtonStyle v) { SetButtonStyle(v); }
    // The older three-way style; setting it picks the face style of the same ordinal.
    TZRKNormalButtonStyle Style() const noexcept { return FStyle; }
    void SetStyle(TZRKNormalButtonStyle v);
    TZRKButtonLayout* ButtonLayout() const noexcept { return FButtonLayout.get(); }
    void SetButtonLayout(TZRKButtonLayout* v); // copies
    TZRKFxCaption* FontFX() const noexcept { return FFontFx.get(); }
    void SetFontFX(TZRKFxCaption* v); // copies
    bool MultiLine() const noexcept { return FMultiLine; }
    void SetMultiLine(bool v);
    bool UseCaption() const noexcept { return FUseCaption; }
    void SetUseCaption(bool v);
    bool HideHint() const noexcept { return FHideHint; }
    void SetHideHint(bool v) noexcept { FHideHint = v; }

    // ---- glyph ----
    TBitmap* Glyph() const;
    // The glyph bitmap is stored only when it is the button's own.
    bool IsGlyphStored() const noexcept { return !FImageList && FGlyphKind == TZRKGlyphKind::gkCustom; }
    void SetGlyph(TBitmap* v);
    int NumGlyphs() const;
    void SetNumGlyphs(int v);
    TZRKGlyphKind GlyphKind() const noexcept { return FGlyphKind; }
    void SetGlyphKind(TZRKGlyphKind v);
    TZRKGlyph* GlyphObject() const noexcept { return FGlyph.get(); }
    TCustomImageList* ImageList() const noexcept { return FImageList; }
    void SetImageList(TCustomImageList* v);
    int ImageIndex() const noexcept { return FIndex; }
    void SetImageIndex(int v);
    int ListIndex() const noexcept { return FListIndex; }
    void SetListIndex(int v);

    // ---- theme ----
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

    // ---- drop-down menu ----
    TPopupMenu* DropDownMenu() const noexcept { return FDropDown; }
    void SetDropDownMenu(TPopupMenu* v);
    int DropDownIndent() const noexcept { return FDropDownIndent; }
    void SetDropDownIndent(int v);
    bool DropDownRight() const noexcept { return FDropDownRight; }
    void SetDropDownRight(bool v);
    bool Dropped() const noexcept { return FDropped; }
    // Pops the menu up below the button (or right of it) and returns when it closed.
    void DropDown();

    // ---- repeated clicks ----
    bool RepeatedClick() const noexcept { return FRepeatedClick; }
    void SetRepeatedClick(bool v);
    Word RepeatingDelay() const noexcept { return FRepeatingDelay; }
    void SetRepeatingDelay(Word v) noexcept { FRepeatingDelay = v; }
    Word RepeatingInterval() const noexcept { return FRepeatingInterval; }
    void SetRepeatingInterval(Word v) noexcept { FRepeatingInterval = v; }
    bool UseGlobalTimer() const noexcept { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool v) noexcept { FUseGlobalTimer = v; }

    // The state the last paint showed, and the hot flag.
    TZRKButtonState State() const noexcept { return FState; }
    bool MouseOver() const noexcept { return FMouseOver; }
    // Wears the default frame.
    bool IsFocused() const noexcept { return IsActive(); }

    TNotifyEvent OnDropDown, OnMouseExit; // OnMouseEnter is the class library's

    void Click() override;
    void WndProc(TMessage& m) override;
    void SetBounds(int left, int top, int width, int height) override;
    void DefineProperties(TFiler& filer) override;

    // ---- the background interface ----
    TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    // Without a background bitmap nothing is copied (and the answer is still true).
    bool BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned flags) override;
    bool isTransparentSet() override;
    TPoint BackMapPoint(TPoint p) override;
    HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override { Invalidate(); }
    TControl* BackControl(int) override { return nullptr; }
    int BackControlCount() override { return 0; }
    virtual int getZRKPackage() const { return ZRKPackageId; }

protected:
    virtual void ThemeChanged();
    virtual void DoBoundsChange(int) {}
    virtual void DrawCaptionAndGlyph(TCanvas& canvas, TRect r, Cardinal flags);
    virtual void DrawButton(const TDrawItemStruct& d);
    void MeasureItem(TMeasureItemStruct& mis) const;
    virtual void RepeatTimerClick(TObject* sender);
    // The flags DrawButtonFace gets for a request with the given ODS_ item state.
    Word FaceFlags(UINT itemState) const;
    void CreateParams(TCreateParams& params) override;
    void FontChanged(TObject* sender) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void SettingsChanged(TObject* sender); // the font-change rule
    void ReloadGlyph(TObject* sender);
    void LoadGlyphFromList(bool invalidate);
    void StopRepeat();
    void Redraw();
    void MouseEntered();
    void MouseLeft();

    std::unique_ptr<TZRKButtonLayout> FButtonLayout;
    std::unique_ptr<TCanvas> FCanvas;
    TPopupMenu* FDropDown = nullptr;
    int FDropDownIndent = 0;
    bool FDropDownRight = false;
    bool FDropped = false;
    std::unique_ptr<TZRKFxCaption> FFontFx;
    bool FMouseOver = false;
    bool FMultiLine = false;
    bool FRepeatedClick = false;
    Word FRepeatingDelay = 500;
    Word FRepeatingInterval = 100;
    TZRKButtonState FState = TZRKButtonState::bsUp;
    TZRKNormalButtonStyle FStyle = TZRKNormalButtonStyle::nbsAutoDetect;
    TZRKUserButtonStyle FExtStyle = TZRKUserButtonStyle::ubsWin40;
    std::unique_ptr<TZRKTimer> FTimerID;
    bool FHideHint = true;
    bool FUseCaption = true;
    TCustomImageList* FImageList = nullptr;
    int FIndex = 0;
    int FListIndex = 0;
    std::unique_ptr<TChangeLink> FChangeLink;
    bool FUseGlobalTimer = false;
    bool FParentThemeMode = true;
    TZRKThemeMode FThemeMode = TZRKThemeMode::ttmPlatform;
    bool FThemeGlobalMode = false;
    bool FGlyphUpdating = false;
    bool FPainting = false;
    std::unique_ptr<TZRKGlyph> FGlyph;
    TZRKGlyphKind FGlyphKind = TZRKGlyphKind::gkCustom;
};

// The published push button.
class TZRKButton : public TZRKCustomButton {
    ZRK_CLASS(TZRKButton)
public:
    using TZRKCustomButton::TZRKCustomButton;
};

} // namespace zrk
