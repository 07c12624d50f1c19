// SPDX-License-Identifier: MIT
// The limits a control's size keeps to, as a persistent sub-object that forms store as
// "Constraints.MinWidth" and so on.  0 means no limit.  OnChange tells the owning control
// to fit its bounds again.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/core/Event.h"

namespace zrk {

class TControl;

class TSizeConstraints : public TPersistent {
    ZRK_CLASS(TSizeConstraints)
public:
    explicit TSizeConstraints(TControl* control = nullptr) : FControl(control) {}

    int MinWidth() const noexcept { return FMinWidth; }
    int MinHeight() const noexcept { return FMinHeight; }
    int MaxWidth() const noexcept { return FMaxWidth; }
    int MaxHeight() const noexcept { return FMaxHeight; }
    void SetMinWidth(int v);
    void SetMinHeight(int v);
    void SetMaxWidth(int v);
    void SetMaxHeight(int v);
    bool Empty() const noexcept { return !FMinWidth && !FMinHeight && !FMaxWidth && !FMaxHeight; }

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override;

    TNotifyEvent OnChange;

private:
    void Set(int& field, int v);
    TControl* FControl;
    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

} // namespace zrk
