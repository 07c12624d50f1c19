// SPDX-License-Identifier: MIT
// Forms: top-level windows with a caption, a border style, the active control and the
// modal loop.  The bounds are the outer rectangle; the decoration has one fixed size so
// that layouts come out the same under every desktop.
#pragma once

#include "platform/controls/WinControl.h"

#include <memory>
#include <string_view>

namespace zrk {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
inline constexpr TBorderIcons BorderIconsDefault{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize,
                                                 TBorderIcon::biMaximize};

class TCustomForm : public TWinControl {
    ZRK_CLASS(TCustomForm)
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // Forms start with a font of their own.
    bool DefaultParentFont() const noexcept override { return false; }

    // Decoration around the client area for bordered styles.
    static constexpr int FrameWidth = 4, CaptionHeight = 22;

    TFormBorderStyle BorderStyle() const noexcept { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle v);
    TPosition Position() const noexcept { return FPosition; }
    void SetPosition(TPosition v) noexcept { FPosition = v; }
    bool KeyPreview() const noexcept { return FKeyPreview; }
    void SetKeyPreview(bool v) noexcept { FKeyPreview = v; }

    TWinControl* ActiveControl() const noexcept { return FActiveControl; }
    void SetActiveControl(TWinControl* c);
    // The control that had the focus last in this form (may differ from ActiveControl while
    // a focus change is under way).
    TWinControl* FocusedControl() const noexcept { return FFocusedControl; }
    bool Active() const noexcept { return FActive; }

    TModalResult ModalResult() const noexcept { return FModalResult; }
    void SetModalResult(TModalResult v) noexcept { FModalResult = v; }
    bool Modal() const noexcept { return FModal; }
    virtual TModalResult ShowModal();
    void Close();
    virtual bool CloseQuery();
    void Release(); // frees the form once the current message is done

    bool Showing() const override { return Visible(); }
    TPoint ClientOrigin() const override;
    void SetFocus() override;
    bool CanFocus() const override { return Visible() && Enabled(); }

    // Focus bookkeeping used by the input manager and the controls.
    void SetFocusedControl(TWinControl* c);
    void FocusControl(TWinControl* c);
    void FocusLost(TWinControl* c);
    void ControlRemoved(TControl* c);
    void Activate();
    void Deactivate();
    // Fires OnCreate; called by the application after construction (and after loading).
    void DoCreate();

    // Keyboard hooks reachable for KeyPreview.
    using TWinControl::KeyDown;
    using TWinControl::KeyPress;
    using TWinControl::KeyUp;

    // ---- published surface ----
    TBorderIcons BorderIcons() const noexcept { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons v) noexcept { FBorderIcons = v; }
    // ---- end of the published surface ----

    TNotifyEvent OnCreate, OnShow, OnHide, OnDestroy, OnActivate, OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    void WndProc(TMessage& m) override;

    // Draws on the client area and measures with the form's font, at any time.
    TCanvas& Canvas();

protected:
    void CreateParams(TCreateParams& params) override;
    void DefaultHandler(TMessage& m) override;
    virtual void DoShow();
    virtual void DoHide();
    void Loaded() override;

private:
    friend class TWinControl;
    void PlaceOnScreen();
    void VisibleChanged(bool visible);

    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons FBorderIcons = BorderIconsDefault;
    TPosition FPosition = TPosition::poDesigned;
    bool FKeyPreview = false;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FActive = false;
    bool FModal = false;
    bool FPlaced = false;
    TModalResult FModalResult = mrNone;
    std::unique_ptr<TCanvas> FCanvas;
};

class TForm : public TCustomForm {
    ZRK_CLASS(TForm)
public:
    using TCustomForm::TCustomForm;
};

// Builds a form of class F from its stored form (text or binary) held in the program: the
// text names F's class as the root, its components and properties, and the handlers F
// publishes.  When the text does not read, the reader's error propagates and nothing that
// was created is left behind.
void LoadFormFromData(TCustomForm* form, std::string_view data);
template <class F> F* CreateFormFromData(TComponent* owner, std::string_view data) {
    auto* form = new F(owner);
    try {
        LoadFormFromData(form, data);
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

} // namespace zrk
