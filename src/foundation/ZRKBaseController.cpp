// SPDX-License-Identifier: MIT
#include "foundation/ZRKBaseController.h"

#include "platform/classes/TypeInfoBuilder.h"

#include <algorithm>

namespace zrk {

ZRK_CLASS_IMPL(TZRKChangeLink, TObject, nullptr)
ZRK_CLASS_IMPL(TZRKBaseController, TZRKCustomComponent, nullptr)

TZRKChangeLink::~TZRKChangeLink() {
    if (FSender) FSender->UnRegisterChanges(this);
}

void TZRKChangeLink::Change() {
    if (FOnChange) FOnChange(FSender);
}

TZRKBaseController::TZRKBaseController(TComponent* owner) : TZRKCustomComponent(owner) {
    auto style = ComponentStyle();
    style.Exclude(TComponentStyleFlag::csInheritable);
    SetComponentStyle(style);
}

TZRKBaseController::~TZRKBaseController() {
    while (!FClients.empty()) UnRegisterChanges(FClients.back());
}

void TZRKBaseController::RegisterChanges(TZRKChangeLink* link) {
    if (!link || link->FSender == this) return;
    // A link follows one controller at a time; left on the first, it would dangle there
    // once freed.
    if (link->FSender) link->FSender->UnRegisterChanges(link);
    link->FSender = this;
    FClients.push_back(link);
}

void TZRKBaseController::UnRegisterChanges(TZRKChangeLink* link) {
    auto it = std::find(FClients.begin(), FClients.end(), link);
    if (it == FClients.end()) return;
    link->FSender = nullptr;
    FClients.erase(it);
}

void TZRKBaseController::Change() {
    if (IsUpdating() || HasState(TComponentStateFlag::csLoading)) return;
    TZRKCustomComponent::Change();
    // Handlers may unregister (or free) links: walk a snapshot and skip any link that has
    // left the list meanwhile, so none is called after it let go and none is skipped.
    std::vector<TZRKChangeLink*> snapshot = FClients;
    for (TZRKChangeLink* link : snapshot)
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}

} // namespace zrk
