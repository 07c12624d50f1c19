// SPDX-License-Identifier: MIT
// The demo program: opens "ZRKPageControl demo" in a window when there is a display.  Without
// one (and without ZRK_SCRIPT) it plays a short session on the option controls and prints
// what each handler did.  `zrkdemo --tour DIR` walks through the option controls headlessly
// and writes a numbered PNG of the screen around the window after every step.
#include "buttons/ZRKButton.h"
#include "buttons/ZRKCheckBox.h"
#include "demo/frmZRKPageControl.h"
#include "lists/ZRKColorComboBox.h"
#include "lists/ZRKComboBox.h"
#include "pagecontrol/ZRKTabControl.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/Platform.h"
#include "platform/backends/Screenshot.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/Application.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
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
                                u"key Enter\n"
                                u"click 417 150\n"
                                u"click 417 267\n"
                                u"click 417 207\n";

struct TTourStep {
    std::string Name; // empty: no picture after this step
    std::function<void(TfrmZRKPageControl*)> Act;
};

void ClickAt(TControl* c, int x, int y) {
    TPoint p = c->ClientToScreen({x, y});
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, p);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, p);
}

void ClickNamed(TCustomForm* f, const char16_t* name) {
    if (auto* c = dynamic_cast<TControl*>(f ? f->FindComponent(name) : nullptr))
        ClickAt(c, c->Width() / 2, c->Height() / 2);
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

// An item chosen as the user leaves it: selected, then the combo box's handler.
void Choose(TfrmZRKPageControl* f, TZRKComboBox* combo, int index) {
    combo->SetItemIndex(index);
    f->ZRKComboBox1Change(combo);
}

void SetSpin(TControl* spin, int value) {
    if (const TPropInfo* p = spin ? GetPropInfo(spin, u"Value") : nullptr) SetOrdProp(spin, *p, value);
}

const char* const StyleNames[] = {"tabs", "buttons", "flat-buttons", "square-tabs", "net-tabs"};
const char* const PositionNames[] = {"top", "bottom", "left", "right"};

std::vector<TTourStep> TourSteps() {
    std::vector<TTourStep> steps = {
        {"start", [](TfrmZRKPageControl*) {}},
        {"style-list", [](TfrmZRKPageControl* f) { Drop(f->ZRKComboBox1, 1); }},
        {"", [](TfrmZRKPageControl*) { Key(VK_ESCAPE); }},
    };
    // Every style on every side it allows; the buttons stay at the top and the bottom.
    for (int pos = 0; pos < 4; ++pos)
        for (int style = 0; style < 5; ++style) {
            if (pos >= 2 && style >= 1 && style <= 2) continue;
            steps.push_back({std::string(StyleNames[style]) + "-" + PositionNames[pos],
                             [style, pos](TfrmZRKPageControl* f) {
                                 Choose(f, f->ZRKComboBox1, 0);
                                 Choose(f, f->ZRKComboBox3, pos);
                                 Choose(f, f->ZRKComboBox1, style);
                             }});
        }
    std::vector<TTourStep> rest = {
        {"reset",
         [](TfrmZRKPageControl* f) {
             Choose(f, f->ZRKComboBox1, 0);
             Choose(f, f->ZRKComboBox3, 0);
         }},
        {"pages-list", [](TfrmZRKPageControl* f) { Drop(f->ZRKComboBox2, 5); }},
        {"15-pages", [](TfrmZRKPageControl*) { Key(VK_RETURN); }},
        {"15-pages-multiline-ragged",
         [](TfrmZRKPageControl* f) {
             ClickAt(f->ZRKCheckBox2, 8, 8);
             ClickAt(f->ZRKCheckBox3, 8, 8);
         }},
        {"15-pages-multiline-justified", [](TfrmZRKPageControl* f) { ClickAt(f->ZRKCheckBox3, 8, 8); }},
        {"15-pages-bottom", [](TfrmZRKPageControl* f) { Choose(f, f->ZRKComboBox3, 1); }},
        {"tab-colour-list",
         [](TfrmZRKPageControl* f) {
             Choose(f, f->ZRKComboBox3, 0);
             Drop(f->ZRKColorComboBox1, 3);
         }},
        {"tab-colour", [](TfrmZRKPageControl*) { Key(VK_RETURN); }},
        {"pages-colour",
         [](TfrmZRKPageControl* f) {
             f->ZRKColorComboBox3->SetSelectedColor(clInfoBk);
             f->ZRKColorComboBox3Select(f->ZRKColorComboBox3);
         }},
        {"control-colour",
         [](TfrmZRKPageControl* f) {
             f->ZRKColorComboBox4->SetSelectedColor(clSkyBlue);
             f->ZRKColorComboBox4Select(f->ZRKColorComboBox4);
         }},
        {"offsets-12-8",
         [](TfrmZRKPageControl* f) {
             SetSpin(f->ZRKSpinEdit1, 12);
             f->ZRKSpinEdit1Change(f->ZRKSpinEdit1);
             SetSpin(f->ZRKSpinEdit2, 8);
             f->ZRKSpinEdit2Change(f->ZRKSpinEdit2);
         }},
        {"tab-height-30",
         [](TfrmZRKPageControl* f) {
             SetSpin(f->ZRKSpinEdit3, 30);
             f->ZRKSpinEdit3Change(f->ZRKSpinEdit3);
         }},
        {"ctlxp", [](TfrmZRKPageControl* f) { ClickAt(f->ZRKCheckBox1, 8, 8); }},
        {"close-button-hot",
         [](TfrmZRKPageControl* f) {
             // The close button sits beside the scroll buttons of a single row.
             ClickAt(f->ZRKCheckBox2, 8, 8);
             auto* tabs = dynamic_cast<TZRKCustomTabControl*>(f->pg);
             TRect r = tabs ? tabs->ButtonRect(TZRKTabButtonKind::tbkClose) : TRect{};
             if (!r.IsEmpty())
                 TInputManager::Get().MouseMove(
                     f->pg->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
         }},
        // The dialog runs its own loop: the click is queued, and the next steps run inside it.
        {"",
         [](TfrmZRKPageControl* f) {
             TPoint p = f->ZRKButton1->ClientToScreen({20, 10});
             HeadlessBackendInstance()->MouseButton(TMouseButton::mbLeft, true, p);
             HeadlessBackendInstance()->MouseButton(TMouseButton::mbLeft, false, p);
         }},
        {"options-dialog", [](TfrmZRKPageControl*) {}},
        {"options-unchecked", [](TfrmZRKPageControl*) { ClickNamed(Screen().ModalForm(), u"U"); }},
        {"", [](TfrmZRKPageControl*) { ClickNamed(Screen().ModalForm(), u"Ok"); }},
        {"options-empty", [](TfrmZRKPageControl*) {}},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

// Runs the steps from the idle hook, one per idle pass, and saves the screen around the
// window after each step that has a name.  Answers false once every picture is written.
class TTour {
public:
    TTour(TfrmZRKPageControl* form, std::string dir)
        : FForm(form), FDir(std::move(dir)), FSteps(TourSteps()) {}
    bool Step() {
        if (FNext >= FSteps.size()) {
            FForm->Close();
            return false;
        }
        const TTourStep s = FSteps[FNext++];
        s.Act(FForm);
        if (s.Name.empty()) return true;
        TPaintCycle::UpdateAll();
        TRect r = FForm->BoundsRect();
        r = Rect(r.Left - 8, r.Top - 8, r.Right + 8, r.Bottom + 8);
        HBITMAP bmp = CaptureScreen(r);
        TScopeGuard release([bmp] { DeleteObject(bmp); });
        char name[32];
        std::snprintf(name, sizeof name, "%02d-", ++FPicture);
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
    int FPicture = 0;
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
