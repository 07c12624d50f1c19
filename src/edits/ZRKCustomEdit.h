// SPDX-License-Identifier: MIT
// The concrete single-line edit: how the text is measured, scrolled horizontally and drawn
// (TZRKEditTextLayout), where the caret goes, the password character, the cue banner,
// automatic height, and custom buttons placed inside the border.  One measurement of the
// display string gives the right edge of every unit; drawing, the caret, the selection and
// hit testing all read those edges through Offset, so a click lands where the glyph is.
// The mask edit and the spin edit derive from TZRKCustomEdit.
#pragma once

#include "edits/ZRKBaseEdit.h"
#include "paint/ZRKButtonFace.h"
#include "paint/ZRKCaptions.h"
#include "platform/classes/Collection.h"
#include "platform/controls/GraphicControl.h"

#include <memory>
#include <vector>

namespace zrk {

class TBitmap;
class TZRKCustomEdit;
class TZRKSpecialButtons;
struct TTypeInfo;

// Lazy text layout of one edit: measurements (valid until the text or layout changes) and
// the scroll offset with the caret (valid until the caret or layout changes).
class TZRKEditTextLayout {
public:
    explicit TZRKEditTextLayout(TZRKCustomEdit* owner);
    ~TZRKEditTextLayout();

    void Invalidate(TZRKEditChanges changes);
    void Invalidate(TZRKEditChanges changes, const String& text, bool checkSpell);
    void ScheduleCaretIntoView() noexcept { FCaretIntoView = true; }
    // Pixel offset of position p from the text's start: 1 at the start, else one past the
    // right edge of unit p-1.
    int Offset(int pos);
    // x of the first pixel column of the unit at pos (client coordinates).
    int CharPosToX(int pos);
    // The position whose boundary lies nearest x; a tie goes to the left boundary.
    int GetCharNear(int x);
    // x of the caret; sets the flags when the text scrolled or must be redrawn.
    int GetCaretPos(bool& redraw, bool& scrolled);
    const String& Text() const noexcept { return FText; }
    int Width();
    int ScrollOffset();
    bool CheckSpell() const noexcept { return FCheckSpell; }

private:
    void Measure();
    void ValidateCaret(bool* redraw, bool* scrolled);

    TZRKCustomEdit* FEdit;
    bool FLayoutValid = false, FCaretValid = false;
    bool FCaretIntoView = false;
    String FText;
    std::vector<int> FTextDX; // right edge of each unit, from the text's start
    TSize FTextSize;
    bool FCheckSpell = false;
    int FScrollOffset = 0;           // <= 0
    std::unique_ptr<TBitmap> FProbe; // a surface to measure on
};

using TZRKOnCustomBtnClick = TEvent<TObject*, int>;
using TZRKOnBtnClick = TEvent<TObject*, TObject*, int>;

// The button that represents a custom-button item inside the edit.
class TZRKEditButton : public TGraphicControl {
    ZRK_CLASS(TZRKEditButton)
public:
    TZRKEditButton(TZRKCustomEdit* edit, class TZRKSpecialButton* item);
    bool Pressed() const noexcept { return FDown; }
    TZRKUserButtonStyle Style() const noexcept { return FStyle; }
    void SetStyle(TZRKUserButtonStyle v);
    class TZRKSpecialButton* Item() const noexcept {
        return FItem;
    }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    class TZRKSpecialButton* FItem;
    TZRKCustomEdit* FEdit;
    TZRKUserButtonStyle FStyle = TZRKUserButtonStyle::ubsIntegrated;
    bool FDown = false;
};

class TZRKSpecialButton : public TCollectionItem {
    ZRK_CLASS(TZRKSpecialButton)
public:
    explicit TZRKSpecialButton(TCollection* collection);
    ~TZRKSpecialButton() override;

    const String& Caption() const noexcept { return FCaption; }
    void SetCaption(const String& v);
    const String& Hint() const noexcept { return FHint; }
    void SetHint(const String& v);
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool v);
    // taLeftJustify or taRightJustify: the side of the edit the button sits on.
    TAlignment Alignment() const noexcept { return FAlignment; }
    void SetAlignment(TAlignment v);
    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor v);
    TZRKThemeMode ThemeMode() const noexcept { return FThemeMode; }
    void SetThemeMode(TZRKThemeMode v);
    TZRKEditButton* Btn() const noexcept { return FBtn; }
    // Fires OnClick(item, index), then the edit's DoBtnClick.
    void Click();
    TZRKOnCustomBtnClick OnClick;

private:
    String FHint, FCaption;
    bool FEnabled = true;
    TAlignment FAlignment = TAlignment::taRightJustify;
    TColor FColor = clWindow;
    TZRKThemeMode FThemeMode = TZRKThemeMode::ttmNone;
    TZRKEditButton* FBtn = nullptr;
};

