// SPDX-License-Identifier: MIT
// A component that other objects follow through registered change links (image
// containers, the style manager).
#pragma once

#include "foundation/ZRKCustomComponent.h"

#include <vector>

namespace zrk {

class TZRKBaseController;

class TZRKChangeLink : public TObject {
    ZRK_CLASS(TZRKChangeLink)
public:
    TZRKChangeLink() = default;
    ~TZRKChangeLink() override; // unregisters from its controller first
    TZRKChangeLink(const TZRKChangeLink&) = delete;
    TZRKChangeLink& operator=(const TZRKChangeLink&) = delete;

    TZRKBaseController* Sender() const noexcept { return FSender; }
    const TNotifyEvent& OnChange() const noexcept { return FOnChange; }
    void SetOnChange(const TNotifyEvent& e) noexcept { FOnChange = e; }
    // Fires OnChange with the controller as sender.
    virtual void Change();

private:
    friend class TZRKBaseController;
    TZRKBaseController* FSender = nullptr;
    TNotifyEvent FOnChange;
};

class TZRKBaseController : public TZRKCustomComponent {
    ZRK_CLASS(TZRKBaseController)
public:
    explicit TZRKBaseController(TComponent* owner);
    ~TZRKBaseController() override;

    // Moves the link here from any controller it followed before.
    void RegisterChanges(TZRKChangeLink* link);
    void UnRegisterChanges(TZRKChangeLink* link);
    int LinkCount() const noexcept { return int(FClients.size()); }
    // Nothing while updating or loading; else OnChange, then every link in registration order.
    void Change() override;

private:
    std::vector<TZRKChangeLink*> FClients; // the links are not owned
};

} // namespace zrk
