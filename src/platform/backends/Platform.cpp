// SPDX-License-Identifier: MIT
#include "platform/backends/Platform.h"

#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/Screenshot.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Form.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Gdi.h"

#ifdef ZRK_HAVE_SDL
#include "platform/backends/SdlBackend.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zrk {

namespace {

struct TPlatformState {
    std::unique_ptr<TBackend> Backend;
    THeadlessBackend* Headless = nullptr;
    std::unique_ptr<TManualClock> Clock;
    std::unique_ptr<TScriptRunner> Script;
    String ScreenshotFile;
    bool ScreenshotFailed = false;
};

// A function-local static, so the state exists on first use from any caller.
TPlatformState& State() {
    static TPlatformState s;
    return s;
}

// A variable set to an empty string counts as unset.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

} // namespace

// A second call returns at once. ZRK_BACKEND decides when set: "sdl" picks SDL, and any other
// value picks headless. Unset, SDL is chosen when DISPLAY or WAYLAND_DISPLAY is set. For example,
// ZRK_BACKEND=foo with DISPLAY set reports foo as unknown and runs headless.
void InitPlatform() {
    auto& s = State();
    if (s.Backend) return;
    const char* choice = Env("ZRK_BACKEND");
    bool display = Env("DISPLAY") || Env("WAYLAND_DISPLAY");
    bool sdl = choice ? std::strcmp(choice, "sdl") == 0 : display;
    if (choice && std::strcmp(choice, "sdl") != 0 && std::strcmp(choice, "headless") != 0)
        std::fprintf(stderr, "ZRK_BACKEND=%s is unknown; using %s\n", choice, sdl ? "sdl" : "headless");
#ifdef ZRK_HAVE_SDL
    if (sdl) {
        try {
            s.Backend = std::make_unique<TSdlBackend>();
        } catch (const std::exception& e) {
            // An SDL start failure leaves Backend null, so the headless branch below takes over.
            std::fprintf(stderr, "SDL could not start (%s); running headless\n", e.what());
        }
    }
#else
    if (sdl) std::fprintf(stderr, "built without SDL; running headless\n");
#endif
    // Only the headless backend installs the manual clock, starting at 0.
    if (!s.Backend) {
        auto h = std::make_unique<THeadlessBackend>();
        s.Headless = h.get();
        s.Backend = std::move(h);
        s.Clock = std::make_unique<TManualClock>(0);
        SetClock(s.Clock.get());
    }
    SetBackend(s.Backend.get());

    if (const char* script = Env("ZRK_SCRIPT")) {
        s.Script = std::make_unique<TScriptRunner>();
        s.Script->LoadFromFile(Utf8ToString(script));
        // Each idle pass runs one script step.
        Application().IdleHook = [] { return State().Script->Step(); };
    }
    if (const char* shot = Env("ZRK_SCREENSHOT")) s.ScreenshotFile = Utf8ToString(shot);
    // After the run, saves the main form's client area when ZRK_SCREENSHOT is set. A save failure
    // is reported and turns into exit code 2 in DonePlatform.
    Application().AfterRun = [] {
        auto& st = State();
        if (st.ScreenshotFile.empty() || !Application().MainForm()) return;
        HBITMAP bmp = CaptureFormClient(Application().MainForm());
        try {
            SaveImage(bmp, st.ScreenshotFile);
        } catch (const Exception& e) {
            std::fprintf(stderr, "ZRK_SCREENSHOT: %s\n", ToUtf8(e.Message()).c_str());
            st.ScreenshotFailed = true;
        }
        DeleteObject(bmp);
    };
}

int DonePlatform() {
    auto& s = State();
    // The code is computed before Script is reset, since Failed() needs it. Any failure gives 2.
    int code = (s.Script && s.Script->Failed()) || s.ScreenshotFailed ? 2 : 0;
    Application().IdleHook = nullptr;
    Application().AfterRun = nullptr;
    // Unhooks the backend and clock globally before destroying them, so nothing still points at
    // freed objects.
    SetBackend(nullptr);
    SetClock(nullptr);
    s.Script.reset();
    s.Backend.reset();
    s.Clock.reset();
    s.Headless = nullptr;
    return code;
}

bool PlatformHeadless() noexcept {
    return State().Headless != nullptr;
}
THeadlessBackend* HeadlessBackendInstance() noexcept {
    return State().Headless;
}
TScriptRunner* ActiveScript() noexcept {
    return State().Script.get();
}

} // namespace zrk
