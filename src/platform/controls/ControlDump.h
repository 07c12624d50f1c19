// SPDX-License-Identifier: MIT
// A form's control tree as JSON, for automation scripts and tests: {"form": NODE} where a
// NODE is {"class", "name", "bounds": [left, top, right, bottom] in the form's client
// coordinates, "visible", "enabled", "focused", "caption", extra fields, "children": [...]}.
// The form's own bounds are its client rectangle.  Controls of higher layers add fields
// through registered extensions, so this layer names none of them.  Keys keep this order;
// the text is compact, UTF-8, with one newline at the end.
#pragma once

#include "platform/core/Types.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zrk {

class TControl;
class TCustomForm;

// The extra fields of one node, each a key and a JSON value already written.
class TDumpFields {
public:
    void Add(StringView key, std::string json) { FFields.emplace_back(String(key), std::move(json)); }
    const std::vector<std::pair<String, std::string>>& Fields() const noexcept { return FFields; }

private:
    std::vector<std::pair<String, std::string>> FFields;
};

// Called for every control dumped; adds fields for the controls it knows.
using TControlDumpExtension = std::function<void(const TControl&, TDumpFields&)>;
// Returns an id for unregistering.
int RegisterControlDumpExtension(TControlDumpExtension extension);
void UnregisterControlDumpExtension(int id) noexcept;

// JSON pieces for extensions: a quoted, escaped string; [l, t, r, b]; true/false.
std::string JsonString(StringView s);
std::string JsonRect(const TRect& r);
inline std::string JsonBool(bool b) {
    return b ? "true" : "false";
}

std::string DumpFormJson(const TCustomForm& form);

} // namespace zrk
