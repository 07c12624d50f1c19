// SPDX-License-Identifier: MIT
#include "FormFuzz.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Passing true makes RunForm parse the bytes with the binary value reader.
    zrk::fuzz::RunForm(std::string_view(reinterpret_cast<const char*>(data), size), true);
    return 0;
}
