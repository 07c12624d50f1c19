// SPDX-License-Identifier: MIT
// The instance channel between two real processes: this test and the peer program.
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"
#include "services/PeerPayload.h"
#include "services/ZRKApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace zrk;
namespace fs = std::filesystem;

// The spawned peer inherits this process's environment.
extern char** environ;

namespace {

// One run of the peer program with its standard output on a pipe.
struct TPeer {
    // A Pid of -1 means there is no child to reap. Wait sets it back, so the destructor never
    // signals a pid that has already been reaped.
    pid_t Pid = -1;
    int Out = -1;
    // A peer still running when a test ends or fails is killed and reaped, so no child or zombie
    // outlives the test.
    ~TPeer() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        if (Out >= 0) ::close(Out);
    }
    // Spawns ZRK_PEER_PATH with args, with the child's standard output on a pipe. An ASSERT here
    // only returns from Start.
    void Start(const std::vector<std::string>& args) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        // The child closes its copy of the read end.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        std::string path = ZRK_PEER_PATH;
        argv.push_back(path.data());
        // The arguments are copied because argv needs writable char pointers that live until
        // posix_spawn returns.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(::posix_spawn(&Pid, path.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        Out = fds[0];
    }
    // The first line the peer prints, within five seconds.
    std::string Line() {
        // Polls in 100 ms steps. It stops at a newline, end of file or a read error, and returns a
        // partial line on timeout.
        std::string line;
        char c;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            pollfd pfd{Out, POLLIN, 0};
            if (::poll(&pfd, 1, 100) <= 0) continue;
            if (::read(Out, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }
    int Wait() {
        int status = 0;
        ::waitpid(Pid, &status, 0);
        Pid = -1;
        // Returns the exit code, or the negated signal number when the peer was killed.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    void Kill() {
        ::kill(Pid, SIGKILL);
        Wait();
    }
};

// Records what it received and who sent it, and appends its Name to a shared log so tests can
// check delivery order.
struct TReceiver : TObject {
    std::vector<std::string>* Log = nullptr;
    std::string Name;
    std::string Data;
    TObject* Sender = nullptr;
    void Receive(TObject* sender, const void* data, int size) {
        Data.assign(static_cast<const char*>(data), std::size_t(size));
        Sender = sender;
        Log->push_back(Name);
    }
    // Binds Receive to this object. Registering the same binding again adds nothing, and an equal
    // binding is what UnregisterDataReceiver removes.
    TZRKOnReceiveData Event() { return TZRKOnReceiveData(this, &TReceiver::Receive); }
};

// Each test gets a private runtime directory and an instance key made from the test's name, so
// each test has its own socket.
struct ChannelFixture : ::testing::Test {
    std::string dir, key;
    void SetUp() override {
        char tmpl[] = "/tmp/zrk-run-XXXXXX";
        // The 0700 mode matters because the channel only listens in a private directory, as the
        // last test shows.
        ASSERT_NE(::mkdtemp(tmpl), nullptr); // mkdtemp makes it 0700
        dir = tmpl;
        SetUserRuntimeDir(U(dir));
        key = std::string("ZRKTEST_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override {
        SetUserRuntimeDir(String());
        fs::remove_all(dir);
    }
    // Whether the new application listens as the first instance or finds an earlier one is decided
    // when it is constructed.
    std::unique_ptr<TZRKApplication> MakeApp() {
        TZRKApplicationSetup setup;
        setup.InstanceKey = U(key);
        return std::make_unique<TZRKApplication>(nullptr, setup);
    }
    // Serves the channel until `done` or ten seconds have passed.
    static void PumpUntil(TZRKApplication& app, const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            pollfd pfd{app.ChannelHandle(), POLLIN, 0};
            ::poll(&pfd, 1, 50);
            app.ProcessChannel();
        }
    }
    // The socket name joins the key and the user id, so each user has a separate name.
    std::string SocketPath() const { return dir + "/" + key + "-" + std::to_string(::getuid()) + ".sock"; }
};

} // namespace

