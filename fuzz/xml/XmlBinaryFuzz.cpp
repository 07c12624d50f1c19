// SPDX-License-Identifier: MIT
// Binary reader: the input follows the signature.  Any bytes either load or raise the
// library's exception, never a crash or a huge allocation.
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "xml/ZRKXmlDocument.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zrk;
    std::string bytes = "< binary-xml >";
    bytes.append(reinterpret_cast<const char*>(data), size);
    // A table per run: the shared one would grow with every input.
    IZRKXmlDocument doc = NewXmlDocument(String(), u"1.0", String(), true, new TZRKXmlNameTable(4096, true));
    try {
        TPointerStream in(bytes.data(), Int64(bytes.size()));
        doc->Load(in);
        doc->Xml();
        doc->SaveBinaryToBytes(0);
    } catch (const Exception&) {
    }
    // The string form goes through its own reader.
    try {
        String s;
        for (unsigned char c : bytes) s += char16_t(c);
        IZRKXmlDocument other = NewXmlDocument(String(), u"1.0", String(), true, doc->NameTable());
        other->LoadBinaryXml(s);
    } catch (const Exception&) {
    }
    return 0;
}
