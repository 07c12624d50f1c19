// SPDX-License-Identifier: MIT
// The windowless buttons of the family.  TZRKBaseGraphicButton runs the mouse state machine:
// hot tracking with a hover watch, toggle groups (GroupIndex, Pressed, AllowAllUp) told
// apart by a broadcast to the siblings, repeated clicks while held, a drop-down menu over
// the whole button or over a combo part on its right, glyphs from a bitmap or an image list,
// and accelerator keys.  TZRKCustomSpeedButton adds the face styles, the built-in glyph
// kinds and the themed look; TZRKSpeedButton publishes it.  Repeated clicks never fire while
// disabled; the repeat stops on release, disable, capture loss and WM_CANCELMODE.
#pragma once

#include "bases/ZRKGraphicControl.h"
#include "paint/ZRKButtonFace.h"
#include "paint/ZRKGlyphTextLayout.h"

#include <array>
#include <memory>

namespace zrk {

class TPopupMenu;
class TZRKFxCaption;
class TZRKGlyph;
class TZRKPNGObject;
class TZRKTimer;

enum class TZRKGlyphSource : Byte { gsCustom, gsImageList, gsAction };

class TZRKBaseGraphicButton : public TZRKBaseGraphicControl {
    ZRK_CLASS(TZRKBaseGraphicButton)
public:
    explicit TZRKBaseGraphicButton(TComponent* owner);
    ~TZRKBaseGraphicButton() override;

    // ---- toggle groups ----
    int GroupIndex() const noexcept { return FGroupIndex; }
    void SetGroupIndex(int v);
    bool AllowAllUp() const noexcept { return FAllowAllUp; }
    void SetAllowAllUp(bool v);
    // The toggled-down state of a grouped button; always false outside a group.
    bool Pressed() const noexcept { return FPressed; }
    void SetPressed(bool v);
    bool Down() const noexcept { return FPressed; }
    void SetDown(bool v) { SetPressed(v); }

    // ---- repeated clicks ----
    bool RepeatedClick() const noexcept { return FRepeatedClick; }
    void SetRepeatedClick(bool v);
    Word RepeatingDelay() const noexcept { return FRepeatingDelay; }
    void SetRepeatingDelay(Word v) noexcept { FRepeatingDelay = v; }
    Word RepeatingInterval() const noexcept { return FRepeatingInterval; }
    void SetRepeatingInterval(Word v) noexcept { FRepeatingInterval = v; }
    bool UseGlobalTimer() const noexcept { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool v) noexcept { FUseGlobalTimer = v; }
    void EndRepeatedClick();

    // ---- drop-down menu ----
    TPopupMenu* DropDownMenu() const noexcept { return FDropDown; }
    void SetDropDownMenu(TPopupMenu* v);
    // A separate combo part (the rightmost DropDownComboWidth pixels) opens the menu.
    bool DropDownCombo() const noexcept { return FDropDownCombo; }
    void SetDropDownCombo(bool v);
    int DropDownComboWidth() const noexcept { return FDropdownComboWidth; }
    void SetDropDownComboWidth(int v);
    int DropDownIndent() const noexcept { return FDropDownIndent; }
    void SetDropDownIndent(int v);
    bool DropDownRight() const noexcept { return FDropDownRight; }
    void SetDropDownRight(bool v);
    // Pops the menu up below (or right of) the button and returns when it closed.
    void DropDown();

