// SPDX-License-Identifier: MIT
// What the family's control bases share: the family's control messages, the background
// interface through which a transparent control copies what lies under it, the seams of the
// face controller and of the shared image container, and the mapping of a child's point
// into its parent's background bitmap.
#pragma once

#include "platform/classes/Filer.h"
#include "platform/controls/ControlsFwd.h"
#include "platform/controls/Messages.h"
#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"
#include "themes/ZRKThemeServices.h"

#include <optional>

namespace zrk {

class TBitmap;
class TCanvas;
class TComponent;
class TControl;
class TCustomImageList;
class TFont;
class TZRK3DCaption;
class TZRKBevel;
class TZRKBitmapEffectObject;
class TZRKFillObject;

enum : unsigned {
    CM_ZRKTRANSPARENTCHANGED = CM_BASE + 0xCD, // the opaque style changed
    CM_ZRKPARENTBACKCHANGED = CM_BASE + 0xCE,  // the parent's background bitmap changed
    CM_ZRKAFTERENTER = CM_BASE + 0xCF,         // posted after the focus arrived
    CM_ZRKAFTEREXIT = CM_BASE + 0xD0,          // posted after the focus left
    CM_ZRKBEVELCHANGED = CM_BASE + 0xD1,
    CM_ZRKBACKCHANGED = CM_BASE + 0xD4,
};
static_assert(CM_ZRKTHEMECHANGED == CM_BASE + 0xD6);

// Implemented by every control of the family and by a form's background component.
class IZRKBackground {
public:
    virtual ~IZRKBackground() = default;
    // The bitmap that holds the background to copy, or nullptr.
    virtual TBitmap* BackBitmap() = 0;
    virtual bool BackBitmapCheck() = 0;
    // Copies the part of the background under `dest` (read at `src`) onto the canvas.
    virtual bool BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned flags) = 0;
    virtual bool isTransparentSet() = 0;
    // A point of this control in the coordinates of BackBitmap.
    virtual TPoint BackMapPoint(TPoint p) = 0;
    virtual HPALETTE BackBitmapPalette() = 0;
    // The background changed: repaint and tell the children.
    virtual void BackUpdate() = 0;
    virtual TControl* BackControl(int index) = 0;
    virtual int BackControlCount() = 0;
};

// Moving and sizing by mouse as design tools and the panels see it.
class IZRKControlPosSize {
public:
    virtual ~IZRKControlPosSize() = default;
    virtual bool AllowMoving() const = 0;
    virtual void SetAllowMoving(bool v) = 0;
    virtual bool AllowSizing() const = 0;
    virtual void SetAllowSizing(bool v) = 0;
    virtual bool ControlLocked() const = 0;
    virtual void SetControlLocked(bool v) = 0;
    virtual TRect MoveArea() = 0;
};

// The side of a shared appearance provider that a control talks to.  The provider itself
// is a component on the form; a getter that answers nothing leaves the control's own value.
class TZRKCustomControl;
class IZRKFaceProvider {
public:
    virtual ~IZRKFaceProvider() = default;
    virtual TComponent* FaceComponent() = 0;
    virtual void RegisterControl(TZRKCustomControl* c) = 0;
    virtual void UnregisterControl(TZRKCustomControl* c) = 0;
    virtual void StateChanged(TZRKCustomControl* c) = 0;
    virtual TFont* FaceFont(TZRKCustomControl*) { return nullptr; }
    virtual TZRK3DCaption* Face3DCaption(TZRKCustomControl*) { return nullptr; }
    virtual std::optional<bool> FaceTransparent(TZRKCustomControl*) { return std::nullopt; }
    virtual std::optional<TColor> FaceBackColor(TZRKCustomControl*) { return std::nullopt; }
    virtual TZRKFillObject* FaceFill(TZRKCustomControl*) { return nullptr; }
    virtual TZRKBitmapEffectObject* FaceBackFX(TZRKCustomControl*) { return nullptr; }
    virtual std::optional<bool> FaceBorderCtlXP(TZRKCustomControl*) { return std::nullopt; }
    virtual std::optional<bool> FaceBorderCtl3D(TZRKCustomControl*) { return std::nullopt; }
    virtual TZRKBevel* FaceBevel(TZRKCustomControl*) { return nullptr; }
};

// The shared image container behind the "Internal" stream property.  Without one installed
// no list belongs to it and "Internal" is never written.
struct TZRKInternalImages {
    bool (*Owns)(TCustomImageList* list) = nullptr;
    String (*NameOf)(TCustomImageList* list) = nullptr;
    TCustomImageList* (*Find)(const String& name) = nullptr;
};
void SetZRKInternalImages(const TZRKInternalImages& hooks) noexcept;
bool ZRKInternalOwns(TCustomImageList* list);
String ZRKInternalNameOf(TCustomImageList* list);
TCustomImageList* ZRKInternalFind(const String& name);

// The "Internal" image-list reference and the read-only legacy "CtlXP" of every control.
class TFiler;
void DefineZRKStreamProperties(TFiler& filer, TCustomImageList* list,
                               TFunctionRef<void(TCustomImageList*)> setList,
                               TFunctionRef<void(bool)> setCtlXP);

// The family's package identifier (design-time information).
constexpr int ZRKPackageId = 1;

// When `parent` is a form that owns a non-control component implementing IZRKBackground,
// the first such component; else nullptr.
IZRKBackground* FormBackground(TWinControl* parent);
// The parent's own background interface, or nullptr.
IZRKBackground* ParentBackgroundOf(TWinControl* parent);
// The background bitmap check shared by windowed and windowless controls.
bool ZRKBackBitmapCheck(TControl* self, bool transparentSet);
TBitmap* ZRKBackBitmap(TControl* self, bool transparentSet);
TPoint ZRKBackMapPoint(TControl* self, bool transparentSet, TPoint p);

} // namespace zrk
