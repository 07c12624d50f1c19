// SPDX-License-Identifier: MIT
// A face controller's binary stream from anywhere: read as the controller's file, as its
// setting-object list and as a stored controller.  A bad stream may only raise EReadError
// and must leave the controller whole; a stream that loads must save, load again and save
// to the very same bytes, and the controller must answer a control's queries.
#include "appearance/ZRKFaceController.h"
#include "bases/ZRKCustomControl.h"
#include "platform/classes/FormStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace zrk;

namespace {

std::string Saved(TZRKFaceController& fc) {
    TMemoryStream out;
    fc.SaveToStream(out);
    return std::string(out.Bytes());
}

void Query(TZRKFaceController& fc) {
    TZRKCustomControl control(nullptr);
    control.SetFaceController(&fc);
    (void)control.EffectiveFont();
    (void)control.Effective3DCaption();
    (void)control.EffectiveBackColor();
    (void)control.EffectiveBevel();
    (void)control.EffectiveFill();
    (void)control.EffectiveBackFX();
    (void)control.EffectiveTransparent();
    for (int i = 0; i < fc.States()->Count(); ++i)
        (void)fc.States()->Items(i)->SettingOf(TObject::StaticClass());
    control.SetFaceController(nullptr);
}

// The controller that was there before a failed load is still all there.
void CheckWhole(TZRKFaceController& fc) {
    if (fc.Settings()->Count() != 1 || fc.States()->Count() != 1) std::abort();
    if (fc.States()->Items(0)->Settings()->Objects(0) != fc.Settings()->Items(0)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);

    TZRKFaceController fc(nullptr);
    fc.AddSettingObject(TZRKCFCSettingObjectKind::cfcBevel);
    fc.States()->Add()->Add(fc.Settings()->Items(0), false);
    try {
        TMemoryStream in(bytes);
        fc.LoadFromStream(in);
    } catch (const EReadError&) {
        CheckWhole(fc);
        fc.Settings()->Clear();
    }
    Query(fc);
    std::string once = Saved(fc);
    TZRKFaceController again(nullptr);
    TMemoryStream in(once);
    again.LoadFromStream(in); // what was saved must load
    if (Saved(again) != once) std::abort();

    try {
        TMemoryStream list(bytes);
        fc.Settings()->LoadFromStream(list);
    } catch (const EReadError&) {
    }
    Query(fc);

    try {
        TZRKFaceController stored(nullptr);
        ReadForm(bytes, &stored);
        Query(stored);
    } catch (const EReadError&) {
    }
    return 0;
}
