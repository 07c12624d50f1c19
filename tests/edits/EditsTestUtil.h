// SPDX-License-Identifier: MIT
// Pins the global format settings for a test and restores them afterwards.
#pragma once

#include "platform/core/FormatSettings.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

namespace zrk::test {

class PinnedFormats : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = FormatSettings();
        FormatSettings() = TFormatSettings::Default();
    }
    void TearDown() override { FormatSettings() = FSaved; }

private:
    TFormatSettings FSaved;
};

} // namespace zrk::test
