// SPDX-License-Identifier: MIT
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/Screenshot.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/controls/ControlDump.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Label.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace zrk;

TEST(KeySpec, NamesAndModifiers) {
    struct Case {
        const char16_t* keys;
        Word key;
        bool shift, ctrl, alt;
    };
    // Names and modifiers ignore case, and a lower-case letter gives the upper-case key code.
    const Case cases[] = {
        {u"A", 'A', false, false, false},
        {u"Alt+a", 'A', false, false, true},
        {u"Shift+Tab", VK_TAB, true, false, false},
        {u"Right", VK_RIGHT, false, false, false},
        {u"ctrl+shift+F2", VK_F2, true, true, false},
        {u"Enter", VK_RETURN, false, false, false},
        {u"7", '7', false, false, false},
        {u"F12", VK_F12, false, false, false},
    };
    for (const Case& c : cases) {
        TKeySpec k = ParseKeySpec(c.keys);
        EXPECT_EQ(k.Key, c.key) << ToUtf8(c.keys);
        EXPECT_EQ(k.Shift, c.shift) << ToUtf8(c.keys);
        EXPECT_EQ(k.Ctrl, c.ctrl) << ToUtf8(c.keys);
        EXPECT_EQ(k.Alt, c.alt) << ToUtf8(c.keys);
    }
    // An unknown modifier, an unknown name, F13, F0 and a trailing plus are each rejected; F12 is
    // accepted.
    for (const char16_t* bad : {u"Hyper+A", u"Foo", u"F13", u"F0", u"Alt+"})
        EXPECT_THROW(ParseKeySpec(bad), EScriptError) << ToUtf8(bad);
}

TEST(Script, ErrorsNameTheLine) {
    struct Case {
        const char16_t* text;
        const char16_t* prefix;
    };
    const Case cases[] = {
        {u"move 1\n", u"s.txt:1: "},
        {u"# comment\n\nbogus 1 2\n", u"s.txt:3: unknown command"},
        {u"click 1 2\nclick 1 2 triple\n", u"s.txt:2: "},
        {u"key Alt+Q\nkey Nope\n", u"s.txt:2: unknown key"},
        {u"wait -5", u"s.txt:1: "},
        {u"move x 2", u"s.txt:1: \"x\" is not a number"},
        {u"type", u"s.txt:1: "},
        {u"move 1 1\ndump", u"s.txt:2: \"dump\" needs an argument"},
        {u"quit now", u"s.txt:1: "},
    };
    // Each case gets its own runner, so no state carries over from a failed load.
    for (const Case& c : cases) {
        TScriptRunner r;
        try {
            r.Load(c.text, u"s.txt");
            ADD_FAILURE() << "accepted: " << ToUtf8(c.text);
        } catch (const EScriptError& e) {
            // rfind from position 0 tests only whether the message starts with the prefix.
            EXPECT_EQ(e.Message().rfind(c.prefix, 0), 0u) << ToUtf8(e.Message());
        }
    }
    TScriptRunner ok;
    // CRLF endings, the comment and the blank line produce no commands, leaving move, type,
    // screenshot and quit.
    ok.Load(u"# hi\r\nmove 1 2\r\n\r\ntype hello world\nscreenshot out file.png\nquit", u"s.txt");
    ASSERT_EQ(ok.Commands().size(), 4u);
    // The text after type keeps its inner space, as does the screenshot path.
    EXPECT_EQ(ok.Commands()[1].Text, u"hello world");
    EXPECT_EQ(ok.Commands()[2].Text, u"out file.png");
    EXPECT_EQ(ok.Commands()[3].Line, 6);
}

