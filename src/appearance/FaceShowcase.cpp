// SPDX-License-Identifier: MIT
// The face controller's showcase program.  With a display it runs the form; the button
// switches between the light and the dark style.  `--png DIR` (or no display) renders the
// form in both styles, with the pointer over the hot card, to DIR/face-light.png and
// DIR/face-dark.png and ends.
#include "appearance/FaceShowcaseForm.h"
#include "bases/ZRKPanel.h"
#include "platform/backends/Platform.h"
#include "platform/backends/Screenshot.h"
#include "platform/controls/Application.h"
#include "platform/controls/InputManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Gdi.h"
#include "platform/widgets/Button.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace zrk;

namespace {

void Render(TFaceShowcaseForm& form, const std::string& file) {
    Application().ProcessMessages();
    HBITMAP bmp = CaptureFormClient(&form);
    SaveImage(bmp, U(file));
    DeleteObject(bmp);
    std::printf("faceshowcase: %s style written to %s\n", form.Dark() ? "dark" : "light", file.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::string pngDir;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0) pngDir = argv[i + 1];
    try {
        InitPlatform();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
        return 2;
    }
    int rc = 0;
    {
        auto form = std::unique_ptr<TFaceShowcaseForm>(Application().CreateForm<TFaceShowcaseForm>());
        if (pngDir.empty() && !PlatformHeadless()) {
            Application().Run();
        } else {
            if (pngDir.empty()) pngDir = ".";
            try {
                form->Show();
                TInputManager::Get().MouseMove(form->Cards[1]->ClientToScreen({40, 40}));
                Render(*form, pngDir + "/face-light.png");
                form->Switch->Click(); // the switch, while the form stays up
                Render(*form, pngDir + "/face-dark.png");
            } catch (const Exception& e) {
                std::fprintf(stderr, "faceshowcase: %s\n", ToUtf8(e.Message()).c_str());
                rc = 1;
            }
        }
    }
    int done = DonePlatform();
    return rc ? rc : done;
}
