// SPDX-License-Identifier: MIT
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"
#include "services/ZRKApplication.h"
#include "services/ZRKTimer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

using namespace zrk;
namespace fs = std::filesystem;

namespace {

// Exercises the application's log file inside a temporary directory, with the clock pinned by
// SetNowFunc so header and stamp text is fixed. LogFixture builds an application with prefix
// ppFixed and log name dir/demo, which resolves to demo.LOG, and Header rebuilds the expected
// header block around optional extra lines. Tests write through LogWrite and compare the file byte
// for byte. They cover first-write truncation, mask letters and option flags, the size limit with
// its clear, backup and cancel actions, name resolution under each prefix, and exception logging.
// TearDown undoes the clock and config-dir overrides and removes the directory.
TDateTime FixedNow() {
    return EncodeDateTime(2026, 3, 14, 9, 26, 53, 0);
}

// This is the separator that ends the header. The "#Line" entry writes the same text.
const std::string Stars(80, '*');

struct LogFixture : ::testing::Test {
    std::string dir;
    void SetUp() override {
        // mkdtemp fills in the XXXXXX part of tmpl in place. The ASSERT aborts the setup if no
        // directory could be made.
        char tmpl[] = "/tmp/zrk-log-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        SetNowFunc(&FixedNow);
        // Format settings are reset so dates and times render the way the expected strings spell
        // them.
        ResetFormatSettings();
    }
    void TearDown() override {
        SetNowFunc(nullptr);
        SetUserConfigDir(String());
        fs::remove_all(dir);
    }
    // CheckInstance false keeps the single-instance check out of the tests. ppFixed keeps the
    // given path, and ".LOG" is appended because the name has no extension.
    std::unique_ptr<TZRKApplication> MakeApp() {
        TZRKApplicationSetup setup;
        setup.CheckInstance = false;
        auto app = std::make_unique<TZRKApplication>(nullptr, setup);
        app->SetTitle(u"LogDemo");
        app->SetLogPrefix(TZRKPathPrefix::ppFixed);
        app->SetLogName(U(dir + "/demo"));
        return app;
    }
    std::string Path(const char* name = "demo.LOG") const { return dir + "/" + name; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The header opens with an empty line. extra lands between the program path and the separator,
    // where the version line and the OnHeaderWrite lines appear.
    static std::string Header(const std::string& extra = std::string()) {
        return "\nLogFile started: 3/14/2026 9:26 AM\nApplication    : LogDemo\nPath/ExeName   : " +
               ToUtf8(ParamStr0()) + "\n" + extra + Stars + "\n\nEntries:\n";
    }
};

// Bound to OnHeaderWrite. Its two lines end up after the standard header lines.
struct THeaderFiller : TObject {
    void Fill(TObject*, TStringList* lines) {
        lines->Add(u"Build : nightly");
        lines->Add(u"Ünïcode: ok");
    }
};

} // namespace

// The file already exists. The first write of a run truncates it, writes the header and numbers
// entries from 00001.
TEST_F(LogFixture, FirstWriteOfARunReplacesTheLogAndNumbersEntries) {
    { std::ofstream(Path()) << "old content\n"; }
    auto app = MakeApp();
    app->SetVersion(u"1.2");
    EXPECT_EQ(app->LogName(), U(Path()));
    app->LogWrite(u"first");
    app->LogWrite(u"second");
    EXPECT_EQ(Read(Path()), Header("Version        : 1.2\n") + "00001: first\n00002: second\n");
    struct stat st {};
    ASSERT_EQ(::stat(Path().c_str(), &st), 0);
    // Only the owner's read and write bits are set on the created file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The next run starts the file afresh and counts from 1 again.
    app = MakeApp();
    app->LogWrite(u"third");
    EXPECT_EQ(Read(Path()), Header() + "00001: third\n");
}

// "#Line" writes the separator and "#CR" an empty line. Neither takes an entry number, so the
// counter ends at 1.
TEST_F(LogFixture, SpecialValuesAndHeaderHandler) {
    auto app = MakeApp();
    THeaderFiller filler;
    app->OnHeaderWrite = TZRKOnHeaderWrite(&filler, &THeaderFiller::Fill);
    app->LogWrite(u"#Line");
    app->LogWrite(u"#CR");
    app->LogWrite(u"entry");
    EXPECT_EQ(Read(Path()), Header("Build : nightly\n\xC3\x9Cn\xC3\xAF"
                                   "code: ok\n") +
                                Stars + "\n\n00001: entry\n");
    EXPECT_EQ(app->LogCounter(), 1);
}

// In the mask, # is the number, t the time, d the date in brackets with a leading space, and l the
// text. Other characters write nothing. Each letter is written only when its option is on. An
// empty mask leaves just the line end.
TEST_F(LogFixture, MaskAndOptions) {
    using O = TZRKApplicationOption;
    struct Row {
        const char16_t* mask;
        TZRKApplicationOptions options;
        const char* expected;
    } rows[] = {
        {u"#tdl", {O::aoLogNr}, "00001: v\n"},
        {u"#tdl", {}, "v\n"},
        {u"#tdl", {O::aoLogNr, O::aoLogTime, O::aoLogDate}, "00001:  [9:26 AM] [3/14/2026]v\n"},
        {u"l-d#x", {O::aoLogNr, O::aoLogDate}, "v [3/14/2026]00001: \n"},
        {u"", {O::aoLogNr}, "\n"},
    };
    for (auto& r : rows) {
        auto app = MakeApp();
        app->SetOptions(r.options); // no header, no clearing: append to a removed file
        // The file is removed so each row's result holds only its own entry.
        fs::remove(Path());
        app->SetLogMask(r.mask);
        app->LogWrite(u"v");
        EXPECT_EQ(Read(Path()), r.expected) << ToUtf8(r.mask);
    }
}

// Without the clearing option the old content stays. The header is still written once, before the
// first entry of the run.
TEST_F(LogFixture, AppendsWithoutAlwaysClearAndWritesTheHeaderOncePerRun) {
    { std::ofstream(Path()) << "kept\n"; }
    auto app = MakeApp();
    app->SetOptions({TZRKApplicationOption::aoLogHeader, TZRKApplicationOption::aoLogNr});
    app->LogWrite(u"a");
    app->LogWrite(u"b");
    EXPECT_EQ(Read(Path()), "kept\n" + Header() + "00001: a\n00002: b\n");
}

// A limit of 100 bytes or less disables the check. The handler is never called, and the file grows
// past 500 bytes.
TEST_F(LogFixture, SizeLimitOf100OrLessIsNeverChecked) {
    auto app = MakeApp();
    app->SetLogMaxsize(100);
    app->SetLogMaxAction(TZRKLogAction::laClearLog);
    struct TMax : TObject {
        int Calls = 0;
        void Hit(TObject*, const String&, bool&) { ++Calls; }
    } max;
    app->OnMaxLogSize = TZRKMaxLogSizeEvent(&max, &TMax::Hit);
    for (int i = 0; i < 20; ++i) app->LogWrite(u"some text to grow the file");
    EXPECT_EQ(max.Calls, 0);
    EXPECT_GT(fs::file_size(Path()), 500u);
}

// The size is checked before an entry is written. The 300-character entry pushes the file past the
// limit, so "after" first moves it to demo.l0. The counter goes on at 00003. The next overflow
// finds l0 taken and uses l1.
TEST_F(LogFixture, BackupsTakeTheFirstFreeNumber) {
    auto app = MakeApp();
    app->SetLogMaxsize(300);
    app->SetLogMaxAction(TZRKLogAction::laBackupLog);
    app->LogWrite(u"one"); // header + entry: under 300 bytes
    ASSERT_LT(fs::file_size(Path()), 300u);
    app->LogWrite(std::u16string(300, u'x'));
    std::string full = Read(Path());
    app->LogWrite(u"after");
    EXPECT_EQ(Read(Path("demo.l0")), full);
    EXPECT_EQ(Read(Path()), Header() + "00003: after\n");
    app->LogWrite(std::u16string(300, u'y'));
    app->LogWrite(u"again");
    EXPECT_TRUE(fs::exists(Path("demo.l1")));
    EXPECT_EQ(Read(Path()), Header() + "00005: again\n");
}

// demo.l0 is a non-empty directory, so renaming the log onto it fails. The oversized log is then
// kept, and the entry is appended to it.
TEST_F(LogFixture, ALogThatCannotBeMovedAsideIsKept) {
    fs::create_directories(Path("demo.l0") + "/busy"); // a rename onto it fails
    auto app = MakeApp();
    app->SetLogMaxsize(300);
    app->SetLogMaxAction(TZRKLogAction::laBackupLog);
    app->LogWrite(std::u16string(300, u'x'));
    const std::string full = Read(Path());
    app->LogWrite(u"after");
    EXPECT_EQ(Read(Path()), full + "00002: after\n");
    EXPECT_TRUE(fs::is_directory(Path("demo.l0")));
}

// The log path is a symbolic link to another file. After a write, the target's content is
// unchanged and the link is still in place.
TEST_F(LogFixture, ALinkInPlaceOfTheLogIsNotFollowed) {
    { std::ofstream(Path("victim")) << "precious\n"; }
    fs::create_symlink(Path("victim"), Path());
    auto app = MakeApp();
    app->LogWrite(u"entry");
    EXPECT_EQ(Read(Path("victim")), "precious\n");
    EXPECT_TRUE(fs::is_symlink(Path()));
}

// With laClearLog the oversized file is restarted with a fresh header before "fresh", and the
// number continues at 00002. When the handler sets cancel, the entry is dropped, the file size
// stays the same, and no number is used, so the counter stays 3. The handler receives the resolved
// log name.
TEST_F(LogFixture, ClearOrCancelWhenTooLarge) {
    auto app = MakeApp();
    app->SetLogMaxsize(200);
    app->SetLogMaxAction(TZRKLogAction::laClearLog);
    app->LogWrite(std::u16string(250, u'x'));
    app->LogWrite(u"fresh");
    EXPECT_EQ(Read(Path()), Header() + "00002: fresh\n");
    app->LogWrite(std::u16string(250, u'x'));
    struct TCancel : TObject {
        String Name;
        void Hit(TObject*, const String& name, bool& cancel) {
            Name = name;
            cancel = true;
        }
    } cancel;
    app->OnMaxLogSize = TZRKMaxLogSizeEvent(&cancel, &TCancel::Hit);
    auto before = fs::file_size(Path());
    app->LogWrite(u"dropped");
    EXPECT_EQ(fs::file_size(Path()), before);
    EXPECT_EQ(cancel.Name, U(Path()));
    EXPECT_EQ(app->LogCounter(), 3);
}

// Missing directories are not created, and the failed write raises nothing.
TEST_F(LogFixture, UnwritableLogIsSilent) {
    auto app = MakeApp();
    app->SetLogName(U(dir + "/missing/dir/x.log"));
    EXPECT_NO_THROW(app->LogWrite(u"lost"));
    EXPECT_FALSE(fs::exists(dir + "/missing"));
}

// ppWindows keeps only the file part of the given name and places it in the user config directory.
// A blank or empty name falls back to the program name with ".LOG".
TEST_F(LogFixture, LogNameRules) {
    SetUserConfigDir(U(dir + "/cfg"));
    auto app = MakeApp();
    String cfg = UserConfigDir();
    app->SetLogPrefix(TZRKPathPrefix::ppWindows);
    struct Row {
        const char16_t* given;
        String expected;
    } rows[] = {
        {u"abc", cfg + u"abc.LOG"},
        {u"   ", cfg + ChangeFileExt(ExeFileName(), u".LOG")},
        {u"", cfg + ChangeFileExt(ExeFileName(), u".LOG")},
        {u"C:\\logs\\run.txt", cfg + u"run.txt"},
        {u"/var/tmp/other.log", cfg + u"other.log"},
    };
    for (auto& r : rows) {
        app->SetLogName(r.given);
        EXPECT_EQ(app->LogName(), r.expected) << ToUtf8(r.given);
    }
    // ppProgram moves the last name, other.log, into the program's directory.
    app->SetLogPrefix(TZRKPathPrefix::ppProgram); // re-applies the current name
    EXPECT_EQ(app->LogName(), ExeDirectory() + u"other.log");
    // ppFixed keeps the full path and appends ".LOG" to a name without an extension.
    app->SetLogPrefix(TZRKPathPrefix::ppFixed);
    app->SetLogName(u"/var/tmp/q/name");
    EXPECT_EQ(app->LogName(), u"/var/tmp/q/name.LOG");
}

// Called outside a handler, LogException writes nothing. Inside one, it writes the sender's class
// and, if it has one, "(Name: ...)", then the message and an address.
TEST_F(LogFixture, ExceptionLogging) {
    auto app = MakeApp();
    app->SetOptions({TZRKApplicationOption::aoLogException});
    app->LogException(nullptr); // no exception being handled: nothing
    EXPECT_FALSE(fs::exists(Path()));
    TZRKTimerPool pool(nullptr, 50);
    pool.SetName(u"Pool1");
    try {
        throw EInvalidOperation(u"boom");
    } catch (...) {
        app->LogException(&pool);
    }
    TZRKTimerPool unnamed(nullptr, 50);
    try {
        throw EInvalidOperation(u"bang");
    } catch (...) {
        app->LogException(&unnamed);
    }
    std::string text = Read(Path());
    auto first = text.find('\n');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.rfind("TZRKTimerPool (Name: Pool1): boom, Address: ", 0), 0u) << text;
    // The second entry starts right after the first line end. Its sender has no name, so the
    // "(Name: ...)" part is absent.
    EXPECT_EQ(text.compare(first + 1, 22, "TZRKTimerPool: bang, A"), 0) << text;
}

TEST_F(LogFixture, HandleExceptionAsksTheHandlerThenLogsAndShows) {
    // shown is static, so the captureless lambda passed as the show procedure can reach it.
    static int shown = 0;
    shown = 0;
    TZRKApplication::SetShowExceptionProc([](TObject*, const Exception&) { ++shown; });
    auto app = MakeApp();
    app->SetOptions({TZRKApplicationOption::aoLogException});
    struct TGate : TObject {
        bool Cancel = true;
        void Ask(TObject*, const Exception&, bool& cancel) { cancel = Cancel; }
    } gate;
    app->OnException = TZRKExceptionEvent(&gate, &TGate::Ask);
    EInvalidOperation e(u"bad");
    // When OnException sets cancel, the exception is neither shown nor logged.
    app->HandleException(nullptr, e);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(fs::exists(Path()));
    gate.Cancel = false;
    // Once cancel is false, the show procedure runs once and the message starts the log.
    app->HandleException(nullptr, e);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Read(Path()).rfind("bad, Address: ", 0), 0u);
    // The global show procedure is cleared so it does not outlive this test's counter.
    TZRKApplication::SetShowExceptionProc(nullptr);
}
