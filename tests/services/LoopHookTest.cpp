// SPDX-License-Identifier: MIT
// The application object served by the control layer's message loop: its channel is a loop
// watch, and exceptions its handlers let escape are shown by the loop's application.
#include "platform/controls/Application.h"
#include "platform/controls/Backend.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"
#include "services/ZRKApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zrk;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary runtime directory and an instance key built from the test's
// name, so the channel sockets of different tests never meet. The loop's exception box is
// redirected into `boxes`, so the texts the loop would show can be compared.
struct LoopHook : ::testing::Test {
    std::string dir, key;
    std::vector<String> boxes;
    void SetUp() override {
        char tmpl[] = "/tmp/zrk-loop-XXXXXX";
        // mkdtemp fills in the XXXXXX in place and returns null on failure; ASSERT stops the test
        // before `dir` is used.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        SetUserRuntimeDir(Utf8ToString(dir));
        // For example, the first test below uses the key
        // "ZRKLOOP_ChannelIsServedByTheMessageLoop".
        key = std::string("ZRKLOOP_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The lambda captures `this`, so TearDown must clear it before the fixture goes away.
        Application().ExceptionBox = [this](const String& s) { boxes.push_back(s); };
    }
    void TearDown() override {
        Application().ExceptionBox = nullptr;
        // The runtime directory is reset before its files are removed, so nothing later resolves
        // paths into the deleted directory.
        SetUserRuntimeDir(String());
        fs::remove_all(dir);
    }
    // The first object made in a test finds no previous instance under this key, so it owns and
    // serves the channel.
    std::unique_ptr<TZRKApplication> MakeApp() {
        TZRKApplicationSetup setup;
        setup.InstanceKey = Utf8ToString(key);
        return std::make_unique<TZRKApplication>(nullptr, setup);
    }
    // Connects to the channel like a later instance and sends "hi" in one data frame.
    int SendFrame() {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // This is the path the test expects the application object to listen on: the runtime
        // directory, then key, uid and ".sock". If it differs, connect fails.
        std::string path = dir + "/" + key + "-" + std::to_string(::getuid()) + ".sock";
        std::strcpy(addr.sun_path, path.c_str());
        // EXPECT rather than ASSERT, so the descriptor is still returned and closed by the caller.
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        const unsigned char frame[] = {0x5A, 0x52, 0x4B, 0x49, 1, 0, 1, 0, 2, 0, 0, 0, 'h', 'i'};
        EXPECT_EQ(::write(fd, frame, sizeof frame), ssize_t(sizeof frame));
        return fd;
    }
    // Runs the control loop, waiting as it does when idle, until `done` or five seconds.
    static void LoopUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Application().ProcessMessages();
            // The condition is checked again before waiting, so a frame that ProcessMessages has
            // just delivered does not cost another wait of up to 100 ms.
            if (!done()) Backend().WaitEvents(100);
        }
    }
    // Reports whether the control loop currently watches this descriptor.
    static bool Watched(int fd) {
        auto fds = Application().LoopWatchFds();
        return std::find(fds.begin(), fds.end(), fd) != fds.end();
    }
};

// Calls is counted before anything else, so a handler that throws is still seen to have run.
struct TReceiver : TObject {
    std::string Data;
    int Calls = 0;
    void Receive(TObject*, const void* data, int size) {
        ++Calls;
        Data.assign(static_cast<const char*>(data), size_t(size));
    }
    void Fail(TObject*, const void*, int) {
        ++Calls;
        throw EConvertError(u"cannot use it");
    }
};

TEST_F(LoopHook, ChannelIsServedByTheMessageLoop) {
    auto app = MakeApp();
    // A non-negative handle shows the channel was opened, and it must already be a loop watch
    // before any data arrives.
    int listen = app->ChannelHandle();
    ASSERT_GE(listen, 0);
    EXPECT_TRUE(Watched(listen));
    TReceiver r;
    app->RegisterDataReceiver(TZRKOnReceiveData(&r, &TReceiver::Receive));
    int fd = SendFrame();
    // Nothing here calls ProcessChannel: the frame can only reach the receiver through the loop's
    // watch.
    LoopUntil([&] { return r.Calls > 0; });
    EXPECT_EQ(r.Data, "hi");
    unsigned char ack[12] = {};
    // The reply to the sender is 12 bytes long, and the test treats byte 8 being 0 as the
    // delivered acknowledgement.
    ASSERT_EQ(::read(fd, ack, sizeof ack), 12);
    EXPECT_EQ(ack[8], 0) << "acknowledged as delivered";
    ::close(fd);
    app.reset();
    EXPECT_FALSE(Watched(listen)) << "the watch goes with the application object";
}

TEST_F(LoopHook, EscapingExceptionsAreShownByTheLoopAndItGoesOn) {
    // One pass of the control loop is made before the application object exists, so that its
    // handler exceptions are routed to the loop's box.
    Application().ProcessMessages(); // the loop runs the program
    auto app = MakeApp();
    app->HandleException(nullptr, EConvertError(u"from a handler"));
    // The shown text gets a trailing full stop: "from a handler" becomes "from a handler.".
    EXPECT_EQ(boxes, (std::vector<String>{u"from a handler."}));

    TReceiver r;
    app->RegisterDataReceiver(TZRKOnReceiveData(&r, &TReceiver::Fail));
    int fd = SendFrame();
    // Fail's exception leaves the receiver while the loop is serving the channel; it becomes the
    // second box, and the loop keeps running.
    LoopUntil([&] { return r.Calls > 0; });
    EXPECT_EQ(r.Calls, 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], u"cannot use it.");
    ::close(fd);
    // A replaced display proc still takes precedence.
    static int shown = 0;
    // `shown` is a local static, so the captureless lambda can use it and still convert to a plain
    // function pointer.
    TZRKApplication::SetShowExceptionProc([](TObject*, const Exception&) { ++shown; });
    app->HandleException(nullptr, EConvertError(u"elsewhere"));
    // Cleared again so that later code reaches the loop's box.
    TZRKApplication::SetShowExceptionProc(nullptr);
    EXPECT_EQ(shown, 1);
    // Still two boxes: while the replacement proc was installed, the loop's box was not used.
    EXPECT_EQ(boxes.size(), 2u);
}

} // namespace
