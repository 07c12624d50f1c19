// SPDX-License-Identifier: MIT
// Shared set-up of the demo tests: the control test environment with the family's
// application object, and modal dialogs answered from the idle hook through real clicks.
#pragma once

#include "services/AppTestEnv.h"

#include "platform/core/StringList.h"
#include "services/ZRKApplication.h"

#include <functional>
#include <memory>
#include <string>

namespace zrk::test {

struct DemoEnv : AppEnv {
    // The next modal form is handed to `inspect` once it runs, then the controls named in
    // `clicks` are clicked in the middle, in order.
    void Modal(std::function<void(TForm*)> inspect, std::vector<const char16_t*> clicks) {
        auto done = std::make_shared<bool>(false);
        Application().IdleHook = [this, inspect, clicks, done]() {
            auto* f = dynamic_cast<TForm*>(Screen().ModalForm());
            if (!f || *done) return true;
            *done = true;
            if (inspect) inspect(f);
            for (const char16_t* name : clicks) {
                auto* c = dynamic_cast<TControl*>(f->FindComponent(name));
                if (!c) {
                    ADD_FAILURE() << "no control " << ToUtf8(name);
                    f->SetModalResult(mrCancel);
                    break;
                }
                Clock.Advance(1000); // never a double click
                Click(c, c->Width() / 2, c->Height() / 2);
            }
            return true;
        };
    }
};

} // namespace zrk::test