TEST_F(ChannelFixture, LaterProcessSendsToThisOne) {
    auto app = MakeApp();
    // The first instance listens, and its socket file is readable and writable by the owner only.
    ASSERT_FALSE(app->IsPrevRunning());
    ASSERT_GE(app->ChannelHandle(), 0);
    struct stat st {};
    ASSERT_EQ(::stat(SocketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::vector<std::string> order;
    TReceiver first, second;
    first.Log = second.Log = &order;
    first.Name = "first";
    second.Name = "second";
    app->RegisterDataReceiver(first.Event());
    app->RegisterDataReceiver(second.Event());
    // Registering first again adds nothing.
    app->RegisterDataReceiver(first.Event()); // already there: not added again

    TPeer peer;
    // The peer sends 65536 bytes. It prints "first=0" because it finds this process as the earlier
    // instance.
    peer.Start({"send", dir, key, "65536"});
    EXPECT_EQ(peer.Line(), "first=0");
    PumpUntil(*app, [&] { return !order.empty(); });
    // The wait comes after pumping, since the sender's exit waits on this side's acknowledgement.
    EXPECT_EQ(peer.Wait(), 0); // the sender returned only after the acknowledgement
    // Receivers are called in reverse order of registration.
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    // The expected bytes come from the same PeerPayload generator the peer uses.
    std::string expected = PeerPayload(65536);
    EXPECT_EQ(first.Data.size(), 65536u);
    EXPECT_TRUE(first.Data == expected);
    EXPECT_TRUE(second.Data == expected);
    // The sender passed to receivers is the application itself, not the peer.
    EXPECT_EQ(first.Sender, app.get());

    app->UnregisterDataReceiver(second.Event());
    order.clear();
    TPeer again;
    // A zero-length payload is still delivered, leaving the receiver's data empty.
    again.Start({"send", dir, key, "0"});
    PumpUntil(*app, [&] { return !order.empty(); });
    EXPECT_EQ(again.Wait(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(first.Data.empty());
}

TEST_F(ChannelFixture, ThisProcessSendsToAnEarlierOne) {
    std::string out = dir + "/received.bin";
    TPeer peer;
    // The peer serves first and writes what it receives to out. This process is the later
    // instance.
    peer.Start({"serve", dir, key, out});
    ASSERT_EQ(peer.Line(), "first=1");
    auto app = MakeApp();
    ASSERT_TRUE(app->IsPrevRunning());
    // For a later instance, PreviouseAppWin holds the earlier process's pid.
    EXPECT_EQ(app->PreviouseAppWin(), std::uintptr_t(peer.Pid));
    EXPECT_EQ(app->ChannelHandle(), -1); // a later instance does not listen
    std::string data = PeerPayload(65536);
    app->SendDataToPrevApp(data.data(), int(data.size()));
    // The peer exits 0 after storing the data, so the file is complete once Wait returns.
    EXPECT_EQ(peer.Wait(), 0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str().size(), data.size());
    EXPECT_TRUE(got.str() == data);
}

TEST_F(ChannelFixture, KilledFirstInstanceIsNotRunning) {
    TPeer peer;
    peer.Start({"hold", dir, key});
    ASSERT_EQ(peer.Line(), "first=1");
    auto later = MakeApp();
    ASSERT_TRUE(later->IsPrevRunning());
    // The 300 ms timeout keeps the unanswered send short.
    later->SetChannelTimeout(300);
    char byte = 'x';
    try {
        later->SendDataToPrevApp(&byte, 1); // the peer never serves its channel
        FAIL() << "no acknowledgement expected";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"The previous app instance did not acknowledge the data.");
    }

    // After the kill, the socket file remains but nothing accepts on it.
    peer.Kill();
    try {
        later->SendDataToPrevApp(&byte, 1);
        FAIL() << "a dead peer cannot be reached";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"The previous app instance cannot be reached.");
    }
    // The later instance is released before the next one is made.
    later.reset();

    // The socket file is still there, but nobody listens: this process takes over.
    EXPECT_TRUE(fs::exists(SocketPath()));
    auto next = MakeApp();
    // The stale socket does not count as a running instance, so the next application listens
    // itself.
    EXPECT_FALSE(next->IsPrevRunning());
    EXPECT_GE(next->ChannelHandle(), 0);
    try {
        next->SendDataToPrevApp(&byte, 1);
        FAIL() << "no earlier instance";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"No previous app instance running.");
    }
}

// Each malformed frame goes over its own connection, and ProcessChannel must report no delivery
// for any of them.
TEST_F(ChannelFixture, MalformedFramesAreDroppedWithoutAcknowledgement) {
    auto app = MakeApp();
    ASSERT_GE(app->ChannelHandle(), 0);
    // Keeps the wait for bytes that a truncated frame never sends short.
    app->SetChannelTimeout(200);
    std::vector<std::string> order;
    TReceiver receiver;
    receiver.Log = &order;
    app->RegisterDataReceiver(receiver.Event());

    // Builds the 12-byte header: 4 bytes of magic, 2 of version, 2 of kind and 4 of payload size.
    // Each bad row changes one field from the values the valid frames in later tests use.
    auto header = [](std::uint32_t magic, std::uint16_t version, std::uint16_t kind, std::uint32_t size) {
        std::string h(12, '\0');
        std::memcpy(&h[0], &magic, 4); // the test host is little-endian, like the frame
        std::memcpy(&h[4], &version, 2);
        std::memcpy(&h[6], &kind, 2);
        std::memcpy(&h[8], &size, 4);
        return h;
    };
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"wrong magic", header(0x12345678, 1, 1, 1) + "x"},
        {"wrong version", header(0x494B525A, 9, 1, 1) + "x"},
        {"not a data frame", header(0x494B525A, 1, 2, 1) + "x"},
        {"over the limit", header(0x494B525A, 1, 1, 0x7FFFFFFF)},
        {"truncated payload", header(0x494B525A, 1, 1, 100) + "short"},
        {"truncated header", std::string("ZRK")},
    };
    for (auto& r : rows) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, SocketPath().c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0) << r.name;
        ASSERT_EQ(::write(fd, r.bytes.data(), r.bytes.size()), ssize_t(r.bytes.size()));
        // ProcessChannel returns the number of frames delivered, 0 here and 1 for a good frame
        // below.
        EXPECT_EQ(app->ProcessChannel(), 0) << r.name;
        char buf[16];
        // A read result of 0 or -1 means the connection was closed with no reply.
        EXPECT_LE(::read(fd, buf, sizeof buf), 0) << r.name; // closed or reset, no acknowledgement
        ::close(fd);
    }
    EXPECT_TRUE(order.empty());
}

