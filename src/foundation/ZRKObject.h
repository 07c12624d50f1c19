// SPDX-License-Identifier: MIT
// The root of every settings object a control owns (bevel, fill, captions, layouts...).
// It knows its owner and reports each change through one event.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/core/Event.h"

namespace zrk {

class TZRKObject : public TPersistent {
    ZRK_CLASS(TZRKObject)
public:
    explicit TZRKObject(TPersistent* owner) : FOwner(owner) {}

    TPersistent* Owner() const noexcept { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    const TNotifyEvent& OnChange() const noexcept { return FOnChange; }
    void SetOnChange(const TNotifyEvent& e) noexcept { FOnChange = e; }

    // A flag, not a counter: nested brackets end at the first EndUpdate.
    void BeginUpdate() noexcept { FUpdate = 1; }
    void EndUpdate(bool notify);
    bool IsUpdating() const noexcept { return FUpdate != 0; }

    // Fires OnChange(this) unless an update bracket is open.  Setters end with it.
    virtual void Change();
    // Handed as the OnChange of settings objects this one owns, so a change deep inside
    // reaches the outermost owner.
    virtual void ChangedBy(TObject* sender) { Change(); }
    // A short summary of the settings for design tools.
    virtual String GetSetStr() const { return String(); }

private:
    TPersistent* FOwner;
    TNotifyEvent FOnChange;
    Byte FUpdate = 0;
};

} // namespace zrk