namespace {

// Installs a manual clock and the headless backend for each test, resets input and the
// application's terminated flag, and makes a temp directory named after the process.
struct Headless : ::testing::Test {
    TManualClock clock{0};
    THeadlessBackend backend;
    std::filesystem::path dir;
    void SetUp() override {
        SetClock(&clock);
        SetBackend(&backend);
        TInputManager::Get().Reset();
        Application().ResetTerminated();
        dir = std::filesystem::temp_directory_path() / ("zrkscript" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // Clears the hook and the main form, then drains queued messages before removing the backend
    // and clock, so nothing carries into the next test.
    void TearDown() override {
        Application().IdleHook = nullptr;
        Application().SetMainForm(nullptr);
        Application().ResetTerminated();
        TMsg m;
        while (PeekMessage(m)) {
        }
        SetBackend(nullptr);
        SetClock(nullptr);
        std::filesystem::remove_all(dir);
    }
    String File(const char* name) { return Utf8ToString((dir / name).string()); }
};

struct TMain : TObject {
    int answer = -1;
    int clicks = 0;
    // Shows a three-button confirmation and stores the modal result.
    void Ask(TObject*) {
        answer = MessageDlg(u"Save changes?", TMsgDlgType::mtConfirmation,
                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
    }
    void Count(TObject*) { ++clicks; }
};

} // namespace

TEST_F(Headless, ScriptAnswersAModalDialogAndTakesScreenshots) {
    TMain h;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(50, 60, 200, 100);
    form->SetColor(clWhite);
    auto* ask = new TButton(form.get());
    ask->SetBounds(10, 10, 80, 25);
    ask->SetParent(form.get());
    ask->OnClick = TNotifyEvent(&h, &TMain::Ask);
    auto* count = new TButton(form.get());
    count->SetBounds(100, 10, 80, 25);
    count->SetParent(form.get());
    count->OnClick = TNotifyEvent(&h, &TMain::Count);
    Application().SetMainForm(form.get());

    TScriptRunner script;
    String shot = File("client.png"), bmp = File("client.bmp");
    // Point (20, 20) lies on the Ask button and (110, 20) on the Count button; the click after
    // quit must never run.
    script.Load(u"click 20 20\nkey Tab\nkey Enter\nclick 110 20 double\nwait 1000\nscreenshot " + shot +
                    u"\nscreenshot " + bmp + u"\nquit\nclick 110 20\n",
                u"t.txt");
    // Each idle pass runs one script step, so Run keeps going until quit.
    Application().IdleHook = [&] { return script.Step(); };
    Application().Run();
    EXPECT_FALSE(script.Failed());
    EXPECT_EQ(h.answer, mrNo) << "Tab moved from Yes to No, Enter clicked it";
    EXPECT_EQ(h.clicks, 2) << "a push button takes a double click as two clicks; nothing after quit runs";
    EXPECT_EQ(clock.Milliseconds(), 1000) << "wait moves the virtual clock";

    std::string png = ReadFileBytes(shot);
    ASSERT_GE(png.size(), 24u);
    // PNG signature bytes 1 to 3 spell PNG.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // IHDR stores width and height as big-endian 32-bit values ending at bytes 19 and 23, so
    // values under 256 sit entirely in the last byte.
    EXPECT_EQ(std::uint8_t(png[19]), 200) << "width in IHDR";
    EXPECT_EQ(std::uint8_t(png[23]), 100) << "height in IHDR";
    std::string b = ReadFileBytes(bmp);
    // A BMP file starts with "BM" and a 54-byte header.
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b.substr(0, 2), "BM");
}

TEST_F(Headless, FailingCommandStopsTheScriptWithItsLine) {
    auto form = std::make_unique<TForm>(nullptr);
    Application().SetMainForm(form.get());
    TScriptRunner script;
    std::vector<String> reports;
    script.Report = [&](const String& s) { reports.push_back(s); };
    script.Load(u"move 1 1\nscreenshot /nonexistent-dir/x.bmp\nquit\n", u"f.txt");
    Application().IdleHook = [&] { return script.Step(); };
    form->Show();
    Application().Run();
    EXPECT_TRUE(script.Failed());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(u"f.txt:2: ", 0), 0u) << ToUtf8(reports[0]);
}

// waitfile goes on once its file exists and fails on its line when the time runs out first.
TEST_F(Headless, WaitFileHoldsTheScriptUntilTheFileExists) {
    std::string there = testing::TempDir() + "waitfile-there";
    WriteFileBytes(Utf8ToString(there), "x");
    struct Case {
        std::string file;
        bool failed;
        Int64 minElapsed;
    } cases[] = {{there, false, 0}, {testing::TempDir() + "waitfile-missing", true, 300}};
    for (const Case& c : cases) {
        // The previous case's quit left the application terminated, so the flag is reset and the
        // queue drained.
        Application().ResetTerminated();
        TMsg m;
        while (PeekMessage(m)) {
        }
        auto form = std::make_unique<TForm>(nullptr);
        Application().SetMainForm(form.get());
        TScriptRunner script;
        std::vector<String> reports;
        script.Report = [&](const String& s) { reports.push_back(s); };
        script.Load(u"waitfile 300 " + Utf8ToString(c.file) + u"\nquit\n", u"w.txt");
        Application().IdleHook = [&] { return script.Step(); };
        Int64 start = Clock().Milliseconds();
        form->Show();
        Application().Run();
        Application().IdleHook = nullptr;
        Application().SetMainForm(nullptr);
        EXPECT_EQ(script.Failed(), c.failed) << c.file;
        EXPECT_GE(Clock().Milliseconds() - start, c.minElapsed) << c.file;
        if (c.failed) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].rfind(u"w.txt:1: ", 0), 0u) << ToUtf8(reports[0]);
        } else {
            EXPECT_TRUE(reports.empty());
            // An existing file lets the script go on before the time limit.
            EXPECT_LT(Clock().Milliseconds() - start, 300);
        }
    }
    // A waitfile without a time limit is rejected at load.
    EXPECT_THROW(TScriptRunner().Load(u"waitfile x.txt\n", u"b.txt"), EScriptError);
}

