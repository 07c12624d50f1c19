// SPDX-License-Identifier: MIT
#include "platform/graphics/Graphic.h"

#include "platform/classes/Filer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

namespace zrk {

// Implements what all pictures share, plus one process-wide table that maps lower-case file
// extensions to graphic classes and their factories. Property setters go through Changed, which
// sets the modified flag and fires OnChange. File loading and saving open a file stream and hand
// it to the subclass's stream methods. The table is a function-local static, so it already exists
// when a static initialiser in another file registers a class. CreateGraphicForFile takes the
// extension, looks it up without regard to case and calls the registered factory.
ZRK_CLASS_IMPL(TGraphic, TPersistent, nullptr)

void TGraphic::SetSize(int width, int height) {
    // Two separate virtual calls, so a subclass sees the new width together with the old height
    // before the height changes.
    SetWidth(width);
    SetHeight(height);
}

void TGraphic::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Changed(this);
}

void TGraphic::SetModified(bool value) {
    // Setting true goes through Changed so listeners hear of it; clearing only resets the flag and
    // fires nothing.
    if (value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::Changed(TObject*) {
    FModified = true;
    OnChange(this);
}

void TGraphic::LoadFromFile(const String& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const String& fileName) {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

void TGraphic::DefineProperties(TFiler& filer) {
    TPersistent::DefineProperties(filer);
    // The last argument makes the filer write "Data" only when HasData is true, by default when
    // the picture is not empty.
    filer.DefineBinaryProperty(
        u"Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, HasData());
}

namespace {
std::vector<TGraphicClassInfo>& Registry() {
    static std::vector<TGraphicClassInfo> r;
    return r;
}
} // namespace

void RegisterGraphicClass(const String& extension, const String& description, const TMetaClass& cls,
                          TGraphicFactory factory) {
    String ext = LowerCase(extension);
    // A second registration of the same extension replaces the entry in place and keeps its
    // position in the list.
    for (auto& e : Registry())
        if (e.Extension == ext) {
            e = {ext, description, &cls, factory};
            return;
        }
    Registry().push_back({ext, description, &cls, factory});
}

void UnregisterGraphicClass(const TMetaClass& cls) {
    auto& r = Registry();
    // Removes every entry of that class, so a class registered under several extensions loses all
    // of them.
    std::erase_if(r, [&](const TGraphicClassInfo& e) { return e.Class == &cls; });
}

const TGraphicClassInfo* FindGraphicClass(StringView extension) {
    // One leading dot is dropped, so ".BMP" and "bmp" find the same entry.
    if (!extension.empty() && extension[0] == u'.') extension.remove_prefix(1);
    for (const auto& e : Registry())
        if (SameText(e.Extension, extension)) return &e;
    return nullptr;
}

std::vector<TGraphicClassInfo> GraphicClasses() {
    // Returned by value, so the caller's list stays valid while classes are registered or
    // unregistered later.
    return Registry();
}

std::unique_ptr<TGraphic> CreateGraphicForFile(const String& fileName) {
    size_t dot = fileName.find_last_of(u'.');
    size_t slash = fileName.find_last_of(u'/');
    // A dot before the last '/' belongs to a directory, so "a.b/file" gives an empty extension,
    // and "pic.Png" gives "Png".
    String ext =
        dot == String::npos || (slash != String::npos && dot < slash) ? String() : fileName.substr(dot + 1);
    const TGraphicClassInfo* info = FindGraphicClass(ext);
    if (!info) throw EInvalidGraphic(u"Unknown picture file extension (." + ext + u")");
    return info->Create();
}

} // namespace zrk
