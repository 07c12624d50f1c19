// SPDX-License-Identifier: MIT
// One-call helpers over TReader and TWriter.
#pragma once

#include "platform/core/Types.h"

#include <string>
#include <string_view>

namespace zrk {

// Reads a text or binary form (told apart by the signature).  With root == nullptr the
// root is created from the class registry and returned to the caller.
TComponent* ReadForm(std::string_view bytes, TComponent* root = nullptr);
TComponent* ReadFormFromStream(TStream& stream, TComponent* root = nullptr); // from Position to end
std::string WriteFormText(TComponent* root);
std::string WriteFormBinary(TComponent* root);
void WriteFormToStream(TStream& stream, TComponent* root, bool text = false);

} // namespace zrk
