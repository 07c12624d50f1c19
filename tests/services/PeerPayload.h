// SPDX-License-Identifier: MIT
// The bytes both sides of the channel tests agree on: every fifth byte is NUL, so a reader
// that stops at a NUL or trims the block is caught.
#pragma once

#include <cstddef>
#include <string>

inline std::string PeerPayload(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = i % 5 == 0 ? '\0' : char((i * 131 + i / 256) & 0xFF);
    return s;
}
