// SPDX-License-Identifier: MIT
// Stores a control in a form and reads it back, as text and as binary, after moving every
// property the family publishes for it away from the value a fresh instance has.
//
// MoveAway() walks the published properties declared by the family's own classes (the class
// library's Left, Cursor, ... are that library's business): an enumeration takes the value after
// a fresh control's, an integer that value plus 3, a set toggles its lowest element, a string and a
// character change, a string list gains three lines, a component reference takes another
// component of the owner of a fitting class, and an owned settings object is walked the
// same way.  Overrides name a value for a property whose generic change would be undone by
// a later one.  Snapshot() records every published value (sub-objects by path, references by
// name), so the comparison of the read-back copy covers what the settings objects hold too.
#pragma once

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/Form.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::test {

using TPropSnapshot = std::map<std::string, std::string>;
using TPropOverrides = std::map<std::string, Int64>;

inline bool FamilyDeclared(const TPropInfo& p) {
    return p.Declarer && std::u16string_view(p.Declarer->Name).starts_with(u"TZRK");
}

inline TPropSnapshot Snapshot(const TObject* o, const std::string& prefix = {}, int depth = 0) {
    TPropSnapshot s;
    if (!o || depth > 3) return s;
    if (auto* list = dynamic_cast<const TStrings*>(o)) {
        s[prefix + "<lines>"] = ToUtf8(list->Text());
        return s;
    }
    for (const TPropInfo* p : GetPropList(o->ClassType())) {
        if (p->Stored == TStoredKind::Never ||
            !p->Access.GetOrd && !p->Access.GetStr && !p->Access.GetObj && !p->Access.GetFloat)
            continue;
        const std::string key = prefix + ToUtf8(p->Name);
        switch (p->Type->Kind) {
        case TTypeKind::tkMethod:
        case TTypeKind::tkVariant:
        case TTypeKind::tkUnknown:
            break;
        case TTypeKind::tkFloat:
            s[key] = std::to_string(double(GetFloatProp(o, *p)));
            break;
        case TTypeKind::tkClass: {
            TObject* sub = GetObjectProp(o, *p);
            if (IsComponentProp(*p))
                s[key] = sub ? ToUtf8(static_cast<TComponent*>(sub)->Name()) : "nil";
            else
                s.merge(Snapshot(sub, key + ".", depth + 1));
            break;
        }
        default:
            if (p->Type->IsString())
                s[key] = ToUtf8(GetStrProp(o, *p));
            else
                s[key] = std::to_string(GetOrdProp(o, *p));
        }
    }
    return s;
}

// Changes every family property of o away from its value in fresh, a control of the same
// class as it comes new (see above); returns the paths it changed.
inline std::vector<std::string> MoveAway(TObject* o, const TObject* fresh, TComponent* owner,
                                         const TPropOverrides& overrides, const std::string& prefix = {},
                                         bool all = false, int depth = 0) {
    std::vector<std::string> moved;
    if (!o || !fresh || depth > 3) return moved;
    for (const TPropInfo* p : GetPropList(o->ClassType())) {
        if (!all && !FamilyDeclared(*p)) continue;
        if (p->Stored == TStoredKind::Never) continue;
        const std::string key = prefix + ToUtf8(p->Name);
        const TTypeInfo& t = *p->Type;
        if (t.Kind == TTypeKind::tkClass) {
            TObject* sub = GetObjectProp(o, *p);
            if (IsComponentProp(*p)) {
                if (p->IsReadOnly()) continue;
                for (int i = 0; owner && i < owner->ComponentCount(); ++i) {
                    TComponent* c = owner->Components(i);
                    if (c != o && c != sub && c->InheritsFrom(*t.ClassType)) {
                        SetObjectProp(o, *p, c);
                        moved.push_back(key);
                        break;
                    }
                }
            } else if (auto* list = dynamic_cast<TStrings*>(sub)) {
                for (const char16_t* line : {u"one", u"two", u"three"}) list->Add(line);
                moved.push_back(key + ".<lines>");
            } else if (sub) {
                // A settings object's own properties are all its class's business.
                for (auto& m :
                     MoveAway(sub, GetObjectProp(fresh, *p), owner, overrides, key + ".", true, depth + 1))
                    moved.push_back(m);
            }
            continue;
        }
        if (p->IsReadOnly() || t.Kind == TTypeKind::tkMethod || t.Kind == TTypeKind::tkVariant) continue;
        if (auto it = overrides.find(key); it != overrides.end()) {
            SetOrdProp(o, *p, it->second);
        } else if (t.IsString()) {
            SetStrProp(o, *p, GetStrProp(fresh, *p) + u"Zq");
        } else if (t.Kind == TTypeKind::tkFloat) {
            SetFloatProp(o, *p, GetFloatProp(fresh, *p) + 1.5);
        } else if (t.Kind == TTypeKind::tkSet) {
            SetOrdProp(o, *p, GetOrdProp(fresh, *p) ^ 1);
        } else if (t.Kind == TTypeKind::tkEnumeration) {
            Int64 v = GetOrdProp(fresh, *p) + 1;
            SetOrdProp(o, *p, v > t.MaxValue ? t.MinValue : v);
        } else if (t.Kind == TTypeKind::tkChar || t.Kind == TTypeKind::tkWChar) {
            SetOrdProp(o, *p, GetOrdProp(fresh, *p) == '#' ? '%' : '#');
        } else {
            Int64 v = GetOrdProp(fresh, *p) + 3;
            SetOrdProp(o, *p, v > t.MaxValue && t.MaxValue > t.MinValue ? t.MinValue : v);
        }
        moved.push_back(key);
    }
    return moved;
}

// Paths of `moved` whose value in `now` is still the one in `fresh`.
inline std::vector<std::string> Unmoved(const std::vector<std::string>& moved, const TPropSnapshot& now,
                                        const TPropSnapshot& fresh) {
    std::vector<std::string> out;
    for (const std::string& key : moved) {
        auto a = now.find(key), b = fresh.find(key);
        if (a != now.end() && b != fresh.end() && a->second == b->second) out.push_back(key);
    }
    return out;
}

// Moves a new C's family properties (after prepare), checks that exactly mayStay kept a fresh
// control's value, stores the form as text and as binary and compares what is read back.
// The owner form holds an image list, a popup menu and a button for the references.
template <class C>
void StoredRoundTrip(const TPropOverrides& overrides, std::vector<std::string> mayStay,
                     const std::function<void(C*)>& prepare = {}) {
    RegisterClasses({&TForm::StaticClass(), &C::StaticClass(), &TImageList::StaticClass(),
                     &TPopupMenu::StaticClass(), &TButton::StaticClass()});
    auto form = std::make_unique<TForm>(nullptr);
    (new TImageList(form.get()))->SetName(u"Images");
    (new TPopupMenu(form.get()))->SetName(u"Menu");
    auto* target = new TButton(form.get());
    target->SetName(u"Target");
    target->SetParent(form.get());

    auto freshForm = std::make_unique<TForm>(nullptr);
    auto* fresh = new C(freshForm.get());
    fresh->SetParent(freshForm.get());
    if (prepare) prepare(fresh);
    const TPropSnapshot before = Snapshot(fresh);

    auto* c = new C(form.get());
    c->SetName(u"Subject");
    c->SetParent(form.get());
    if (prepare) prepare(c);
    const std::vector<std::string> moved = MoveAway(c, fresh, form.get(), overrides);
    const TPropSnapshot now = Snapshot(c);
    std::vector<std::string> stayed = Unmoved(moved, now, before);
    std::sort(stayed.begin(), stayed.end());
    std::sort(mayStay.begin(), mayStay.end());
    EXPECT_EQ(stayed, mayStay) << ToUtf8(c->ClassName());
    EXPECT_GT(moved.size(), 10u);

    for (bool binary : {false, true}) {
        const std::string bytes = binary ? WriteFormBinary(form.get()) : WriteFormText(form.get());
        auto again = std::make_unique<TForm>(nullptr);
        ReadForm(bytes, again.get());
        auto* back = dynamic_cast<C*>(again->FindComponent(u"Subject"));
        ASSERT_NE(back, nullptr) << (binary ? "binary" : "text");
        const TPropSnapshot read = Snapshot(back);
        for (const auto& [key, value] : now) {
            auto it = read.find(key);
            EXPECT_TRUE(it != read.end() && it->second == value)
                << ToUtf8(c->ClassName()) << (binary ? " binary " : " text ") << key << ": stored " << value
                << ", read " << (it == read.end() ? "(none)" : it->second);
        }
    }
}

} // namespace zrk::test
