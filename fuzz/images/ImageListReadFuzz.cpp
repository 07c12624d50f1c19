// SPDX-License-Identifier: MIT
// The family's lists read from arbitrary bytes in their stream form: an image list (strips
// whose bitmaps must match their geometry), a bitmap list and a string list.  Only
// EZRKContainerError may come out; a list that refuses the bytes keeps what it held, and one
// that takes them writes them back and reads them again to the same images.
#include "images/ZRKContainer.h"
#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <cstdlib>

using namespace zrk;

namespace {

template <class L> void Check(std::string_view bytes) {
    L list(nullptr);
    list.Add(nullptr);
    TPointerStream in(bytes.data(), Int64(bytes.size()));
    try {
        list.LoadFromStream(in);
    } catch (const EZRKContainerError&) {
        if (list.Count() != 1) std::abort();
        return;
    }
    TMemoryStream out;
    list.SaveToStream(out);
    out.SetPosition(0);
    L again(nullptr);
    again.LoadFromStream(out);
    if (again.Count() != list.Count()) std::abort();
    for (int i = 0; i < list.Count(); ++i) {
        TMemoryStream a, b;
        list.Contents(i)->SaveToStream(a);
        again.Contents(i)->SaveToStream(b);
        if (a.Bytes() != b.Bytes()) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check<TZRKImageList>(bytes);
    Check<TZRKBitmapList>(bytes);
    Check<TZRKStringList>(bytes);
    return 0;
}
