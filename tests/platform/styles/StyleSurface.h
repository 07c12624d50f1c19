// SPDX-License-Identifier: MIT
// The graphics tests' 32-bit surface with what the style tests add: whole-surface
// comparisons, colour counts, PNG files for the element sheets and the engine fixture.
#pragma once

#include "platform/backends/Screenshot.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Surface.h"
#include "platform/styles/StyleServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zrk::test {

constexpr TColorRef kStyleSentinel = kSentinel; // magenta: no theme colour uses it

struct TStyleSurface : TSurface {
    using TSurface::TSurface;

    std::vector<std::uint32_t> Pixels() const { return {Bits, Bits + W * H}; }
    int Count(TColorRef c) const {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += At(x, y) == c;
        return n;
    }
    bool SavePng(const std::string& path) const {
        try {
            SaveImage(Bmp, U(path));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

// The engine switched on in the light look, and left that way.
struct EngineOn : ::testing::Test {
    void SetUp() override {
        StyleServices().SetEnabled(true);
        StyleServices().SetTheme(DefaultStyleTheme());
    }
    void TearDown() override {
        StyleServices().SetEnabled(true);
        StyleServices().SetTheme(DefaultStyleTheme());
    }
};

} // namespace zrk::test
