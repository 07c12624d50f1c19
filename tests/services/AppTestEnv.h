// SPDX-License-Identifier: MIT
// The control test environment with the family's application object (no instance channel)
// and a 400 x 300 form, shared by the tests of the family's controls.
#pragma once

#include "platform/controls/ControlTestEnv.h"

#include "services/ZRKApplication.h"

#include <memory>
#include <string>

namespace zrk::test {

inline String Num(long long i) {
    std::string s = std::to_string(i);
    return String(s.begin(), s.end());
}

struct AppEnv : ControlEnv {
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
    // A left click at (x, y) of the control, through the real input dispatcher.
    static void Click(TControl* c, int x, int y) {
        TPoint p = At(c, x, y);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, p);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, p);
    }
};

} // namespace zrk::test
