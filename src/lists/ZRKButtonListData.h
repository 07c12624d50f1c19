// SPDX-License-Identifier: MIT
// The per-item record of the check list box: the item's own user object, its check state
// and whether the user may toggle it.  The list owns every record (not the window), so
// records outlive window re-creation and go only with their item or the list.
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/core/Object.h"

namespace zrk {

class TZRKButtonListData : public TObject {
    ZRK_CLASS(TZRKButtonListData)
public:
    TObject* FData = nullptr;
    TCheckBoxState FState = TCheckBoxState::cbUnchecked;
    bool FDisabled = false;
};

} // namespace zrk
