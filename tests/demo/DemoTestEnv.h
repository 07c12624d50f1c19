// SPDX-License-Identifier: MIT
// Shared set-up of the demo tests: the control test environment with the family's
// application object, and modal dialogs answered from the idle hook through real clicks.
#pragma once

#include "platform/controls/ControlTestEnv.h"

#include "platform/core/StringList.h"
#include "services/ZRKApplication.h"

#include <functional>
#include <memory>
#include <string>

namespace zrk::test {

inline String Num(long long i) {
    std::string s = std::to_string(i);
    return String(s.begin(), s.end());
}

struct DemoEnv : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        TZRKApplicationSetup setup;
        setup.CheckInstance = false;
        App = std::make_unique<TZRKApplication>(nullptr, setup);
        F = MakeForm(400, 300);
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
        App.reset();
    }
    static void ClickAt(TControl* c, int x, int y) {
        TPoint p = At(c, x, y);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, p);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, p);
    }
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
                ClickAt(c, c->Width() / 2, c->Height() / 2);
            }
            return true;
        };
    }
};

} // namespace zrk::test