class TZRKSpecialButtons : public TCollection {
    ZRK_CLASS(TZRKSpecialButtons)
public:
    explicit TZRKSpecialButtons(TZRKCustomEdit* owner);
    TZRKSpecialButton* Add() { return static_cast<TZRKSpecialButton*>(TCollection::Add()); }
    TZRKSpecialButton* Items(int index) const {
        return static_cast<TZRKSpecialButton*>(TCollection::Items(index));
    }
    int LeftCount() const;
    int RightCount() const;
    TZRKCustomEdit* Edit() const noexcept { return FOwner; }
    TNotifyEvent OnChange;

protected:
    void Update(TCollectionItem* item) override;

private:
    // Makes an item; the collection's change notice waits until the item is whole.
    static TCollectionItem* MakeItem(TCollection* c);
    TZRKCustomEdit* FOwner;
    bool FMaking = false;
};

// The stored form's type of Options.
const TTypeInfo& ZRKEditOptionsType();

class TZRKCustomEdit : public TZRKBaseEdit {
    ZRK_CLASS(TZRKCustomEdit)
public:
    explicit TZRKCustomEdit(TComponent* owner);
    ~TZRKCustomEdit() override;

    WideChar PasswordChar() const noexcept { return FPasswordChar; }
    void SetPasswordChar(WideChar v);
    const String& CueBanner() const noexcept { return FCueBanner; }
    void SetCueBanner(const String& v);
    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool v) override;
    TZRKSpecialButtons* CustomButtons() const noexcept { return FCustomButtons.get(); }
    int CustomButtonWidth() const noexcept { return FCustomButtonWidth; }
    void SetCustomButtonWidth(int v);
    TZRKUserButtonStyle CustomButtonsStyle() const noexcept { return FCustomButtonStyle; }
    virtual void SetCustomButtonsStyle(TZRKUserButtonStyle v);
    // The buttons follow the edit's theme mode (else each its own).
    bool CustomButtonParentCtlXP() const noexcept { return FCustomXP; }
    void SetCustomButtonParentCtlXP(bool v);
    // The theme mode button `item` is drawn in.
    TZRKThemeMode ButtonThemeMode(const TZRKSpecialButton* item) const;
    TZRKEditTextLayout& DisplayText() noexcept { return *FDisplayText; }
    // The stored form's view of the text and of the inherited settings.
    String GetText() const { return Text(); }
    void PutText(const String& v) { SetText(v); }
    TZRKThemeMode GetThemeMode() const noexcept { return ThemeMode(); }
    void PutThemeMode(TZRKThemeMode v) { SetThemeMode(v); }
    bool GetTransparent() const noexcept { return Transparent(); }
    void PutTransparent(bool v) { SetTransparent(v); }
    bool GetFlat() const noexcept { return Flat(); }
    void PutFlat(bool v) { SetFlat(v); }
    TZRKOnBtnClick OnBtnClick;

    // Clicks custom button `index` (ignored beyond the collection).
    void BtnClick(int index);
    // Places the custom buttons along the paint rectangle.
    void SetBorders();
    virtual void CorrectWidth();
    virtual void AdjustSize();
    // The collection changed: lay the edit out again.
    void ButtonsChanged();

    int CharFromPoint(TPoint p) override;
    void PosFromChar(int pos, int& x, int& y) override;
    int CharPosToX(int pos) { return FDisplayText->CharPosToX(pos); }
    bool CanCopyText() const override;
    void ChangesPending(TZRKEditChanges changes, int pos) override;
    void WndProc(TMessage& m) override;

protected:
    friend class TZRKSpecialButton;
    virtual void GetDisplayText(String& s, bool& checkSpell);
    virtual void BeforePaintText(TCanvas& canvas) {}
    virtual void DoBtnClick(TObject* btn, int index);
    virtual bool IsTextEmpty() { return Text().empty(); }
    virtual void PaintCueBanner(TCanvas& canvas);
    void KeyCommand(Word& key, TShiftState shift) override;
    void ResetSelection() override;
    void GetCaretPoint(int& x, int& y, bool& scrolled, bool& redraw) override;
    void PaintText(TCanvas& canvas) override;
    bool RepaintOnFocusChange() override;
    bool HasCueBanner() override { return !FCueBanner.empty(); }
    void ThemeChanged() override;
    virtual void UpdateButtonsTheme();
    void AdjustPaintRect(TRect& r) override;

private:
    void DrawDisplay(TCanvas& canvas, const TRect& r, TZRKDrawTextStyles styles);

    WideChar FPasswordChar = 0;
    std::unique_ptr<TZRKEditTextLayout> FDisplayText;
    bool FAutoSize = false;
    std::unique_ptr<TZRKSpecialButtons> FCustomButtons;
    int FCustomButtonWidth = 16;
    TZRKUserButtonStyle FCustomButtonStyle = TZRKUserButtonStyle::ubsIntegrated;
    String FCueBanner;
    bool FCustomXP = true;
};

} // namespace zrk
