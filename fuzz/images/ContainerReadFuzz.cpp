// SPDX-License-Identifier: MIT
// The container reader over arbitrary bytes: as a compressed form, as a file and as the stream
// forms of an image list and a bitmap list.  Only EZRKContainerError may come out, and whatever
// is accepted must write back and read again to the same items (the same bytes, for the codec).
#include "images/ZRKContainerFile.h"

#include <cstdint>
#include <cstdlib>

using namespace zrk;

namespace {

constexpr size_t Ceiling = size_t(1) << 20;

void CheckCodec(std::string_view bytes) {
    std::string plain;
    try {
        plain = BlockDecompress(bytes, Ceiling);
    } catch (const EZRKContainerError&) {
        return;
    }
    if (BlockDecompress(BlockCompress(plain), Ceiling) != plain) std::abort();
}

void CheckContainer(std::string_view bytes, int form) {
    const TZRKListItemClassType kind =
        form == 1 ? TZRKListItemClassType::icImageList : TZRKListItemClassType::icBitmap;
    TZRKContainerFile file(kind);
    file.MaxDecoded = Ceiling;
    TPointerStream in(bytes.data(), Int64(bytes.size()));
    try {
        if (form == 0)
            file.ReadFileForm(in);
        else
            file.ReadStreamForm(in);
    } catch (const EZRKContainerError&) {
        return;
    }
    TMemoryStream out;
    if (form == 0)
        file.WriteFileForm(out);
    else
        file.WriteStreamForm(out);
    TZRKContainerFile again(file.Kind);
    again.MaxDecoded = Ceiling;
    out.SetPosition(0);
    if (form == 0)
        again.ReadFileForm(out);
    else
        again.ReadStreamForm(out);
    if (again.Items != file.Items || out.Position() != out.Size()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckCodec(bytes);
    for (int form = 0; form < 3; ++form) CheckContainer(bytes, form);
    return 0;
}