TEST_F(Headless, InjectedInputWaitsForTheLoopAndCaptureWorksOnWindowlessControls) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 100, 100);
    auto* label = new TLabel(form.get());
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 40, 20);
    label->SetParent(form.get());
    form->Show();
    // Mouse events are injected at (20, 20), inside the label.
    backend.MouseMove({20, 20});
    backend.MouseButton(TMouseButton::mbLeft, true, {20, 20});
    EXPECT_EQ(TInputManager::Get().Hover(), nullptr) << "nothing happens before the loop runs";
    Application().ProcessMessages();
    EXPECT_EQ(TInputManager::Get().Hover(), label);
    // The label, though windowless, takes the capture on the press.
    EXPECT_EQ(TInputManager::Get().Capture(), label);
    // Releasing outside the label, at (90, 90), still ends the capture.
    backend.MouseButton(TMouseButton::mbLeft, false, {90, 90});
    Application().ProcessMessages();
    EXPECT_EQ(TInputManager::Get().Capture(), nullptr);
    EXPECT_GT(backend.PresentCount(), 0) << "the back buffer was presented";

    // The capture is the label's own size, 40 x 20, and the caller deletes it.
    HBITMAP pic = CaptureControl(label);
    EXPECT_EQ(pic->Width, 40);
    EXPECT_EQ(pic->Height, 20);
    DeleteObject(pic);
}

TEST_F(Headless, DumpWritesTheControlTreeAsJson) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(u"Main");
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(50, 60, 200, 100);
    form->SetCaption(u"Demo");
    auto* ok = new TButton(form.get());
    ok->SetName(u"Ok");
    ok->SetBounds(10, 10, 80, 25);
    ok->SetParent(form.get());
    // Quotes, a backslash, a newline, a tab and a control character need escapes; the
    // non-ASCII letter stays UTF-8.
    ok->SetCaption(u"Say \"hi\"\\\n\tnow\x01 \u00e9");
    auto* box = new TWinControl(form.get());
    box->SetName(u"Box");
    box->SetBounds(20, 40, 100, 50);
    box->SetParent(form.get());
    auto* label = new TLabel(form.get());
    label->SetName(u"Note");
    label->SetAutoSize(false);
    label->SetBounds(5, 6, 30, 12);
    label->SetCaption(u"n");
    label->SetEnabled(false);
    label->SetParent(box);
    auto* hidden = new TButton(form.get());
    hidden->SetName(u"Hidden");
    hidden->SetBounds(120, 10, 60, 25);
    hidden->SetVisible(false);
    hidden->SetParent(form.get());
    Application().SetMainForm(form.get());
    form->Show();
    // Focusing Ok makes it the only control dumped with focused set to true.
    ok->SetFocus();
    // Naming a control whose caption is empty gives it the name as caption (Box, Hidden).
    // A higher layer adds its own fields to the controls it knows, before the children.
    const int ext = RegisterControlDumpExtension([](const TControl& c, TDumpFields& f) {
        // The value is written as raw JSON, so [1,2] appears unquoted in the output.
        if (c.Name() == u"Box") f.Add(u"extra", "[1,2]");
    });

    TScriptRunner script;
    String out = File("tree.json");
    script.Load(u"dump " + out + u"\nquit\n", u"d.txt");
    Application().IdleHook = [&] { return script.Step(); };
    Application().Run();
    // Unregistering keeps later dumps free of the extra field.
    UnregisterControlDumpExtension(ext);
    EXPECT_FALSE(script.Failed());
    const std::string expected =
        R"({"form":{"class":"TForm","name":"Main","bounds":[0,0,200,100],"visible":true,"enabled":true,)"
        R"("focused":false,"caption":"Demo","children":[)"
        R"({"class":"TButton","name":"Ok","bounds":[10,10,90,35],"visible":true,"enabled":true,"focused":true,)"
        R"("caption":"Say \"hi\"\\\n\tnow\u0001 )"
        "\xc3\xa9"
        R"(","children":[]},)"
        R"({"class":"TWinControl","name":"Box","bounds":[20,40,120,90],"visible":true,"enabled":true,)"
        R"("focused":false,"caption":"Box","extra":[1,2],"children":[)"
        R"({"class":"TLabel","name":"Note","bounds":[25,46,55,58],"visible":true,"enabled":false,)"
        R"("focused":false,"caption":"n","children":[]}]},)"
        R"({"class":"TButton","name":"Hidden","bounds":[120,10,180,35],"visible":false,"enabled":true,)"
        R"("focused":false,"caption":"Hidden","children":[]}]}})"
        "\n";
    EXPECT_EQ(ReadFileBytes(out), expected);
}
