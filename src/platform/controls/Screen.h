// SPDX-License-Identifier: MIT
// The screen: forms in creation order, the active form, the stacking order of top-level
// windows, the modal stack and the global cursor.  96 ppi and 32 bits per pixel.
#pragma once

#include "platform/controls/ControlTypes.h"

#include <vector>

namespace zrk {

// Told when a form loses the activation (its popups close).
class TActivationObserver {
public:
    virtual ~TActivationObserver() = default;
    virtual void FormDeactivated(TCustomForm* form) = 0;
};

class TScreen {
public:
    static TScreen& Get();

    int FormCount() const noexcept { return int(FForms.size()); }
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const noexcept { return FActiveForm; }
    // The form that loses the activation is announced to the activation observers.
    void SetActiveForm(TCustomForm* f);
    // Announces that `form` lost the activation (also when the desktop took it away while
    // the form stays the active one of the program).
    void FormDeactivated(TCustomForm* form);
    void AddActivationObserver(TActivationObserver* observer);
    void RemoveActivationObserver(TActivationObserver* observer) noexcept;
    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    TRect DesktopRect() const;
    int PixelsPerInch() const noexcept { return 96; }
    TCursor Cursor() const noexcept { return FCursor; }
    void SetCursor(TCursor c);

    // Top-level windows from the back to the front (forms and popups).
    const std::vector<TWinControl*>& TopWindows() const noexcept { return FTop; }
    void BringWindowToTop(TWinControl* w);
    void WindowHidden(TWinControl* w) noexcept;
    TWinControl* WindowAtPoint(TPoint screen) const;
    // Modal forms, innermost last; input reaches only the innermost and windows above it.
    void PushModal(TCustomForm* f);
    void PopModal(TCustomForm* f) noexcept;
    TCustomForm* ModalForm() const noexcept { return FModal.empty() ? nullptr : FModal.back(); }
    bool AcceptsInput(TWinControl* top) const;

    void AddForm(TCustomForm* f);
    void RemoveForm(TCustomForm* f) noexcept;
    void AddPopup(TWinControl* w) { BringWindowToTop(w); }

private:
    TScreen();
    std::vector<TCustomForm*> FForms;
    std::vector<TWinControl*> FTop;
    std::vector<TCustomForm*> FModal;
    std::vector<TActivationObserver*> FActivationObservers;
    TCustomForm* FActiveForm = nullptr;
    TCursor FCursor = crDefault;
};

inline TScreen& Screen() {
    return TScreen::Get();
}

} // namespace zrk
