// SPDX-License-Identifier: MIT
#include "services/ZRKInstanceChannel.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zrk {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, clamped at 0 so poll never gets a negative (endless)
// timeout; e.g. a deadline 250 ms ahead gives 250, one already passed gives 0.
int Remaining(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

// Both loops run on a non-blocking socket and give up at the deadline.
bool WriteAll(int fd, const void* data, std::size_t size, Clock::time_point deadline) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE; a return of 0 falls through to the final failure.
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            size -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full socket buffer: wait until writable within the time left; a poll timeout or poll
        // error ends the write as failed.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{fd, POLLOUT, 0};
            int left = Remaining(deadline);
            if (left == 0 || ::poll(&pfd, 1, left) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

// Reads exactly size bytes or fails, so callers never see a short header or payload.
bool ReadAll(int fd, void* data, std::size_t size, Clock::time_point deadline) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::recv(fd, p, size, 0);
        if (n > 0) {
            p += n;
            size -= std::size_t(n);
            continue;
        }
        if (n == 0) return false; // the peer closed
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd pfd{fd, POLLIN, 0};
            int left = Remaining(deadline);
            if (left == 0 || ::poll(&pfd, 1, left) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

// Little-endian helpers matching the frame layout; e.g. PutU16 of 0x0102 stores 0x02 then 0x01,
// and GetU16 reads it back as 0x0102.
void PutU16(unsigned char* p, std::uint16_t v) {
    p[0] = Byte(v);
    p[1] = Byte(v >> 8);
}
void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = Byte(v >> (8 * i));
}
std::uint16_t GetU16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t GetU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Header layout in 12 bytes: magic at 0, version at 4, kind at 6, size at 8; in an acknowledgement
// the size slot holds the status.
void MakeHeader(unsigned char* h, std::uint16_t kind, std::uint32_t size) {
    PutU32(h, TZRKInstanceChannel::Magic);
    PutU16(h + 4, TZRKInstanceChannel::Version);
    PutU16(h + 6, kind);
    PutU32(h + 8, size);
}

// Reads the peer's credentials through SO_PEERCRED and accepts only this process's real user id;
// the pid is written only on success and only when asked for.
bool PeerIsSameUser(int fd, int* pid = nullptr) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    // A credential structure of the wrong length counts as failure.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred)) return false;
    if (cred.uid != ::getuid()) return false;
    if (pid) *pid = cred.pid;
    return true;
}

// If reading the flags fails the descriptor stays blocking; no caller checks this.
void SetNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The socket name: the key with anything outside [A-Za-z0-9._-] replaced, and the user id.
std::string SocketName(const String& key) {
    // Each UTF-16 unit is checked alone, so each unit outside the set, each half of a surrogate
    // pair included, becomes one '_'; e.g. key u"my app" with uid 1000 gives "my_app-1000.sock".
    std::string name;
    for (char16_t c : key) {
        bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                  c == u'.' || c == u'_' || c == u'-';
        name += ok ? char(c) : '_';
    }
    // An empty key still yields a usable name, "_-<uid>.sock".
    if (name.empty()) name = "_";
    return name + "-" + std::to_string(::getuid()) + ".sock";
}

// A long key would overflow the socket address; its hash names the socket instead.
std::string HashedName(const std::string& name) {
    // 64-bit hash: each byte is XORed in, then the value is multiplied, wrapping modulo 2^64, so
    // one key always gives one name.
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    char buf[32];
    // "i", 16 hex digits and ".sock" make 22 characters plus the terminator, inside the 32-byte
    // buffer.
    std::snprintf(buf, sizeof buf, "i%016llx.sock", static_cast<unsigned long long>(h));
    return buf;
}

bool PrivateDirectory(std::string dir) {
    // With a trailing "/" lstat would follow a link; the name itself must be the directory.
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    struct stat st {};
    // Accepts only a real directory, not a link to one, owned by this user with no group or other
    // permission bits; e.g. mode 0700 passes, 0750 fails.
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

sockaddr_un Address(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies the terminating NUL too; this fits because FPath is set only after the constructor
    // checks it is shorter than sun_path.
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

} // namespace

TZRKInstanceChannel::TZRKInstanceChannel(const String& key, int maxData) : FMaxData(maxData) {
    // The socket name is appended to dir with no separator added here.
    std::string dir = ToUtf8(UserRuntimeDir());
    if (dir.empty() || !PrivateDirectory(dir)) return; // nobody else's directory is trusted
    std::string name = SocketName(key);
    std::string path = dir + name;
    // When the readable name does not fit, a fixed-length hashed name is tried; if that fails too,
    // FPath stays empty and Connect always returns -1.
    if (path.size() >= sizeof(sockaddr_un::sun_path)) path = dir + HashedName(name);
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return;
    FPath = path;

    // Two instances starting together must not both take over the socket.
    int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // flock waits until a concurrent constructor releases the lock; if the lock file cannot be
    // opened, setup goes on unlocked.
    if (lock >= 0) ::flock(lock, LOCK_EX);

    int fd = Connect();
    if (fd >= 0) {
        int pid = 0;
        // Connect already rejects other users; this check only fetches the pid, and a pid of 0 is
        // stored as 1 so PeerRunning still reports true.
        if (PeerIsSameUser(fd, &pid)) FPeerPid = pid > 0 ? pid : 1;
        ::close(fd);
    }
    if (!FPeerPid) {
        ::unlink(path.c_str()); // left behind by an instance that died
        int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr = Address(path);
        // Any failing step closes the socket and leaves FListen at -1, so Serve returns 0; chmod
        // right after bind limits the socket to its owner.
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
            ::chmod(path.c_str(), 0600) == 0 && ::listen(s, 16) == 0) {
            SetNonBlocking(s);
            FListen = s;
            // Device and inode identify this socket file, so the destructor can tell it from a
            // later instance's file at the same path.
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0) {
                FSocketIno = st.st_ino;
                FSocketDev = st.st_dev;
            }
        } else if (s >= 0) {
            ::close(s);
        }
    }
    if (lock >= 0) {
        ::flock(lock, LOCK_UN);
        ::close(lock);
    }
}

