// SPDX-License-Identifier: MIT
// The other instance in the channel tests.
//   serve DIR KEY OUTFILE  - first instance; writes the first block it receives to OUTFILE
//   hold DIR KEY           - first instance that never serves its channel
//   send DIR KEY SIZE      - later instance; sends SIZE bytes of PeerPayload
// It prints "first=1" or "first=0" once its application object exists.  Exit codes: 0 done,
// 2 an exception, 3 the wrong role, 4 nothing arrived in time.
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"
#include "services/PeerPayload.h"
#include "services/ZRKApplication.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <string>
#include <unistd.h>

using namespace zrk;

namespace {

class TReceiver : public TObject {
public:
    std::string Data;
    bool Got = false;
    void Receive(TObject*, const void* data, int size) {
        Data.assign(static_cast<const char*>(data), std::size_t(size));
        Got = true;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 3;
    std::string mode = argv[1];
    SetUserRuntimeDir(U(argv[2]));
    TZRKApplicationSetup setup;
    setup.InstanceKey = U(argv[3]);
    try {
        TZRKApplication app(nullptr, setup);
        std::printf("first=%d\n", app.IsPrevRunning() ? 0 : 1);
        std::fflush(stdout);
        if (mode == "send") {
            if (!app.IsPrevRunning() || argc < 5) return 3;
            std::string data = PeerPayload(std::size_t(std::atol(argv[4])));
            app.SendDataToPrevApp(data.data(), int(data.size()));
            return 0;
        }
        if (app.IsPrevRunning()) return 3;
        if (mode == "hold") {
            for (;;) ::pause();
        }
        if (mode != "serve" || argc < 5) return 3;
        TReceiver receiver;
        app.RegisterDataReceiver(TZRKOnReceiveData(&receiver, &TReceiver::Receive));
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!receiver.Got && std::chrono::steady_clock::now() < end) {
            pollfd pfd{app.ChannelHandle(), POLLIN, 0};
            ::poll(&pfd, 1, 100);
            app.ProcessChannel();
        }
        if (!receiver.Got) return 4;
        std::ofstream(argv[4], std::ios::binary) << receiver.Data;
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
        return 2;
    }
}
