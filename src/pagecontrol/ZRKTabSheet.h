// SPDX-License-Identifier: MIT
// The page of the page control: a sheet whose tab can be disabled (which disables every
// control on the page, however deep) or hidden (which takes the page out of navigation),
// with a pointer free for the user.  A caption or colour change repaints the page control's
// tabs.
#pragma once

#include "pagecontrol/ZRKSheet.h"

namespace zrk {

class TZRKPageControl;

class TZRKTabSheet : public TZRKCustomSheet {
    ZRK_CLASS(TZRKTabSheet)
public:
    explicit TZRKTabSheet(TComponent* owner);

    bool TabEnabled() const noexcept { return FTabEnabled; }
    void SetTabEnabled(bool v);
    bool TabVisible() const noexcept { return Included(); }
    void SetTabVisible(bool v) { SetIncluded(v); }
    void* Data() const noexcept { return FData; }
    void SetData(void* v) noexcept { FData = v; }
    // The container when it is a page control, else nullptr.
    TZRKPageControl* PageControl() const;
    void SetPageControl(TZRKPageControl* v);

    void WndProc(TMessage& m) override;

protected:
    void Paint() override;

private:
    void CMTextChanged(TMessage& m);
    void CMColorChanged(TMessage& m);

    bool FTabEnabled = true;
    void* FData = nullptr;
};

} // namespace zrk
