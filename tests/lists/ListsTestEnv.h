// SPDX-License-Identifier: MIT
// Shared set-up of the list control tests: the control test environment with an
// application object of the family (no instance channel), input helpers and pictures.
#pragma once

#include "services/AppTestEnv.h"

#include "platform/backends/Screenshot.h"
#include "platform/core/StringList.h"
#include "platform/graphics/GdiObjects.h"
#include "services/ZRKApplication.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace zrk::test {

// A control painted into a bitmap; At gives a pixel as RGB.
struct Picture {
    HBITMAP Bmp;
    explicit Picture(TControl* c) : Bmp(CaptureControl(c)) {}
    ~Picture() { DeleteObject(Bmp); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    TColorRef At(int x, int y) const {
        const Byte* p = Bmp->Row(y) + 4 * x;
        return TColorRef(p[2] | (p[1] << 8) | (p[0] << 16));
    }
    // Kept for looking at when ZRK_SHOT_DIR names a folder.
    void Save(const char* name) const {
        if (const char* dir = std::getenv("ZRK_SHOT_DIR"))
            SaveImage(Bmp, Utf8ToString(dir) + u"/" + Utf8ToString(name) + u".png");
    }
};

struct ListsEnv : AppEnv {
    static void Key(Word vk) {
        TInputManager::Get().KeyDown(vk);
        TInputManager::Get().KeyUp(vk);
    }
    static void Type(const char* text) { TInputManager::Get().Text(Utf8ToString(text)); }
};

} // namespace zrk::test
