// SPDX-License-Identifier: MIT
// Reads the XML file named by the first argument and prints its root element's name and,
// one per line, each child element's name and text.
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "xml/ZRKXmlDocument.h"
#include "xml/ZRKXmlElement.h"

#include <cstdio>

using namespace zrk;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: xml_read FILE\n", stderr);
        return 2;
    }
    try {
        IZRKXmlDocument doc = OpenXmlDocument(U(argv[1]));
        IZRKXmlElement root = doc->DocumentElement();
        std::printf("%s\n", ToUtf8(root->NodeName()).c_str());
        for (int i = 0; i < root->ChildCount(); ++i) {
            TZRKXmlNode* child = root->ChildAt(i);
            if (child->NodeType() == ELEMENT_NODE)
                std::printf("  %s: %s\n", ToUtf8(child->NodeName()).c_str(), ToUtf8(child->Text()).c_str());
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
        return 1;
    }
    return 0;
}
