// SPDX-License-Identifier: MIT
// The small up/down button of the spin edit: a windowless control with up to four parts
// (up, down, left, right), each normal, hot, pressed or disabled.  A press clicks the part
// at once and, while the mouse stays captured, again after Interval + 200 ms and then every
// Interval ms.  Three looks: classic raised cells, the old style split along the diagonal
// from the bottom-left to the top-right corner, and the theme's spin parts.  The part
// geometry is a pure function of the part set, the look and the size, shared by painting
// and hit testing.
#pragma once

#include "bases/ZRKGraphicControl.h"
#include "platform/classes/Set.h"

#include <memory>

namespace zrk {

class TZRKTimer;
class TBitmap;

enum class TZRKSpinButtonState { sbUpper, sbUpDown, sbDownDown, sbLeftDown, sbRightDown, sbDisabled };
enum class TZRKExtSpinBtnStyle { seSpinEdit, seSpinScrollBar };
enum class TZRKSingleSpinButton : Byte { sbUp, sbDown, sbLeft, sbRight };
using TZRKSpinButtons = TSet<TZRKSingleSpinButton>;
enum class TZRKButtonPartState : Byte { bpsNormal, bpsHot, bpsPressed, bpsDisabled };

// Where the parts lie in a W x H button.  Up and down alone: one part fills the control;
// both split it into the rows 0 .. H div 2 + H mod 2 - 2 and H div 2 + H mod 2 .. H - 1,
// one row apart, or (diagonal) into the triangles above and below the line from (0, H) to
// (W, 0).  Left and right alone split the columns the same way; with up or down as well
// they take the outer thirds and up/down share the middle.
struct TZRKSpinLayout {
    TZRKSpinButtons Parts;
    bool Diagonal = false; // only used when the parts are exactly up and down
    int Width = 0, Height = 0;

    bool IsDiagonal() const noexcept;
    // The part's box; empty when the part is absent.
    TRect Box(TZRKSingleSpinButton part) const noexcept;
    // Whether pixel (x, y) belongs to the part.  On the diagonal a pixel goes by its
    // centre; a centre on the line belongs to the down part.
    bool Hit(TZRKSingleSpinButton part, int x, int y) const noexcept;
};

class TZRKSpinButton : public TZRKGraphicControl {
    ZRK_CLASS(TZRKSpinButton)
public:
    explicit TZRKSpinButton(TComponent* owner);
    ~TZRKSpinButton() override;

    TZRKSpinButtonState Down() const noexcept { return FDown; }
    void SetDown(TZRKSpinButtonState v);
    TZRKExtSpinBtnStyle ExtStyle() const noexcept { return FExtStyle; }
    void SetExtStyle(TZRKExtSpinBtnStyle v);
    int Interval() const noexcept { return FInterval; }
    void SetInterval(int v) noexcept { FInterval = Word(v < 1 ? 1 : v > 65535 ? 65535 : v); }
    TZRKSpinButtons SpinButtons() const noexcept { return FSpinButtons; }
    void SetSpinButtons(TZRKSpinButtons v);
    bool OldStyle() const noexcept { return FSkew; }
    void SetOldStyle(bool v);
    TColor HotColor() const noexcept { return FHotColor; }
    void SetHotColor(TColor v);
    bool UseGlobalTimer() const noexcept { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool v) noexcept { FUseGlobalTimer = v; }
    // ThemeMode as a published property.
    TZRKThemeMode GetThemeMode() const noexcept { return ThemeMode(); }
    void PutThemeMode(TZRKThemeMode v) { SetThemeMode(v); }

    TZRKButtonPartState PartState(TZRKSingleSpinButton part) const noexcept;
    // The layout in force: the diagonal only for the unthemed old style.
    TZRKSpinLayout Layout() const;
    // True while the repeat timer exists.
    bool HasRepeatTimer() const noexcept { return bool(FTimer); }

    TNotifyEvent OnTopClick, OnBottomClick, OnLeftClick, OnRightClick;

    void MouseLeave();
    void WndProc(TMessage& m) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoMouseExit() override;
    void Paint() override;

private:
    TZRKButtonPartState& StateRef(TZRKSingleSpinButton part) noexcept;
    // Re-evaluates every part for a point; true when any state changed.  pressed
    // receives the parts that became pressed.
    bool Evaluate(int x, int y, bool leftDown, TZRKSpinButtons* pressed = nullptr);
    void FireClicks(TZRKSpinButtons parts);
    void RepeatTick(TObject* sender);
    void EnabledChanged(WPARAM which, LPARAM state);
    void DrawCell(TCanvas& c, TZRKSingleSpinButton part, TZRKButtonPartState state, const TRect& r);

    std::unique_ptr<TZRKTimer> FTimer;
    TZRKSpinButtonState FDown = TZRKSpinButtonState::sbUpper;
    TZRKExtSpinBtnStyle FExtStyle = TZRKExtSpinBtnStyle::seSpinEdit;
    bool FSkew = true;
    TZRKSpinButtons FSpinButtons{TZRKSingleSpinButton::sbUp};
    TZRKButtonPartState FUpBtnState = TZRKButtonPartState::bpsNormal;
    TZRKButtonPartState FDnBtnState = TZRKButtonPartState::bpsNormal;
    TZRKButtonPartState FRBtnState = TZRKButtonPartState::bpsNormal;
    TZRKButtonPartState FLBtnState = TZRKButtonPartState::bpsNormal;
    Word FInterval = 100;
    bool FUseGlobalTimer = false;
    TColor FHotColor = clTeal;
};

// The arrow of the spin cells: size n (2..15) at (x, y); up rows widen downwards, down rows
// narrow to a tip at (x + n - 1, y + n - 1).
void DrawSpinArrow(TCanvas& c, int x, int y, int n, bool up, TColor color);

} // namespace zrk
