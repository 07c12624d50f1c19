// SPDX-License-Identifier: MIT
// The static text: a windowless caption with AutoSize, WordWrap, Transparent and an
// accelerator that focuses FocusControl.
#pragma once

#include "platform/controls/GraphicControl.h"

namespace zrk {

// The order must match the names in Label.cpp's LayoutType, because that type maps these
// enumerators by ordinal.
enum class TTextLayoutPos { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
    ZRK_CLASS(TLabel)
public:
    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const noexcept { return FAlignment; }
    void SetAlignment(TAlignment v);
    TTextLayoutPos Layout() const noexcept { return FLayout; }
    void SetLayout(TTextLayoutPos v);
    bool WordWrap() const noexcept { return FWordWrap; }
    void SetWordWrap(bool v);
    // This is derived from the csOpaque style flag rather than kept in a field of its own.
    bool Transparent() const noexcept { return !HasStyle(TControlStyleFlag::csOpaque); }
    void SetTransparent(bool v);
    bool ShowAccelChar() const noexcept { return FShowAccelChar; }
    void SetShowAccelChar(bool v);
    TWinControl* FocusControl() const noexcept { return FFocusControl; }
    void SetFocusControl(TWinControl* c);

    void WndProc(TMessage& m) override;
    // The DrawText flags of the current settings.
    UINT TextFormat() const;

protected:
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayoutPos FLayout = TTextLayoutPos::tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    // Not owned. The label registers for free notification on it and clears it when it is removed.
    TWinControl* FFocusControl = nullptr;
};

} // namespace zrk
