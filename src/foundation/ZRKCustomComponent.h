// SPDX-License-Identifier: MIT
// The root of the family's non-visual components (timer pool, ini control, image
// containers, controllers): a change event with a nesting update counter.
#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Event.h"

namespace zrk {

// Implemented by every component of the family; asked with dynamic_cast.
class IZRKComponent {
public:
    virtual ~IZRKComponent() = default;
    virtual int getZRKPackage() const = 0;
};

class TZRKCustomComponent : public TComponent, public IZRKComponent {
    ZRK_CLASS(TZRKCustomComponent)
public:
    explicit TZRKCustomComponent(TComponent* owner) : TComponent(owner) {}

    const TNotifyEvent& OnChange() const noexcept { return FOnChange; }
    void SetOnChange(const TNotifyEvent& e) noexcept { FOnChange = e; }

    void BeginUpdate() noexcept { ++FUpdateCount; }
    // An unmatched EndUpdate leaves the counter at 0 and still notifies when asked to.
    void EndUpdate(bool notify);
    bool IsUpdating() const noexcept { return FUpdateCount != 0; }
    int UpdateCount() const noexcept { return FUpdateCount; }

    virtual void Change();
    virtual void ChangedBy(TComponent* sender) { Change(); }
    int getZRKPackage() const override { return 27; }

    // Design-time information only; never stored.
    String About() const { return String(); }
    void SetAbout(const String&) {}

private:
    TNotifyEvent FOnChange;
    Word FUpdateCount = 0;
};

} // namespace zrk
