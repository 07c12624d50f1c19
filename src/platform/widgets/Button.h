// SPDX-License-Identifier: MIT
// The push button.  Space shows the pressed look and clicks on release; Enter clicks the
// focused or Default button and Escape the Cancel button (CM_DIALOGKEY); a click hands
// ModalResult to the form.  The button wearing the default frame is the focused button, or
// the Default button while something else has the focus.
#pragma once

#include "platform/controls/WinControl.h"

namespace zrk {

constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_OWNERDRAW = 0xB;

class TButton : public TWinControl {
    ZRK_CLASS(TButton)
public:
    explicit TButton(TComponent* owner);

    bool Default() const noexcept { return FDefault; }
    void SetDefault(bool v);
    bool Cancel() const noexcept { return FCancel; }
    void SetCancel(bool v) noexcept { FCancel = v; }
    TModalResult ModalResult() const noexcept { return FModalResult; }
    void SetModalResult(TModalResult v) noexcept { FModalResult = v; }
    // Wears the default frame (see above).
    bool IsActive() const noexcept { return FActive; }
    bool Pushed() const noexcept { return FPushed; }
    void Click() override;

    void WndProc(TMessage& m) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void PaintWindow(HDC dc) override;
    void SetPushed(bool v);
    bool OwnerDraw() const noexcept { return (WindowStyle() & 0xF) == BS_OWNERDRAW; }

private:
    bool FDefault = false, FCancel = false, FActive = false, FPushed = false, FSpaceDown = false;
    TModalResult FModalResult = mrNone;
};

} // namespace zrk
