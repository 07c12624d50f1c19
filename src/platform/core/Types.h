// SPDX-License-Identifier: MIT
// Basic types shared by every layer.  Strings are UTF-16 code-unit sequences: lengths,
// positions and hashes count 16-bit units, as stored forms and the XML name tables expect.
#pragma once

#include "platform/core/CoreFwd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrk {

using String = std::u16string;
using StringView = std::u16string_view;
using AnsiString = std::string; // bytes in some 8-bit code page or UTF-8
using Byte = std::uint8_t;
using Word = std::uint16_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;
using WideChar = char16_t;

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

} // namespace zrk
