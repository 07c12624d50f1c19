// SPDX-License-Identifier: MIT
#include "platform/controls/ControlDump.h"

#include "platform/controls/Form.h"
#include "platform/controls/WinControl.h"
#include "platform/core/Unicode.h"

#include <cstdio>
#include <map>

namespace zrk {

namespace {

// Registered extensions keyed by their id. std::map walks them in id order, so they run in
// registration order for each node.
std::map<int, TControlDumpExtension>& Extensions() {
    static std::map<int, TControlDumpExtension> list;
    return list;
}

// Appends one node and, through recursion, its children to out. For a child, the parent's
// ClientToScreen gives the screen position, and subtracting formOrigin gives form client
// coordinates. With an origin of (100,50) and a screen point of (130,80), the left and top come
// out as 30,30. The size is kept as it was.
void Node(const TControl& c, const TCustomForm& form, TPoint formOrigin, std::string& out) {
    TRect b = c.BoundsRect();
    if (&c == &form) {
        b = c.GetClientRect();
    } else if (const TWinControl* parent = c.Parent()) {
        const TPoint p = parent->ClientToScreen({b.Left, b.Top});
        b = Bounds(p.X - formOrigin.X, p.Y - formOrigin.Y, b.Width(), b.Height());
    }
    const auto* win = dynamic_cast<const TWinControl*>(&c);
    out += "{\"class\":" + JsonString(c.ClassName());
    out += ",\"name\":" + JsonString(c.Name());
    out += ",\"bounds\":" + JsonRect(b);
    out += ",\"visible\":" + JsonBool(c.Visible());
    out += ",\"enabled\":" + JsonBool(c.Enabled());
    out += ",\"focused\":" + JsonBool(win && win->Focused());
    out += ",\"caption\":" + JsonString(c.Caption());
    TDumpFields extra;
    // Each extension may add any number of fields. They follow "caption" in the order they were
    // added.
    for (const auto& [id, ext] : Extensions()) ext(c, extra);
    for (const auto& [key, json] : extra.Fields()) out += "," + JsonString(key) + ":" + json;
    out += ",\"children\":[";
    if (win)
        for (int i = 0; i < win->ControlCount(); ++i) {
            // A comma goes only between children, so a control with no children, or one that is
            // not a TWinControl, writes "children":[].
            if (i) out += ',';
            Node(*win->Controls(i), form, formOrigin, out);
        }
    out += "]}";
}

} // namespace

int RegisterControlDumpExtension(TControlDumpExtension extension) {
    // Ids start at 1 and only grow, so an id is never reused after it is unregistered.
    static int next = 0;
    Extensions().emplace(++next, std::move(extension));
    return next;
}

// Erasing an id that is not registered does nothing.
void UnregisterControlDumpExtension(int id) noexcept {
    Extensions().erase(id);
}

std::string JsonString(StringView s) {
    std::string out = "\"";
    // Escapes byte by byte over the UTF-8 form. Bytes at 0x80 and above pass through unchanged, so
    // multi-byte characters stay whole.
    for (char ch : ToUtf8(s)) {
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

std::string JsonRect(const TRect& r) {
    return "[" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + "]";
}

std::string DumpFormJson(const TCustomForm& form) {
    std::string out = "{\"form\":";
    // The screen position of the form's client (0,0) is taken once and shared by the whole
    // recursion.
    Node(form, form, form.ClientToScreen({0, 0}), out);
    return out + "}\n";
}

} // namespace zrk
