// SPDX-License-Identifier: MIT
// Shared body of the form reader fuzz targets: parse the bytes as a form, and when that
// succeeds, read them into components and check that writing and reading again agree.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/ValueStream.h"
#include "platform/core/Exceptions.h"

#include "TestClasses.h"

#include <cstdlib>
#include <memory>

namespace zrk::fuzz {

inline void RunForm(std::string_view bytes, bool binary) {
    static bool registered = (zrk::test::RegisterTestClasses(), true);
    (void)registered;
    try {
        auto reader = binary ? CreateBinaryValueReader(bytes) : CreateTextValueReader(bytes);
        TValueReader& r = *reader;
        std::string text;
        auto w = CreateTextValueWriter(text);
        CopyForm(r, *w);
        // Canonical text must read back to the same text.
        if (FormBinaryToText(FormTextToBinary(text)) != text) std::abort();
    } catch (const Exception&) {
        return;
    }
    std::unique_ptr<TComponent> root;
    try {
        root.reset(ReadForm(binary ? bytes : std::string_view(bytes)));
    } catch (const Exception&) {
        return;
    }
    std::string once = WriteFormText(root.get());
    std::unique_ptr<TComponent> again(ReadForm(once));
    if (WriteFormText(again.get()) != once) std::abort();
}

} // namespace zrk::fuzz