TZRKInstanceChannel::~TZRKInstanceChannel() {
    // Only the listening instance owns the socket file; a client instance leaves it alone.
    if (FListen < 0) return;
    ::close(FListen);
    // Remove the name only while it is still ours; a later instance may have replaced it.
    struct stat st {};
    if (::lstat(FPath.c_str(), &st) == 0 && st.st_ino == FSocketIno && st.st_dev == FSocketDev)
        ::unlink(FPath.c_str());
}

// Returns a non-blocking socket connected to a same-user peer, or -1 when there is no path, nobody
// listens, or the peer is another user.
int TZRKInstanceChannel::Connect() const {
    if (FPath.empty()) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un addr = Address(FPath);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || !PeerIsSameUser(fd)) {
        ::close(fd);
        return -1;
    }
    SetNonBlocking(fd);
    return fd;
}

void TZRKInstanceChannel::Send(const void* data, int size, int timeoutMs) {
    int fd = Connect();
    if (fd < 0) throw EInvalidOperation(u"The previous app instance cannot be reached.");
    // One deadline covers the whole exchange: header, payload and acknowledgement share timeoutMs.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    unsigned char header[HeaderSize];
    MakeHeader(header, KindData, std::uint32_t(size));
    // For size 0 the payload write is skipped, so an empty message is just a header.
    bool sent = WriteAll(fd, header, HeaderSize, deadline) &&
                (size == 0 || WriteAll(fd, data, std::size_t(size), deadline));
    unsigned char ack[HeaderSize];
    bool acked = sent && ReadAll(fd, ack, HeaderSize, deadline);
    ::close(fd);
    // A missing, short or mismatched acknowledgement is reported apart from a status saying the
    // handler failed.
    if (!acked || GetU32(ack) != Magic || GetU16(ack + 4) != Version || GetU16(ack + 6) != KindAck)
        throw EInvalidOperation(u"The previous app instance did not acknowledge the data.");
    if (GetU32(ack + 8) != 0)
        throw EInvalidOperation(u"The previous app instance failed to handle the data.");
}

int TZRKInstanceChannel::Serve(const TDeliver& deliver, int timeoutMs) {
    if (FListen < 0) return 0;
    int delivered = 0;
    for (;;) {
        // The listening socket is non-blocking, so accept fails once the queue is empty and the
        // loop ends.
        int fd = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            break; // nothing waiting (or a transient failure: the next call tries again)
        }
        // Closes the connection on every exit from this iteration: each continue, the normal end
        // and the rethrow below.
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        // Connections from other users are dropped before any byte is read.
        if (!PeerIsSameUser(fd)) continue;
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        unsigned char header[HeaderSize];
        if (!ReadAll(fd, header, HeaderSize, deadline)) continue; // probes close at once
        // The size is checked against FMaxData before the buffer is allocated, so no header can
        // make the receiver allocate more than maxData bytes.
        std::uint32_t size = GetU32(header + 8);
        if (GetU32(header) != Magic || GetU16(header + 4) != Version || GetU16(header + 6) != KindData ||
            size > std::uint32_t(FMaxData))
            continue;
        std::vector<unsigned char> payload(size);
        if (size > 0 && !ReadAll(fd, payload.data(), size, deadline)) continue;
        unsigned char ack[HeaderSize];
        try {
            deliver(payload.data(), int(size));
        } catch (...) {
            // On a handler failure the sender gets status 1 before the exception propagates;
            // connections still queued wait for the next Serve call.
            MakeHeader(ack, KindAck, 1);
            WriteAll(fd, ack, HeaderSize, deadline);
            throw;
        }
        MakeHeader(ack, KindAck, 0);
        // A failed acknowledgement write still counts as a delivery, since the handler already
        // ran.
        WriteAll(fd, ack, HeaderSize, deadline);
        ++delivered;
    }
    return delivered;
}

} // namespace zrk
