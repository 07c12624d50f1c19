// SPDX-License-Identifier: MIT
// A borderless top-level window for drop-down lists, menus and hints.  It is shown at
// screen coordinates above every other window and leaves the activation and the keyboard
// focus with its form.  It closes on a press outside it, on Escape (while it reads the
// keyboard), when its form loses the activation, and on WM_CANCELMODE; OnCloseUp then says
// why, once per opening.
#pragma once

#include "platform/controls/CustomControl.h"

namespace zrk {

enum class TPopupCloseReason {
    pcrClosed,       // by the program (an item was chosen, Hide, CloseUp)
    pcrOutsideClick, // a mouse press outside the window
    pcrEscape,       // Escape while the popup reads the keyboard
    pcrDeactivate,   // its form lost the activation
    pcrCancelMode    // WM_CANCELMODE
};
using TPopupCloseEvent = TEvent<TObject*, TPopupCloseReason>;

// The frame drawn inside the window's edge; AdjustClientRect leaves it out of alignment.
enum class TPopupFrame { pfNone, pfSingle, pfRaised };

class TPopupWindow : public TCustomControl {
    ZRK_CLASS(TPopupWindow)
public:
    explicit TPopupWindow(TComponent* owner);
    ~TPopupWindow() override;

    // Shows the window with its top-left corner at a screen point, moved as little as
    // needed to stay on the screen.  Showing it again only moves it.
    void Popup(int screenX, int screenY);
    // Hides the window; OnCloseUp follows with `reason`.  Nothing happens when closed.
    void CloseUp(TPopupCloseReason reason = TPopupCloseReason::pcrClosed);
    bool IsOpen() const noexcept { return Visible(); }

    // The form whose loss of activation closes the popup.  Unset, it is the form of the
    // anchor control, else the form that is active when the popup opens.
    TCustomForm* OwnerForm() const noexcept { return FOwnerForm; }
    void SetOwnerForm(TCustomForm* form);
    // The control that opens the popup (a combo box): presses on it are not outside
    // presses, so it can close the popup itself.
    TControl* AnchorControl() const noexcept { return FAnchor; }
    void SetAnchorControl(TControl* control);
    // While open, key presses go to the popup instead of the focused control (menus).
    bool GrabKeyboard() const noexcept { return FGrabKeyboard; }
    void SetGrabKeyboard(bool v);
    // A press outside that closes the popup is swallowed unless this is set.
    bool PassOutsideClick() const noexcept { return FPassOutsideClick; }
    void SetPassOutsideClick(bool v) noexcept { FPassOutsideClick = v; }
    TPopupFrame Frame() const noexcept { return FFrame; }
    void SetFrame(TPopupFrame v);
    int FrameWidth() const noexcept;
    // Answers the last reason the popup closed for (pcrClosed before the first close).
    TPopupCloseReason CloseReason() const noexcept { return FReason; }

    bool Showing() const override { return Visible(); }
    void WndProc(TMessage& m) override;

    TPopupCloseEvent OnCloseUp;

    // Open popups, oldest first.
    static int OpenCount() noexcept;
    static TPopupWindow* OpenPopup(int index);
    // Closes every open popup, newest first.
    static void CloseAll(TPopupCloseReason reason);
    // Closes the popups that belong to `form`; the screen calls this when the activation
    // leaves a form.
    static void FormDeactivated(TCustomForm* form);
    // Answers true when a press at a screen point is to be swallowed; open popups that do
    // not contain it close first.  The popups' input filter asks this before a press is
    // routed; it is added when the first popup window is made.
    static bool PressFilter(TPoint screen);
    static constexpr int InputFilterOrder = 0;

protected:
    void CreateParams(TCreateParams& params) override;
    void AdjustClientRect(TRect& rect) override;
    void Notification(TComponent* component, TOperation operation) override;
    // Fills the background and draws the frame.
    virtual void DrawFrame(HDC dc);
    virtual void DoCloseUp(TPopupCloseReason reason);

private:
    void Opened();
    void Closed();

    TCustomForm* FOwnerForm = nullptr;
    TCustomForm* FActualOwner = nullptr; // the owner form chosen when the popup opened
    TControl* FAnchor = nullptr;
    bool FGrabKeyboard = false;
    bool FPassOutsideClick = false;
    bool FClosing = false;
    bool FIsOpen = false;
    TPopupFrame FFrame = TPopupFrame::pfSingle;
    TPopupCloseReason FReason = TPopupCloseReason::pcrClosed;
    TPopupCloseReason FPending = TPopupCloseReason::pcrClosed;
};

} // namespace zrk
