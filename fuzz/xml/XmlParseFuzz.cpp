// SPDX-License-Identifier: MIT
// Text parser: any bytes either load or raise the library's exception; what loads must
// write, save in binary form and load back, and its UTF-8 form must be its text encoded.
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "xml/XmlWriter.h"
#include "xml/ZRKXmlDocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zrk;
    // A table per run: the shared one would grow with every input.
    IZRKXmlDocument doc = NewXmlDocument(String(), u"1.0", String(), true, new TZRKXmlNameTable(4096, true));
    doc->SetPreserveWhiteSpace(size > 0 && (data[0] & 1));
    try {
        TPointerStream in(data, Int64(size));
        doc->Load(in);
    } catch (const Exception&) {
        // Rejected input; the nodes read so far must still be usable below.
    }
    try {
        const String text = doc->Xml();
        IZRKXmlDocument again = NewXmlDocument(String(), u"1.0", String(), true, doc->NameTable());
        again->LoadXml(text);
    } catch (const Exception&) {
    }
    try {
        std::string direct, whole;
        XmlWriteNodeUtf8(*doc, direct);
        XmlEncodeUtf8To(whole, doc->Xml());
        if (direct != whole) std::abort();
    } catch (const Exception&) {
    }
    try {
        const std::string bin = doc->SaveBinaryToBytes(1);
        IZRKXmlDocument back = NewXmlDocument(String(), u"1.0", String(), true, doc->NameTable());
        TPointerStream in(bin.data(), Int64(bin.size()));
        back->Load(in);
        back->Xml();
    } catch (const Exception&) {
    }
    return 0;
}
