// SPDX-License-Identifier: MIT
#include "platform/controls/SizeConstraints.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Control.h"
#include "platform/core/Exceptions.h"

namespace zrk {

// Each of the four limits is published with a default of 0, which matches the field initialisers
// and the header's meaning of 0 as no limit.
ZRK_CLASS_IMPL_PUBLISHED(TSizeConstraints, TPersistent, nullptr) {
    P.Prop<&TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight>(u"MaxHeight").Default(0);
    P.Prop<&TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth>(u"MaxWidth").Default(0);
    P.Prop<&TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight>(u"MinHeight").Default(0);
    P.Prop<&TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth>(u"MinWidth").Default(0);
}

// All four setters share this. A negative value throws before anything changes. An equal value
// returns without notice, so setting MinWidth from 100 to 100 fires no OnChange.
void TSizeConstraints::Set(int& field, int v) {
    if (v < 0) throw ERangeError(u"Size constraints cannot be negative");
    if (v == field) return;
    field = v;
    OnChange(this);
}

void TSizeConstraints::SetMinWidth(int v) {
    Set(FMinWidth, v);
}
void TSizeConstraints::SetMinHeight(int v) {
    Set(FMinHeight, v);
}
void TSizeConstraints::SetMaxWidth(int v) {
    Set(FMaxWidth, v);
}
void TSizeConstraints::SetMaxHeight(int v) {
    Set(FMaxHeight, v);
}

// Only another TSizeConstraints is copied here; any other source goes to TPersistent::Assign. The
// comparison runs before the copy, so OnChange fires once if any of the four limits differed and
// not at all if all matched. Unlike the setters, this path does no range check.
void TSizeConstraints::Assign(TPersistent* source) {
    auto* c = dynamic_cast<TSizeConstraints*>(source);
    if (!c) return TPersistent::Assign(source);
    bool changed = FMinWidth != c->FMinWidth || FMinHeight != c->FMinHeight || FMaxWidth != c->FMaxWidth ||
                   FMaxHeight != c->FMaxHeight;
    FMinWidth = c->FMinWidth;
    FMinHeight = c->FMinHeight;
    FMaxWidth = c->FMaxWidth;
    FMaxHeight = c->FMaxHeight;
    if (changed) OnChange(this); // one notice for the four values
}

// The owner is the control given to the constructor, which may be null.
TPersistent* TSizeConstraints::GetOwner() const {
    return FControl;
}

} // namespace zrk