    // ---- look ----
    TColor EnterColor() const noexcept { return FEnterColor; }
    void SetEnterColor(TColor v);
    bool EnterColorChange() const noexcept { return FEnterColorChange; }
    void SetEnterColorChange(bool v);
    bool DisabledGrayed() const noexcept { return FDisabledGrayed; }
    void SetDisabledGrayed(bool v);
    bool MultiLine() const noexcept { return FMultiLine; }
    void SetMultiLine(bool v);
    bool UseCaption() const noexcept { return FUseCaption; }
    void SetUseCaption(bool v);
    bool HideHint() const noexcept { return FHideHint; }
    void SetHideHint(bool v) noexcept { FHideHint = v; }
    bool AllowShadow() const noexcept { return FAllowShadow; }
    void SetAllowShadow(bool v) noexcept { FAllowShadow = v; }
    int ShadowDepth() const noexcept { return FShadowDepth; }
    void SetShadowDepth(int v) noexcept { FShadowDepth = Byte(v < 0 ? 0 : v > 40 ? 40 : v); }
    // Opaque buttons paint at once; transparent ones leave the parent's pixels under them.
    void SetTransparent(bool v);
    TZRKButtonLayout* ButtonLayout() const noexcept { return FButtonLayout.get(); }
    void SetButtonLayout(TZRKButtonLayout* v); // copies
    TZRKFxCaption* FontFX() const noexcept { return FFontFx.get(); }
    virtual void SetFontFX(TZRKFxCaption* v); // copies

    // ---- glyph ----
    TBitmap* Glyph() const;
    virtual void SetGlyph(TBitmap* v);
    // A PNG picture shown instead of the glyph (with its alpha) while UsePngGlyph is set and
    // it is not empty; copied in.
    TZRKPNGObject* PngGlyph() const noexcept { return FPngGlyph.get(); }
    // The glyph bitmap is stored only when it is the button's own.
    bool IsGlyphStored() { return FGlyphSource == TZRKGlyphSource::gsCustom && UsesOwnGlyph(); }
    void SetPngGlyph(TZRKPNGObject* v);
    bool UsePngGlyph() const noexcept { return FUsePngGlyph; }
    void SetUsePngGlyph(bool v);
    int NumGlyphs() const;
    void SetNumGlyphs(int v);
    TZRKGlyph* GlyphObject() const noexcept { return FGlyph.get(); }
    TZRKGlyphSource GlyphSource() const noexcept { return FGlyphSource; }
    TRect GlyphRect() const noexcept { return FGlyphRect; }
    // Each paint then sets the width to what glyph and caption take plus the spacing on
    // both sides.
    void SetAutoSize(bool v) override;
    // What glyph and caption take, laid out in the client rectangle without drawing.
    TRect GetNeededSizeRect();
    TRect TextRect() const noexcept { return FTextRect; }

    // ---- state ----
    TZRKButtonState State() const noexcept { return FState; }
    TZRKButtonState OldState() const noexcept { return FOldState; }
    bool MouseOver() const noexcept { return FState == TZRKButtonState::bsMouseOver; }
    bool Dropped() const noexcept { return FState == TZRKButtonState::bsDropDownOpen; }
    void DoStateChange(TZRKButtonState newState, bool forceUpdate = false);

    TNotifyEvent OnDropDown;

    void Click() override;
    void WndProc(TMessage& m) override;
    bool isTransparentSet() override { return Transparent(); }
    bool UsesParentBackBitmap() override { return BackBitmapCheck(); }
    void SettingsChanged(TObject* sender) override;

protected:
    virtual void NotifyGroup();
    virtual bool HotWhenOptionSet() { return false; }
    virtual bool HotLookNeeded();
    virtual bool HasHotFace() { return false; }
    virtual bool UsesOwnGlyph() { return true; }
    virtual void RepeatClick();
    virtual TColor TextColor();
    virtual void DrawContent(TCanvas& canvas, const TRect& r);
    virtual bool AlwaysRepaintState() { return false; }
    virtual bool PointInside(int x, int y);
    virtual void HoverCheck(TObject* sender);

    void ImageListChanged(TObject* sender) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoMouseEnter() override;
    void DoMouseExit() override;
    void Notification(TComponent* component, TOperation operation) override;
    // Takes the glyph from a source: the given bitmap for gsCustom, the list image for
    // gsImageList (none clears it).
    void GlyphFromSource(TZRKGlyphSource source, TBitmap* bitmap, bool invalidate);

