// SPDX-License-Identifier: MIT
// A form with one button, run headlessly; its client area is saved to the file named by the
// first argument when the message loop ends.  Fails unless the button, and only the button,
// stands out from the form's face in the picture.
#include "platform/backends/Platform.h"
#include "platform/backends/Screenshot.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/widgets/Button.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace zrk;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: form_shot OUT.png\n", stderr);
        return 2;
    }
    ::setenv("ZRK_BACKEND", "headless", 1);
    ::setenv("ZRK_SCREENSHOT", argv[1], 1);
    try {
        InitPlatform();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
        return 2;
    }
    auto form = std::unique_ptr<TForm>(Application().CreateForm<TForm>());
    form->SetCaption(u"consumer");
    form->SetClientSize(160, 90);
    auto* button = new TButton(form.get());
    button->SetCaption(u"OK");
    button->SetBounds(40, 30, 80, 25);
    button->SetParent(form.get());
    Application().Run(); // headless with nothing to do: ends at once

    HBITMAP shot = CaptureFormClient(form.get());
    std::uint32_t face = shot->GetColor(0, 0);
    int across = 0, above = 0; // pixels unlike the face on a row through the button, and above it
    for (int x = 0; x < 160; ++x) {
        across += shot->GetColor(x, 42) != face;
        above += shot->GetColor(x, 10) != face;
    }
    DeleteObject(shot);
    form.reset();
    int code = DonePlatform();
    if (across == 0 || above != 0) {
        std::fprintf(stderr, "form_shot: %d pixels drawn across the button, %d above it\n", across, above);
        return 1;
    }
    return code;
}
