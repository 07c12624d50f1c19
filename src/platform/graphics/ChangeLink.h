// SPDX-License-Identifier: MIT
// A follower of an image list: the list calls Change on every registered link when its
// images change and clears Sender when it is destroyed; a link unregisters itself when it
// is destroyed first.
#pragma once

#include "platform/core/Event.h"

namespace zrk {

class TCustomImageList;

class TChangeLink : public TObject {
    ZRK_CLASS(TChangeLink)
public:
    ~TChangeLink() override;
    TCustomImageList* Sender() const noexcept { return FSender; }
    void SetSender(TCustomImageList* v) noexcept { FSender = v; }
    virtual void Change();
    TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};

} // namespace zrk