TEST_F(ChannelFixture, SenderChecksItsArguments) {
    auto app = MakeApp();
    // Without an earlier instance, EInvalidOperation comes before any argument check.
    EXPECT_THROW(app->SendDataToPrevApp(nullptr, 0), EInvalidOperation); // no earlier instance
    TZRKApplicationSetup setup;
    setup.InstanceKey = U(key);
    // later is built while app still listens, so app counts as its earlier instance.
    TZRKApplication later(nullptr, setup);
    ASSERT_TRUE(later.IsPrevRunning());
    // A negative size, a null pointer with a nonzero size, and one byte over MaxChannelData are
    // each rejected before anything is sent.
    EXPECT_THROW(later.SendDataToPrevApp(nullptr, -1), EInvalidArgument);
    EXPECT_THROW(later.SendDataToPrevApp(nullptr, 10), EInvalidArgument);
    std::string big(std::size_t(TZRKApplication::MaxChannelData) + 1, 'a');
    EXPECT_THROW(later.SendDataToPrevApp(big.data(), int(big.size())), EInvalidArgument);
}

TEST_F(ChannelFixture, FailingReceiverIsReportedToBothSides) {
    auto app = MakeApp();
    ASSERT_GE(app->ChannelHandle(), 0);
    struct TThrower : TObject {
        void Receive(TObject*, const void*, int) { throw EConvertError(u"cannot use it"); }
    } thrower;
    app->RegisterDataReceiver(TZRKOnReceiveData(&thrower, &TThrower::Receive));

    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, SocketPath().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // A valid data frame: version 1, kind 1, payload size 2, then "hi".
    const unsigned char frame[] = {0x5A, 0x52, 0x4B, 0x49, 1, 0, 1, 0, 2, 0, 0, 0, 'h', 'i'};
    ASSERT_EQ(::write(fd, frame, sizeof frame), ssize_t(sizeof frame));
    // The receiver's exception comes out of ProcessChannel, yet the sender is still answered
    // first.
    EXPECT_THROW(app->ProcessChannel(), EConvertError); // reaches the UI loop's handler
    unsigned char ack[12] = {};
    ASSERT_EQ(::read(fd, ack, sizeof ack), 12);
    const unsigned char expected[] = {0x5A, 0x52, 0x4B, 0x49, 1, 0, 2, 0, 1, 0, 0, 0}; // status 1: failed
    EXPECT_EQ(std::memcmp(ack, expected, 12), 0);
    ::close(fd);
}

