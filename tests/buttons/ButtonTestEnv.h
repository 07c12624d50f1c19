// SPDX-License-Identifier: MIT
// Shared set-up of the button tests: a shown form on the virtual clock with the family's
// application object, mouse helpers through the real input dispatcher, pixel reads from the
// form's back buffer and a clock step that delivers every timer tick at its due time.
#pragma once

#include "../platform/controls/ControlTestEnv.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>
#include <memory>

namespace zrk::test {

struct ButtonEnv : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        ZRKApplication()->SetUseXPThemes(true);
        F = MakeForm(300, 200);
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    void Show() {
        F->Show();
        TPaintCycle::UpdateAll();
        Take();
    }
    TColorRef Pixel(int x, int y) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef c = GetPixel(dc, x, y);
        DeleteDC(dc);
        return c;
    }
    static void Move(TControl* c, int x, int y) { TInputManager::Get().MouseMove(At(c, x, y)); }
    static void Press(TControl* c, int x, int y) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(c, x, y));
    }
    static void Release(TControl* c, int x, int y) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(c, x, y));
    }
    static void ClickAt(TControl* c, int x, int y) {
        Move(c, x, y);
        Press(c, x, y);
        Release(c, x, y);
    }
    // Moves the virtual clock by ms, stopping at every due tick on the way.
    void Advance(Int64 ms) {
        Int64 end = Clock.Milliseconds() + ms;
        for (;;) {
            TMsg m;
            while (PeekMessage(m)) DispatchMessage(m);
            Int64 due = NextTimerDue();
            if (due < 0 || due > end) break;
            Clock.Set(std::max(due, Clock.Milliseconds()));
        }
        Clock.Set(end);
        TMsg m;
        while (PeekMessage(m)) DispatchMessage(m);
    }
};

// Counts the clicks (and other notices) of a control.
struct TCounter : TObject {
    int Clicks = 0;
    std::vector<std::string> Events;
    std::function<void(int)> OnNth; // run after each click with the count
    void Click(TObject*) {
        ++Clicks;
        Events.push_back("click");
        if (OnNth) OnNth(Clicks);
    }
    void Note(TObject*) { Events.push_back("note"); }
    TNotifyEvent ClickEvent() { return TNotifyEvent(this, &TCounter::Click); }
};

} // namespace zrk::test
