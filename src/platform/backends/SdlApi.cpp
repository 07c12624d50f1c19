// SPDX-License-Identifier: MIT
#include "platform/backends/SdlApi.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace zrk {

// Every entry is null until LoadSdlApi succeeds. The SDL_ names from SdlApi.h call through this
// table, so no SDL call may come before the load.
TSdlApi GSdlApi;

void LoadSdlApi() {
    static std::once_flag once;
    // Kept across calls, so every call after a failed load raises the same error again.
    static std::string failure;
    std::call_once(once, [] {
        // RTLD_NOW resolves SDL's symbols at load time, and RTLD_LOCAL keeps them out of the
        // global scope.
        void* lib = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            failure = why ? why : "libSDL2-2.0.so.0 cannot be loaded";
            return;
        }
        // Filled locally and copied to GSdlApi only when every name was found, so a partial table
        // is never seen. Only the first missing name is reported.
        TSdlApi api;
        // Only # and ## keep the names from SdlApi.h's redirections.
#define ZRK_SDL_LOOKUP(name)                                                                                 \
    api.name##Fn = reinterpret_cast<decltype(api.name##Fn)>(::dlsym(lib, #name));                            \
    if (!api.name##Fn && failure.empty()) failure = std::string("SDL lacks ") + #name;
        ZRK_SDL_FUNCTIONS(ZRK_SDL_LOOKUP)
#undef ZRK_SDL_LOOKUP
        if (failure.empty()) GSdlApi = api;
    });
    if (!failure.empty()) throw EOSError(Utf8ToString(failure), 0);
}

} // namespace zrk
