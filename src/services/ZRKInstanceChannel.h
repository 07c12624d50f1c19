// SPDX-License-Identifier: MIT
// The link between instances of one program run by one user: a Unix socket in the user's
// private runtime directory.  The first instance listens; a later one finds it by connecting,
// so a crashed first instance (nobody listening) does not count as running.  Both ends check
// that the peer runs under the same user id.
//
// Frame (little-endian): magic "ZRKI", version (u16), kind (u16), payload size (u32), then
// the payload.  The receiver answers every data frame with an acknowledgement frame whose
// size field carries the status (0 = handled) after all its receivers have run.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <functional>

namespace zrk {

class TZRKInstanceChannel {
public:
    static constexpr std::uint32_t Magic = 0x494B525A; // "ZRKI"
    static constexpr std::uint16_t Version = 1;
    static constexpr std::uint16_t KindData = 1;
    static constexpr std::uint16_t KindAck = 2;
    static constexpr std::size_t HeaderSize = 12;

    using TDeliver = std::function<void(const void* data, int size)>;

    // Finds an earlier instance or, when there is none, becomes the listener.  Failing to
    // set up the listener leaves a channel that neither finds nor serves anyone.
    TZRKInstanceChannel(const String& key, int maxData);
    ~TZRKInstanceChannel();
    TZRKInstanceChannel(const TZRKInstanceChannel&) = delete;
    TZRKInstanceChannel& operator=(const TZRKInstanceChannel&) = delete;

    bool PeerRunning() const noexcept { return FPeerPid != 0; }
    int PeerPid() const noexcept { return FPeerPid; }
    int ListenHandle() const noexcept { return FListen; }
    const std::string& SocketPath() const noexcept { return FPath; }

    // Raises EInvalidOperation when the peer cannot be reached or does not acknowledge.
    void Send(const void* data, int size, int timeoutMs);
    // Serves every waiting connection; a frame that is malformed, too large, from another
    // user or late is dropped without an acknowledgement.  Answers the deliveries made.
    int Serve(const TDeliver& deliver, int timeoutMs);

private:
    int Connect() const; // -1 when nobody listens
    std::string FPath;
    int FMaxData;
    int FListen = -1;
    int FPeerPid = 0;
    unsigned long FSocketIno = 0, FSocketDev = 0;
};

} // namespace zrk
