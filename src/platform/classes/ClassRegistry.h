// SPDX-License-Identifier: MIT
// Classes that forms may name, registered by their declared name.
#pragma once

#include "platform/core/Object.h"

#include <initializer_list>

namespace zrk {

void RegisterClass(const TMetaClass& cls);
void RegisterClasses(std::initializer_list<const TMetaClass*> classes);
void UnRegisterClass(const TMetaClass& cls);
// nullptr when unknown; names ignore case.
const TMetaClass* GetClass(StringView name);
// Raises EClassNotFound "Class <name> not found".
const TMetaClass& FindClass(StringView name);

} // namespace zrk
