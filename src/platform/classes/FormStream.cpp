// SPDX-License-Identifier: MIT
#include "platform/classes/FormStream.h"

#include "platform/classes/Reader.h"
#include "platform/classes/ValueStream.h"
#include "platform/classes/Writer.h"
#include "platform/core/Stream.h"

namespace zrk {

// Wraps TReader and TWriter for whole forms. ReadForm reads from a value reader built over the
// bytes and returns the root. The writers fill a std::string through a text or binary value
// writer. The stream helpers read every remaining byte, or write the complete result, in one call.
TComponent* ReadForm(std::string_view bytes, TComponent* root) {
    auto source = CreateValueReader(bytes);
    TReader reader(*source);
    return reader.ReadRootComponent(root);
}

TComponent* ReadFormFromStream(TStream& stream, TComponent* root) {
    std::string bytes = stream.ReadAll();
    return ReadForm(bytes, root);
}

std::string WriteFormText(TComponent* root) {
    std::string out;
    auto dest = CreateTextValueWriter(out);
    TWriter writer(*dest);
    writer.WriteRootComponent(root);
    return out;
}

std::string WriteFormBinary(TComponent* root) {
    std::string out;
    auto dest = CreateBinaryValueWriter(out);
    TWriter writer(*dest);
    writer.WriteRootComponent(root);
    return out;
}

void WriteFormToStream(TStream& stream, TComponent* root, bool text) {
    stream.WriteBytes(text ? WriteFormText(root) : WriteFormBinary(root));
}

} // namespace zrk