    bool FAllowMouseOver = false;
    bool FAllowTransparency = true;
    bool FUsed = false; // a combo part exists
    bool FDesign = true;

private:
    void UpdateUsed() { FUsed = FDropDown && FDropDownCombo; }
    void FontRule(TObject* sender);
    void StartTimer(int slot, Word interval, void (TZRKBaseGraphicButton::*handler)(TObject*));
    void StopTimer(int slot);
    void RepeatTick(TObject* sender);
    void CancelPress();
    void ButtonPressed(TMessage& m);
    void DialogChar(TMessage& m);
    void EnabledChanged();
    bool InsideClient(int x, int y) const;

    bool FRepeatedClick = false;
    bool FAllowShadow = false;
    std::unique_ptr<TZRKButtonLayout> FButtonLayout;
    std::unique_ptr<TZRKFxCaption> FFontFx;
    Word FRepeatingDelay = 500;
    Word FRepeatingInterval = 100;
    bool FDropDownCombo = false;
    int FDropdownComboWidth = 12;
    bool FHideHint = true;
    bool FUseCaption = true;
    TPopupMenu* FDropDown = nullptr;
    TColor FEnterColor = clCaptionText;
    int FDropDownIndent = 0;
    int FGroupIndex = 0;
    bool FDisabledGrayed = true;
    bool FDropDownRight = false;
    bool FEnterColorChange = false;
    bool FMultiLine = false;
    bool FPressed = false;
    bool FPrepareDrag = false;
    std::array<std::unique_ptr<TZRKTimer>, 2> FTimerID; // 0 hover watch, 1 repeat
    int FInternal = 0;
    bool FUseGlobalTimer = false;
    bool FGlyphUpdating = false;
    TZRKGlyphSource FGlyphSource = TZRKGlyphSource::gsCustom;
    Byte FShadowDepth = 0;
    TZRKButtonState FState = TZRKButtonState::bsUp;
    TZRKButtonState FOldState = TZRKButtonState::bsUp;
    bool FAllowAllUp = false;
    std::unique_ptr<TZRKGlyph> FGlyph;
    std::unique_ptr<TZRKPNGObject> FPngGlyph;
    bool FUsePngGlyph = false;
    TRect FGlyphRect, FTextRect;

    friend class TZRKCustomSpeedButton;
};

class TZRKCustomSpeedButton : public TZRKBaseGraphicButton {
    ZRK_CLASS(TZRKCustomSpeedButton)
public:
    explicit TZRKCustomSpeedButton(TComponent* owner);

    TZRKUserButtonStyle ButtonStyle() const noexcept { return FStyle; }
    void SetButtonStyle(TZRKUserButtonStyle v);
    // The style painted: ubsWin40Ext under the native theme mode, else ButtonStyle.
    TZRKUserButtonStyle Style() const;
    TZRKGlyphKind GlyphKind() const noexcept { return FGlyphKind; }
    void SetGlyphKind(TZRKGlyphKind v);
    bool UnColorMain() const;
    void SetUnColorMain(bool v);

protected:
    bool HotWhenOptionSet() override;
    bool HotLookNeeded() override;
    bool HasHotFace() override;
    bool UsesOwnGlyph() override { return FGlyphKind == TZRKGlyphKind::gkCustom; }
    void ThemeChanged() override;
    void Paint() override;

private:
    TZRKGlyphKind FGlyphKind = TZRKGlyphKind::gkCustom;
    TZRKUserButtonStyle FStyle = TZRKUserButtonStyle::ubsWin40;
};

// The published speed button.
class TZRKSpeedButton : public TZRKCustomSpeedButton {
    ZRK_CLASS(TZRKSpeedButton)
public:
    using TZRKCustomSpeedButton::TZRKCustomSpeedButton;
};

} // namespace zrk
