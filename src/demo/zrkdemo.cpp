// SPDX-License-Identifier: MIT
// The demo program: opens "ZRKPageControl demo" in a window when there is a display.  Without
// one (and without ZRK_SCRIPT) it plays a short session on the option controls and prints
// what each handler did.  `zrkdemo --tour DIR` walks through the option controls headlessly
// and writes a numbered PNG of the screen around the window after every step.
#include "buttons/ZRKCheckBox.h"
#include "demo/frmZRKPageControl.h"
#include "lists/ZRKColorComboBox.h"
#include "lists/ZRKComboBox.h"
#include "platform/backends/Platform.h"
#include "platform/backends/Screenshot.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/controls/Application.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/Screen.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Gdi.h"
#include "services/ZRKApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zrk;

namespace {

// What the demo does by itself when nobody drives it: the combo boxes are chosen with the
// keyboard after a click, as a user would.
const char16_t* SessionScript = u"# built-in session\n"
                                u"click 478 65\n"
                                u"key Down\n"
                                u"key Enter\n"
                                u"click 478 122\n"
                                u"key Down\n"
                                u"key Enter\n"
                                u"click 478 93\n"
                                u"key End\n"
                                u"key Enter\n"
                                u"click 58 427\n"
                                u"key Down\n"
                                u"key Enter\n"
                                u"click 170 427\n"
                                u"key Down\n"
                                u"key Enter\n"
                                u"click 170 379\n"
                                u"key Down\n"
                                u"key Enter\n";

struct TTourStep {
    const char* Name;
    std::function<void(TfrmZRKPageControl*)> Act;
};

void ClickAt(TControl* c, int x, int y) {
    TPoint p = c->ClientToScreen({x, y});
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, p);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, p);
}

void Key(Word vk) {
    TInputManager::Get().KeyDown(vk);
    TInputManager::Get().KeyUp(vk);
}

// Opens a combo box's list and moves the selection down `steps` items, leaving it open so
// that the picture shows the list.
void Drop(TControl* combo, int steps) {
    ClickAt(combo, combo->Width() / 2, combo->Height() / 2);
    for (int i = 0; i < steps; ++i) Key(VK_DOWN);
}

std::vector<TTourStep> TourSteps() {
    return {
        {"start", [](TfrmZRKPageControl*) {}},
        {"style-list", [](TfrmZRKPageControl* f) { Drop(f->ZRKComboBox1, 2); }},
        {"style-chosen", [](TfrmZRKPageControl*) { Key(VK_RETURN); }},
        {"pages-list", [](TfrmZRKPageControl* f) { Drop(f->ZRKComboBox2, 5); }},
        {"pages-chosen", [](TfrmZRKPageControl*) { Key(VK_RETURN); }},
        {"position-list", [](TfrmZRKPageControl* f) { Drop(f->ZRKComboBox3, 2); }},
        {"position-chosen", [](TfrmZRKPageControl*) { Key(VK_RETURN); }},
        {"tab-colour-list", [](TfrmZRKPageControl* f) { Drop(f->ZRKColorComboBox1, 3); }},
        {"tab-colour-chosen", [](TfrmZRKPageControl*) { Key(VK_RETURN); }},
        {"control-colour-list", [](TfrmZRKPageControl* f) { Drop(f->ZRKColorComboBox4, 6); }},
        {"control-colour-chosen", [](TfrmZRKPageControl*) { Key(VK_RETURN); }},
        {"multiline-checked", [](TfrmZRKPageControl* f) { ClickAt(f->ZRKCheckBox2, 8, 8); }},
        {"ctlxp-checked", [](TfrmZRKPageControl* f) { ClickAt(f->ZRKCheckBox1, 8, 8); }},
    };
}

// Runs the steps from the idle hook, one per idle pass, and saves the screen around the
// window after each.  Answers false once every picture is written.
class TTour {
public:
    TTour(TfrmZRKPageControl* form, std::string dir)
        : FForm(form), FDir(std::move(dir)), FSteps(TourSteps()) {}
    bool Step() {
        if (FNext >= FSteps.size()) {
            FForm->Close();
            return false;
        }
        const TTourStep& s = FSteps[FNext++];
        s.Act(FForm);
        Application().ProcessMessages();
        TRect r = FForm->BoundsRect();
        r = Rect(r.Left - 8, r.Top - 8, r.Right + 8, r.Bottom + 8);
        HBITMAP bmp = CaptureScreen(r);
        TScopeGuard release([bmp] { DeleteObject(bmp); });
        char name[32];
        std::snprintf(name, sizeof name, "%02d-", int(FNext));
        std::string file = FDir + "/" + name + s.Name + ".png";
        SaveImage(bmp, Utf8ToString(file));
        std::printf("zrkdemo: %s\n", file.c_str());
        return true;
    }

private:
    TfrmZRKPageControl* FForm;
    std::string FDir;
    std::vector<TTourStep> FSteps;
    size_t FNext = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::string tourDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tour") == 0 && i + 1 < argc) {
            tourDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: zrkdemo [--tour DIR]\n");
            return 2;
        }
    }
    // The tour draws off-screen whatever the display.
    if (!tourDir.empty()) setenv("ZRK_BACKEND", "headless", 1);
    try {
        InitPlatform();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
        return 2;
    }
    int code = 0;
    {
        TZRKApplicationSetup setup;
        setup.CheckInstance = false; // several demos may run side by side
        TZRKApplication zrkApp(nullptr, setup);
        Application().SetTitle(u"ZRKPageControl demo");
        std::unique_ptr<TfrmZRKPageControl> form;
        try {
            form.reset(CreateDemoForm(nullptr));
        } catch (const Exception& e) {
            std::fprintf(stderr, "zrkdemo: the stored form does not read: %s\n", ToUtf8(e.Message()).c_str());
            DonePlatform();
            return 1;
        }
        Application().RegisterForm(form.get());
        std::unique_ptr<TScriptRunner> session;
        std::unique_ptr<TTour> tour;
        bool verbose = false;
        if (!tourDir.empty()) {
            tour = std::make_unique<TTour>(form.get(), tourDir);
            Application().IdleHook = [&tour] { return tour->Step(); };
        } else if (PlatformHeadless() && !ActiveScript()) {
            verbose = true;
            std::printf("zrkdemo: no display, running headlessly with a built-in session\n");
            session = std::make_unique<TScriptRunner>();
            session->Load(SessionScript, u"session");
            Application().IdleHook = [&session, &form] {
                if (session->Step()) return true;
                form->Close();
                return false;
            };
        }
        if (verbose || tour)
            form->Trace = [](const String& what) { std::printf("zrkdemo: %s\n", ToUtf8(what).c_str()); };
        form->Show();
        Application().Run();
        if (verbose) std::printf("zrkdemo: done\n");
        Application().IdleHook = nullptr;
        form.reset();
    }
    code = DonePlatform();
    return code;
}
