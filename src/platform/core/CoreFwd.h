// SPDX-License-Identifier: MIT
// The core's class names and its delegate type, declared once, for headers that pass them by
// pointer or reference.  TPersistent and TComponent live one layer up but are named here
// because the core's class records (TMetaClass) refer to them.
#pragma once

namespace zrk {

class TObject;
class TPersistent;
class TComponent;
class Exception;
class TStream;
class TStrings;
class TStringList;
class TList;
class TVariant;
class TEncoding;
struct TMetaClass;
struct TMethod;
struct TFormatSettings;

template <class... Args> class TEvent;
// procedure(Sender: TObject)
using TNotifyEvent = TEvent<TObject*>;

} // namespace zrk
