// SPDX-License-Identifier: MIT
// The family's combo boxes over the class library's combo box.
//
// TZRKThemedComboBox paints the frame and the drop-down button through the theme service
// (double-buffered) when its effective theme mode is not ttmNone, tracks the button's hot
// and pressed states, fills the drop-down list's background with its own Color and keeps
// the colour it had before theming to restore it when theming is switched off.
//
// TZRKCustomComboBox adds the flat look, a block of most recently used entries at the top
// of the list (MRUList, at most MRUMax of them, the newest first), incremental search of a
// sorted list on a one-shot timer restarted by every key, and the hand-over of the focus to
// FocusControl after a selection made with the mouse (not with the navigation keys) or
// Enter.  TZRKComboBox is the concrete class.
#pragma once

#include "platform/widgets/ComboBox.h"
#include "services/ZRKThemeMode.h"

#include <memory>

namespace zrk {

class TZRKTimer;

class TZRKThemedComboBox : public TComboBox {
    ZRK_CLASS(TZRKThemedComboBox)
public:
    explicit TZRKThemedComboBox(TComponent* owner);
    ~TZRKThemedComboBox() override;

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
    // The stored form's view of the items (copied in when read).
    TStrings* StoredItems() noexcept { return &Items(); }
    void SetStoredItems(TStrings* v) {
        if (v && v != &Items()) SetItems(*v);
    }

    // The drop-down button in client coordinates (none for csSimple).
    TRect BtnRect() const;
    int BtnWidth() const noexcept { return FBtnWidth; }
    bool Pressed() const noexcept { return FPressed; }
    bool MouseAbove() const noexcept { return FMouseAbove; }
    bool MouseAboveBtn() const noexcept { return FMouseAboveBtn; }

    void WndProc(TMessage& m) override;

protected:
    // Re-reads the button width and recreates the window; keeps or restores Color.
    virtual void ThemeChanged();
    virtual void MouseEntered();
    virtual void MouseExited();
    void PaintWindow(HDC dc) override;
    bool Loading() const;

private:
    void ReadBtnWidth();
    void PaintThemed(HDC dc);
    void FillList(TObject* sender, HDC dc, const TRect& r, bool& handled);
    void MouseDown(TMessage& m);
    void MouseMove(TMessage& m);

    int FBtnWidth = 0;
    bool FPressed = false, FMouseAbove = false, FMouseAboveBtn = false;
    TColor FBgrColor = clNone;
    bool FPainting = false;
    TZRKThemeMode FThemeMode = TZRKThemeMode::ttmPlatform;
    bool FParentThemeMode = true;
    bool FThemeGlobalMode = false;
};

class TZRKCustomComboBox : public TZRKThemedComboBox {
    ZRK_CLASS(TZRKCustomComboBox)
public:
    explicit TZRKCustomComboBox(TComponent* owner);
    ~TZRKCustomComboBox() override;

    bool Flat() const noexcept { return FFlat; }
    void SetFlat(bool v);
    TWinControl* FocusControl() const noexcept { return FFocusCtrl; }
    void SetFocusControl(TWinControl* v);
    // Milliseconds from the last key to the search.
    int Interval() const noexcept { return FTimerInterval; }
    void SetInterval(int v) noexcept { FTimerInterval = v; }
    bool Search() const noexcept { return FSearch; }
    void SetSearch(bool v);
    bool UseGlobalTimer() const noexcept { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool v) noexcept { FUseGlobalTimer = v; }
    bool Searching() const noexcept { return FTimer != nullptr; }

    bool MRUList() const noexcept { return FMRUList; }
    void SetMRUList(bool v);
    int MRUMax() const noexcept { return FMRUMax; }
    void SetMRUMax(int v);
    int MRUCount() const noexcept { return FMRUCount; }
    bool isMRUItem(int index) const noexcept { return index >= 0 && index < FMRUCount; }

    // True while the flat (borderless) look is shown.
    bool ShowsFlatBorder() const;

    TNotifyEvent OnEditClick;

    void WndProc(TMessage& m) override;

protected:
    void Select() override;
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void MeasureItem(int index, int& height) override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseEntered() override;
    void MouseExited() override;

private:
    void AddMRU();
    void DeleteMRU(int keep);
    void HandOverFocus();
    void StartSearch(int interval);
    void StopSearch();
    void SearchTimer(TObject* sender);
    void DrawBorder(bool exiting);
    void WMKeyDown(TMessage& m);

    std::unique_ptr<TZRKTimer> FTimer;
    bool FFocused = false;
    bool FKeyed = false;
    bool FSearch = false;
    bool FFlat = false;
    int FTimerInterval = 1500;
    TWinControl* FFocusCtrl = nullptr;
    int FMRUCount = 0;
    int FMRUMax = 5;
    bool FMRUList = false;
    bool FUseGlobalTimer = false;
};

// Publishes Style, Items, OnChange and OnSelect for stored forms.
class TZRKComboBox : public TZRKCustomComboBox {
    ZRK_CLASS(TZRKComboBox)
public:
    using TZRKCustomComboBox::TZRKCustomComboBox;
    TStrings* ItemsList() noexcept { return &Items(); }
};

} // namespace zrk
