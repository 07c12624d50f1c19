// SPDX-License-Identifier: MIT
// The tab control's "tabs" object in the control tree dump (ControlDump.h): its settings, the
// measured tabs and the placement of the last paint, rectangles in client coordinates.
#include "pagecontrol/ZRKTabDump.h"

#include "pagecontrol/ZRKTabControl.h"
#include "platform/controls/ControlDump.h"

#include <string>

namespace zrk {

namespace {

// Reaches the tab source, which the control keeps to itself and its page control.
struct TTabSourceAccess : TZRKCustomTabControl {
    // Taking the member's address through this derived struct is allowed for a protected member
    // and yields a pointer to the base class's virtual function. Calling it on any tab control
    // therefore runs that control's own override, so the struct itself is never instantiated.
    static bool Enabled(TZRKCustomTabControl& c, int i) { return (c.*(&TTabSourceAccess::GetTabEnabled))(i); }
    static String Caption(TZRKCustomTabControl& c, int i) {
        return (c.*(&TTabSourceAccess::GetTabCaption))(i);
    }
};

std::string Int(int v) {
    return std::to_string(v);
}

// Joins n items into a JSON array with commas between them. For n = 3 it gives "[a,b,c]", and for
// n = 0 it gives "[]".
template <class F> std::string Array(int n, F item) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i) s += ',';
        s += item(i);
    }
    return s + "]";
}

// A button that is not shown reports the empty rectangle and false, whatever rect or enabled flag
// the layout stored for it.
std::string Button(const TZRKTabButtonPlace& b) {
    return "{\"rect\":" + JsonRect(b.Shown ? b.Rect : TRect{}) +
           ",\"enabled\":" + JsonBool(b.Shown && b.Enabled) + "}";
}

// The name tables are indexed by each enumeration's integer value, so their order must match the
// order of the enumerators.
std::string TabsObject(TZRKCustomTabControl& c) {
    static const char* const positions[] = {"tpTop", "tpBottom", "tpLeft", "tpRight"};
    static const char* const styles[] = {"tsTabs", "tsButtons", "tsFlatButtons", "tsSquareTabs", "tsNetTabs"};
    static const char* const options[] = {"toCloseButton",   "toNoTabIfEmpty",      "toShowBorder",
                                          "toShowFocusRect", "toMouseWheelSupport", "toShowAccelChar"};
    // Height, lengths and the themed flag come from LayoutInput, the values the placement is
    // computed from. The remaining settings are read from the control's properties.
    const TZRKTabLayout& layout = c.TabLayout();
    const TZRKTabLayoutInput in = c.LayoutInput();
    const int pages = int(in.Pages.size());
    std::string s = "{\"tabPosition\":\"" + std::string(positions[int(c.TabPosition())]) + "\"";
    s += ",\"style\":\"" + std::string(styles[int(c.TabStyle())]) + "\"";
    s += ",\"themed\":" + JsonBool(in.Themed);
    s += ",\"multiLine\":" + JsonBool(c.MultiLine());
    s += ",\"raggedRight\":" + JsonBool(c.RaggedRight());
    s += ",\"showTabs\":" + JsonBool(c.ShowTabs());
    std::string names = "[";
    // The comma goes in only once names holds more than the opening bracket, so the first option
    // written has none.
    for (int i = 0; i < 6; ++i)
        if (c.Options().Contains(TZRKTabOption(i)))
            names += std::string(names.size() > 1 ? "," : "") + '"' + options[i] + '"';
    s += ",\"options\":" + names + "]";
    s += ",\"offsetX\":" + Int(c.OffsetX()) + ",\"offsetY\":" + Int(c.OffsetY());
    s += ",\"tabHeight\":" + Int(in.TabHeight);
    s += ",\"tabLengths\":" + Array(pages, [&](int i) {
             const TZRKTabLayoutPage& p = in.Pages[size_t(i)];
             // A nonzero fixed TabWidth replaces every measured length, as it does in the layout.
             // Pages without a tab print null.
             return p.Included ? Int(in.TabWidth ? in.TabWidth : p.Length) : std::string("null");
         });
    s += ",\"tabEnabled\":" + Array(pages, [&](int i) { return JsonBool(TTabSourceAccess::Enabled(c, i)); });
    s += ",\"captions\":" + Array(pages, [&](int i) { return JsonString(TTabSourceAccess::Caption(c, i)); });
    s += ",\"tabIndex\":" + Int(c.TabIndex());
    s += ",\"firstTab\":" + Int(c.FirstTab());
    s += ",\"rowCount\":" + Int(layout.RowCount);
    s += ",\"hotTabIndex\":" + Int(c.HotTabIndex());
    s += ",\"tabArea\":" + JsonRect(layout.TabArea);
    s += ",\"displayRect\":" + JsonRect(layout.DisplayRect);
    // Items are listed in placement order, which starts at the layout's first tab and may wrap in
    // multi-line mode, so page order is not guaranteed.
    s += ",\"placed\":" + Array(int(layout.Tabs.size()), [&](int i) {
             const TZRKTabListItem& t = layout.Tabs[size_t(i)];
             return "[" + Int(t.RefIndex) + "," + Int(t.Line) + "," + JsonRect(t.pRect) + "]";
         });
    s += ",\"buttons\":{\"close\":" + Button(layout.Button(TZRKTabButtonKind::tbkClose));
    s += ",\"scrollLeft\":" + Button(layout.Button(TZRKTabButtonKind::tbkScrollLeft));
    s += ",\"scrollRight\":" + Button(layout.Button(TZRKTabButtonKind::tbkScrollRight)) + "}}";
    return s;
}

} // namespace

// The static initialiser runs the registration once per process, however many tab controls call
// this. TabLayout and LayoutInput are not const, hence the const_cast. Controls that are not tab
// controls get no "tabs" field.
void RegisterTabControlDump() {
    static const int id = RegisterControlDumpExtension([](const TControl& control, TDumpFields& fields) {
        if (auto* c = dynamic_cast<const TZRKCustomTabControl*>(&control))
            fields.Add(u"tabs", TabsObject(const_cast<TZRKCustomTabControl&>(*c)));
    });
    (void)id;
}

} // namespace zrk
