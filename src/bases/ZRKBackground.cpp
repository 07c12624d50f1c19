// SPDX-License-Identifier: MIT
#include "bases/ZRKBackground.h"

#include "platform/classes/Reader.h"
#include "platform/classes/Writer.h"
#include "platform/controls/Form.h"
#include "platform/controls/WinControl.h"

namespace zrk {

namespace {
// The installed hooks. All three pointers start null, and they stay null until
// SetZRKInternalImages replaces them.
TZRKInternalImages gInternal;
} // namespace

void SetZRKInternalImages(const TZRKInternalImages& hooks) noexcept {
    // All three hooks are replaced together, so passing a default-constructed TZRKInternalImages
    // uninstalls the container again.
    gInternal = hooks;
}

bool ZRKInternalOwns(TCustomImageList* list) {
    // A null list or a missing Owns hook gives false, so the hook is never called with a null
    // list.
    return list && gInternal.Owns && gInternal.Owns(list);
}

String ZRKInternalNameOf(TCustomImageList* list) {
    return gInternal.NameOf ? gInternal.NameOf(list) : String();
}

TCustomImageList* ZRKInternalFind(const String& name) {
    return gInternal.Find ? gInternal.Find(name) : nullptr;
}

void DefineZRKStreamProperties(TFiler& filer, TCustomImageList* list,
                               TFunctionRef<void(TCustomImageList*)> setList,
                               TFunctionRef<void(bool)> setCtlXP) {
    // The last argument decides whether "Internal" is written: only a list the container owns gets
    // its name stored. The reader applies whatever Find returns, including nullptr.
    filer.DefineProperty(
        u"Internal",
        [&](TReader& r) {
            // A list the container does not know (any more) leaves the control without one.
            setList(ZRKInternalFind(r.ReadString()));
        },
        [&](TWriter& w) { w.WriteString(ZRKInternalNameOf(list)); }, ZRKInternalOwns(list));
    // With no writer and false, "CtlXP" is only read from older streams and is never written back.
    filer.DefineProperty(
        u"CtlXP", [&](TReader& r) { setCtlXP(r.ReadBoolean()); }, nullptr, false);
}

IZRKBackground* FormBackground(TWinControl* parent) {
    auto* form = dynamic_cast<TCustomForm*>(parent);
    if (!form) return nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        // Controls are skipped so that a child control implementing IZRKBackground is not taken
        // for the form's background component.
        if (dynamic_cast<TControl*>(c)) continue;
        if (auto* b = dynamic_cast<IZRKBackground*>(c)) return b;
    }
    return nullptr;
}

IZRKBackground* ParentBackgroundOf(TWinControl* parent) {
    return dynamic_cast<IZRKBackground*>(parent);
}

bool ZRKBackBitmapCheck(TControl* self, bool transparentSet) {
    TWinControl* parent = self->Parent();
    if (!parent || !dynamic_cast<IZRKBackground*>(self)) return false;
    // A form background wins and is used whatever transparentSet is. A parent background counts
    // only when the control is transparent.
    if (IZRKBackground* f = FormBackground(parent)) return f->BackBitmapCheck();
    IZRKBackground* p = ParentBackgroundOf(parent);
    return p && transparentSet && p->BackBitmapCheck();
}

TBitmap* ZRKBackBitmap(TControl* self, bool transparentSet) {
    if (!ZRKBackBitmapCheck(self, transparentSet)) return nullptr;
    TWinControl* parent = self->Parent();
    if (IZRKBackground* f = FormBackground(parent)) return f->BackBitmap();
    // This is reached only when the check passed without a form background, so the parent's
    // interface is non-null here.
    return ParentBackgroundOf(parent)->BackBitmap();
}

// The control's client origin in its parent's client coordinates, mapped on up.
TPoint ZRKBackMapPoint(TControl* self, bool transparentSet, TPoint p) {
    if (!ZRKBackBitmapCheck(self, transparentSet)) return p;
    TPoint at{self->Left(), self->Top()};
    if (auto* w = dynamic_cast<TWinControl*>(self)) {
        TRect ci = w->ClientInWindow();
        at.X += ci.Left;
        at.Y += ci.Top;
    }
    TWinControl* parent = self->Parent();
    // Example: Left 10, Top 5 and a client inset of 2,2 give (12,7). Under a form background, p
    // (3,4) then returns (15,11). Under a parent background, the parent first maps (12,7) through
    // its own BackMapPoint, up the chain.
    if (!FormBackground(parent)) at = ParentBackgroundOf(parent)->BackMapPoint(at);
    return {at.X + p.X, at.Y + p.Y};
}

} // namespace zrk
