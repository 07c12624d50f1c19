// SPDX-License-Identifier: MIT
// Shared set-up of the control tests: a virtual clock, a clean input state, exceptions
// recorded instead of shown, and controls that log the messages they get.
#pragma once

#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Form.h"
#include "platform/controls/GraphicControl.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/Screen.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrk::test {

// A function-local static gives every test and every logged control one shared message log.
// ControlEnv::SetUp clears it and Take empties it, so entries from one test never show up in the
// next.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// TLogged logs only the messages named here. Any other message returns nullptr and is passed on
// without an entry.
inline const char* MessageName(UINT msg) {
    switch (msg) {
    case WM_SETFOCUS:
        return "setfocus";
    case WM_KILLFOCUS:
        return "killfocus";
    case CM_ENTER:
        return "enter";
    case CM_EXIT:
        return "exit";
    case CM_MOUSEENTER:
        return "mouseenter";
    case CM_MOUSELEAVE:
        return "mouseleave";
    case WM_LBUTTONDOWN:
        return "down";
    case WM_LBUTTONUP:
        return "up";
    case WM_LBUTTONDBLCLK:
        return "dblclk";
    case WM_RBUTTONDOWN:
        return "rdown";
    case WM_CAPTURECHANGED:
        return "capturechanged";
    case WM_CANCELMODE:
        return "cancelmode";
    case WM_KEYDOWN:
        return "keydown";
    case WM_KEYUP:
        return "keyup";
    case WM_SYSCHAR:
        return "syschar";
    case WM_CHAR:
        return "char";
    case WM_MOUSEWHEEL:
        return "wheel";
    case WM_PAINT:
        return "paint";
    case WM_ERASEBKGND:
        return "erase";
    case WM_NCPAINT:
        return "ncpaint";
    // This is the name under which the log records the number that the focus tests post from
    // inside a WM_SETFOCUS handler.
    case 0xB0CF:
        return "afterenter";
    default:
        return nullptr;
    }
}

// Logs "Tag:message[:wparam]" for the messages named above.
template <class Base> class TLogged : public Base {
public:
    // Tag starts each log entry. For example, a control tagged "A" that gets WM_KEYDOWN for Tab
    // logs "A:keydown:9".
    TLogged(TComponent* owner, std::string tag) : Base(owner), Tag(std::move(tag)) {}
    std::string Tag;
    // This value is returned as is for WM_GETDLGCODE, and the base handler is skipped. Setting
    // DLGC_WANTTAB or DLGC_WANTARROWS therefore makes the control take those keys instead of
    // leaving them for focus navigation.
    UINT DlgCode = 0;
    // Moves are not logged by default, so a plain mouse move adds nothing. Clearing LogPaint keeps
    // paint, erase and ncpaint entries out, as the drag tests do.
    bool LogMoves = false;
    bool LogPaint = true;
    void WndProc(TMessage& m) override {
        if (const char* n = MessageName(m.Msg)) {
            bool paint = m.Msg == WM_PAINT || m.Msg == WM_ERASEBKGND || m.Msg == WM_NCPAINT;
            if (!paint || LogPaint) {
                std::string e = Tag + ":" + n;
                if (m.Msg == WM_KEYDOWN || m.Msg == WM_KEYUP) e += ":" + std::to_string(m.WParam);
                if (m.Msg == WM_CHAR || m.Msg == WM_SYSCHAR) e += std::string(":") + char(m.WParam);
                // The wheel delta is the high word of WParam read as signed. The int16_t cast
                // turns 0xFF88 into -120 rather than 65416.
                if (m.Msg == WM_MOUSEWHEEL) e += ":" + std::to_string(std::int16_t(HiWord(m.WParam)));
                Log().push_back(e);
            }
        }
        if (LogMoves && m.Msg == WM_MOUSEMOVE)
            Log().push_back(Tag + ":move:" + std::to_string(GetXLParam(m.LParam)) + "," +
                            std::to_string(GetYLParam(m.LParam)));
        if (m.Msg == WM_GETDLGCODE) {
            m.Result = DlgCode;
            return;
        }
        Base::WndProc(m);
    }
};

// A test window is always a tab stop. With container set it also accepts child controls, so other
// test windows can be parented to it.
class TTestWin : public TLogged<TWinControl> {
public:
    TTestWin(TComponent* owner, std::string tag, TWinControl* parent, TRect bounds, bool container = false)
        : TLogged<TWinControl>(owner, std::move(tag)) {
        if (container) FControlStyle.Include(TControlStyleFlag::csAcceptsControls);
        SetTabStop(true);
        // The bounds are set before the parent, so the control arrives at its final place in the
        // parent.
        SetBoundsRect(bounds);
        SetParent(parent);
    }
};

class TTestGraphic : public TLogged<TGraphicControl> {
public:
    TTestGraphic(TComponent* owner, std::string tag, TWinControl* parent, TRect bounds)
        : TLogged<TGraphicControl>(owner, std::move(tag)) {
        SetBoundsRect(bounds);
        SetParent(parent);
    }
};

// Each test runs on a manual clock that starts at 100000 ms. Tests move it forward by hand, for
// example by 5000 ms, to keep one click apart from the next.
struct ControlEnv : ::testing::Test {
    TManualClock Clock{100000};
    std::vector<String> Boxes;
    void SetUp() override {
        SetClock(&Clock);
        TInputManager::Get().Reset();
        Application().ResetTerminated();
        // Exception messages that reach the application are appended to Boxes instead of being
        // shown, so a test can inspect them.
        Application().ExceptionBox = [this](const String& s) { Boxes.push_back(s); };
        Application().IdleHook = nullptr;
        Log().clear();
    }
    void TearDown() override {
        // Pending messages are processed while ExceptionBox is still installed, so anything they
        // raise is still recorded. The queue is then emptied so nothing posted carries into the
        // next test.
        Application().ProcessMessages();
        Application().ExceptionBox = nullptr;
        Application().IdleHook = nullptr;
        Application().SetMainForm(nullptr);
        Application().ResetTerminated();
        TMsg m;
        // The empty body only discards each message that is still queued.
        while (PeekMessage(m)) {
        }
        TInputManager::Get().Reset();
        SetClock(nullptr);
    }
    // A shown form with its client area at screen (100, 100).
    TForm* MakeForm(int cw = 300, int ch = 200) {
        auto* f = new TForm(nullptr);
        // With no border, SetBounds(100, 100, ...) puts the client origin at screen (100, 100).
        // The screen points in the tests depend on this.
        f->SetBorderStyle(TFormBorderStyle::bsNone);
        f->SetBounds(100, 100, cw, ch);
        return f;
    }
    // At converts a client point to a screen point. For a control whose client starts at screen
    // (110, 110), At(c, 10, 10) gives (120, 120).
    static TPoint At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
    // Take copies the log before clearing it and returns everything logged since the last Take.
    static std::vector<std::string> Take() {
        auto l = Log();
        Log().clear();
        return l;
    }
};

using Strings = std::vector<std::string>;

} // namespace zrk::test