// The remover is registered last, so it runs first and removes b before b's turn.
TEST_F(ChannelFixture, ReceiverMayUnregisterAnotherDuringDelivery) {
    auto app = MakeApp();
    ASSERT_GE(app->ChannelHandle(), 0);
    std::vector<std::string> order;
    TReceiver a, b;
    a.Log = b.Log = &order;
    a.Name = "a";
    b.Name = "b";
    struct TRemover : TObject {
        TZRKApplication* App = nullptr;
        TZRKOnReceiveData Victim;
        std::vector<std::string>* Log = nullptr;
        void Receive(TObject*, const void*, int) {
            Log->push_back("remover");
            App->UnregisterDataReceiver(Victim);
        }
    } remover;
    remover.App = app.get();
    remover.Victim = b.Event();
    remover.Log = &order;
    app->RegisterDataReceiver(a.Event());
    app->RegisterDataReceiver(b.Event());
    app->RegisterDataReceiver(TZRKOnReceiveData(&remover, &TRemover::Receive));

    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, SocketPath().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // The payload has a zero byte in the middle, which must not cut it short.
    const unsigned char frame[] = {0x5A, 0x52, 0x4B, 0x49, 1, 0, 1, 0, 3, 0, 0, 0, 'a', 0, 'b'};
    ASSERT_EQ(::write(fd, frame, sizeof frame), ssize_t(sizeof frame));
    EXPECT_EQ(app->ProcessChannel(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"remover", "a"}));
    // a gets all three bytes, including the zero.
    EXPECT_EQ(a.Data, std::string("a\0b", 3));
    unsigned char ack[12] = {};
    ASSERT_EQ(::read(fd, ack, sizeof ack), 12);
    EXPECT_EQ(ack[6], 2); // acknowledgement
    EXPECT_EQ(ack[8], 0); // handled
    ::close(fd);
}

namespace {

// The id used for both the user and the group of the other process.
constexpr uid_t kNobody = 65534;

// A process of another user at the far end of the channel.  It is forked while still root,
// so it can reach the private socket, and drops to `nobody` before the credentials that
// the channel checks are taken (listen() for a listener, connect() for a client).  What it
// received, or whether it was acknowledged, comes back through a pipe.
struct TForeignPeer {
    // Pid and Report follow the same cleanup rules as TPeer.
    pid_t Pid = -1;
    int Report = -1;
    ~TForeignPeer() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        if (Report >= 0) ::close(Report);
    }
    // Listens on path as the other user, answers every frame with a "handled"
    // acknowledgement and reports the number of bytes it read.
    void Listen(const std::string& path) {
        // The ready pipe tells the parent once the child listens. The report pipe carries the
        // results.
        int ready[2], report[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(report), 0);
        Pid = ::fork();
        ASSERT_GE(Pid, 0);
        if (Pid == 0) {
            ::signal(SIGPIPE, SIG_IGN); // a prober closes before the answer
            int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strcpy(addr.sun_path, path.c_str());
            // The socket is bound while still root. setgid runs before setuid because, once the
            // user id is dropped, changing the group would fail.
            if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
                ::chmod(path.c_str(), 0666) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
                ::listen(s, 4) != 0)
                ::_exit(1);
            char one = '1';
            if (::write(ready[1], &one, 1) != 1) ::_exit(1);
            // Serves connections forever. Each one reads once, up to 64 bytes, gets a "handled"
            // reply, and adds one report line with the bytes read, or 0 on end or error.
            for (;;) {
                int c = ::accept(s, nullptr, nullptr);
                if (c < 0) ::_exit(1);
                char buf[64];
                ssize_t n = ::read(c, buf, sizeof buf);
                const unsigned char ack[] = {0x5A, 0x52, 0x4B, 0x49, 1, 0, 2, 0, 0, 0, 0, 0};
                (void)!::write(c, ack, sizeof ack);
                std::string line = std::to_string(n > 0 ? n : 0) + "\n";
                (void)!::write(report[1], line.data(), line.size());
                ::close(c);
            }
        }
        ::close(ready[1]);
        ::close(report[1]);
        Report = report[0];
        char c = 0;
        // Blocks until the child listens, so the test does not race the bind.
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the foreign listener did not start";
        ::close(ready[0]);
    }
    // Connects as the other user and sends one valid data frame; reports "acked" or "dropped".
    void SendFrame(const std::string& path) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        Pid = ::fork();
        ASSERT_GE(Pid, 0);
        if (Pid == 0) {
            ::signal(SIGPIPE, SIG_IGN); // the listener may close before the frame is written
            // Privileges are dropped before connect, so the connection carries the other user's
            // credentials.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
            int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strcpy(addr.sun_path, path.c_str());
            if (s < 0 || ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) ::_exit(1);
            const unsigned char frame[] = {0x5A, 0x52, 0x4B, 0x49, 1, 0, 1, 0, 2, 0, 0, 0, 'h', 'i'};
            const bool written = ::write(s, frame, sizeof frame) == ssize_t(sizeof frame);
            unsigned char ack[12];
            // "acked" requires the whole frame to be written and a 12-byte reply to come back.
            const char* verdict = written && ::read(s, ack, sizeof ack) == 12 ? "acked\n" : "dropped\n";
            (void)!::write(report[1], verdict, std::strlen(verdict));
            ::_exit(0);
        }
        ::close(report[1]);
        Report = report[0];
    }
    // One line of the report, when it starts within `ms` ("" when none came).
    std::string Line(int ms = 5000) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd pfd{Report, POLLIN, 0};
            if (::poll(&pfd, 1, line.empty() ? int(std::max<long long>(0, left.count())) : 1000) <= 0)
                return line;
            char c;
            if (::read(Report, &c, 1) != 1 || c == '\n') return line;
            line += c;
        }
    }
};

} // namespace

