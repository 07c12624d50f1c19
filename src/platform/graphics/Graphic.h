// SPDX-License-Identifier: MIT
// The abstract picture: something with a size that draws itself on a canvas and loads and
// saves itself from a stream (bitmaps, PNG images).  Graphic classes register under a file
// extension so that a picture can be created from a file name.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/core/Event.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

namespace zrk {

class TCanvas;

class TGraphic : public TPersistent {
    ZRK_CLASS(TGraphic)
public:
    TGraphic() = default;
    ~TGraphic() override = default;

    // Draws the picture into rect (stretched when the sizes differ).  Canvas.Draw and
    // Canvas.StretchDraw call this.
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
    virtual void SetSize(int width, int height);
    virtual bool Empty() const = 0;
    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    bool Modified() const noexcept { return FModified; }
    void SetModified(bool value);

    // Bad data raises EInvalidGraphic; the picture is then left empty or unchanged.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName);

    // The stored-form "Data" property.
    void DefineProperties(TFiler& filer) override;

    TNotifyEvent OnChange;

protected:
    // Marks the picture modified and fires OnChange.
    virtual void Changed(TObject* sender);
    // The "Data" property's payload; by default the plain stream form.
    virtual void ReadData(TStream& stream) { LoadFromStream(stream); }
    virtual void WriteData(TStream& stream) { SaveToStream(stream); }
    // Whether the "Data" property differs enough from nothing to be written.
    virtual bool HasData() const { return !Empty(); }

private:
    bool FTransparent = false;
    bool FModified = false;
};

// ---- graphic classes by file extension -----------------------------------------------------
using TGraphicFactory = std::unique_ptr<TGraphic> (*)();
struct TGraphicClassInfo {
    String Extension; // lower case, without the dot: u"bmp"
    String Description;
    const TMetaClass* Class;
    TGraphicFactory Create;
};
void RegisterGraphicClass(const String& extension, const String& description, const TMetaClass& cls,
                          TGraphicFactory factory);
void UnregisterGraphicClass(const TMetaClass& cls);
const TGraphicClassInfo* FindGraphicClass(StringView extension); // case-insensitive; nullptr if unknown
std::vector<TGraphicClassInfo> GraphicClasses();
// A new picture for a file name's extension; EInvalidGraphic "Unknown picture file extension (.x)".
std::unique_ptr<TGraphic> CreateGraphicForFile(const String& fileName);

} // namespace zrk
