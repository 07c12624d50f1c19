// SPDX-License-Identifier: MIT
// The screen: forms in creation order, the active form, the stacking order of top-level
// windows, the modal stack and the global cursor.  96 ppi and 32 bits per pixel.
#pragma once

#include "platform/controls/ControlTypes.h"

#include <vector>

namespace zrk {

class TScreen {
public:
    static TScreen& Get();

    int FormCount() const noexcept { return int(FForms.size()); }
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const noexcept { return FActiveForm; }
    // Popups of a form that loses the activation close.
    void SetActiveForm(TCustomForm* f);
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
    TCustomForm* FActiveForm = nullptr;
    TCursor FCursor = crDefault;
};

inline TScreen& Screen() {
    return TScreen::Get();
}

} // namespace zrk