TEST_F(ChannelFixture, ListenerIgnoresAnotherUsersFrames) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
    auto app = MakeApp();
    ASSERT_GE(app->ChannelHandle(), 0);
    std::vector<std::string> order;
    TReceiver receiver;
    receiver.Log = &order;
    app->RegisterDataReceiver(receiver.Event());
    // Let the other user reach the socket, so only the channel's own check stands between.
    ASSERT_EQ(::chmod(dir.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(SocketPath().c_str(), 0666), 0);
    TForeignPeer foreign;
    foreign.SendFrame(SocketPath());
    std::string verdict;
    // Line(0) only checks for a report, so the channel keeps being served while the foreign sender
    // waits.
    PumpUntil(*app, [&] { return !(verdict = foreign.Line(0)).empty(); });
    // "dropped" means the listener closed without replying.
    EXPECT_EQ(verdict, "dropped");
    EXPECT_TRUE(order.empty());
}

TEST_F(ChannelFixture, AnotherUsersListenerIsNotAnEarlierInstance) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
    const std::string path = SocketPath();
    std::unique_ptr<TZRKApplication> later;
    {
        auto first = MakeApp();
        later = MakeApp();
        // later was made while first listened, so it counts first as its earlier instance.
        ASSERT_TRUE(later->IsPrevRunning());
    } // the first instance goes; another user's listener takes its socket name
    TForeignPeer foreign;
    foreign.Listen(path);
    char byte = 'x';
    try {
        // The listener now at the socket name belongs to another user, so the send refuses to give
        // it data.
        later->SendDataToPrevApp(&byte, 1);
        ADD_FAILURE() << "data went to another user's process";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"The previous app instance cannot be reached.");
    }
    later.reset();
    auto next = MakeApp();
    // Another user's listener does not count as an earlier instance either.
    EXPECT_FALSE(next->IsPrevRunning()); // it takes over the name instead
    EXPECT_GE(next->ChannelHandle(), 0);
    // The listener saw connections, but never a byte of data.
    EXPECT_EQ(foreign.Line(), "0");
    EXPECT_EQ(foreign.Line(), "0");
}

TEST_F(ChannelFixture, OnlyAPrivateRuntimeDirectoryIsUsed) {
    // With the directory readable by others, no channel is opened and no socket file is made.
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    {
        auto app = MakeApp();
        EXPECT_EQ(app->ChannelHandle(), -1);
        EXPECT_FALSE(fs::exists(SocketPath()));
    }
    ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
    // A link to a private directory is not one.
    const std::string link = dir + "-link";
    // A symlink to the private directory is used as the runtime directory, and it is rejected as
    // well.
    fs::create_directory_symlink(dir, link);
    SetUserRuntimeDir(U(link));
    {
        auto app = MakeApp();
        EXPECT_EQ(app->ChannelHandle(), -1);
    }
    fs::remove(link);
    SetUserRuntimeDir(U(dir));
    // Changing the owner needs root, so this case only runs as root.
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0); // someone else's directory
        auto app = MakeApp();
        EXPECT_EQ(app->ChannelHandle(), -1);
        ASSERT_EQ(::chown(dir.c_str(), 0, 0), 0);
    }
    auto app = MakeApp();
    // The same directory with mode 0700 and its owner restored gives a working channel again.
    EXPECT_GE(app->ChannelHandle(), 0); // the same directory, private again
}
