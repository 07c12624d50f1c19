// SPDX-License-Identifier: MIT
#include "images/ContainerTool.h"

#include "images/ZRKContainerFile.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/BmpCodec.h"

#include <cstdio>
#include <filesystem>

namespace zrk {

namespace {

// Printed to stderr on bad arguments, and thrown as the message when pack is given no input files.
constexpr const char* Usage = "usage: zrktool container list FILE\n"
                              "       zrktool container extract FILE INDEX OUT.bmp\n"
                              "       zrktool container pack OUT FILE... [--compress]\n";

// Keeps the tool's own argument and content errors apart from library exceptions. Both end up on
// stderr with exit code 1.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "W x H, B bits" of a bitmap file, or why it cannot be read.
std::string DescribeBitmap(const std::string& bytes, bool& readable) {
    // readable is set on both paths, so a caller can reuse one flag across several descriptions.
    try {
        const auto bmp = ReadBmp(reinterpret_cast<const Byte*>(bytes.data()), bytes.size());
        readable = true;
        return std::to_string(bmp->Width) + " x " + std::to_string(bmp->Height) + ", " +
               std::to_string(bmp->BitCount) + " bits";
    } catch (const Exception& e) {
        readable = false;
        return std::string("unreadable bitmap: ") + e.what();
    }
}

int List(const std::string& path) {
    TZRKContainerFile file;
    file.LoadFromFile(U(path));
    std::printf("%s: %s (%.8s), %zu items\n", path.c_str(), ContainerKindName(file.Kind),
                ContainerSignature(file.Kind).data(), file.Items.size());
    // Exit code 0 only if every bitmap checked could be read. One unreadable bitmap gives 1, but
    // the listing still runs to the end.
    bool allReadable = true;
    for (size_t i = 0; i < file.Items.size(); ++i) {
        const TZRKContainerItem& item = file.Items[i];
        std::string line = "  " + std::to_string(i) + " \"" + ToUtf8(item.Description) + "\"";
        if (item.Ident) line += " ident " + std::to_string(item.Ident);
        if (item.Compressed) line += " compressed";
        bool readable = true;
        // Strip kinds describe the image bitmap, and the mask when masked, only when the strip
        // holds at least one image.
        if (ContainerHoldsStrips(file.Kind)) {
            line += ": strip of " + std::to_string(item.Count) + " images of " + std::to_string(item.Width) +
                    " x " + std::to_string(item.Height) + (item.Masked ? ", masked" : "") + ", growth " +
                    std::to_string(item.AllocBy);
            if (item.Count > 0) line += "; image " + DescribeBitmap(item.Image, readable);
            // Folded in here because the mask's description reuses the same flag. The mask's
            // result is folded in after the branch.
            allReadable = allReadable && readable;
            if (item.Count > 0 && item.Masked) line += "; mask " + DescribeBitmap(item.Mask, readable);
        } else if (!item.HasPayload) {
            line += ": empty";
        } else if (file.Kind == TZRKListItemClassType::icBitmap) {
            line += ": " +
                    (item.Data.empty() ? std::string("empty bitmap") : DescribeBitmap(item.Data, readable));
        } else {
            line += ": " + std::to_string(item.Data.size()) + " bytes";
        }
        allReadable = allReadable && readable;
        std::puts(line.c_str());
    }
    return allReadable ? 0 : 1;
}

// Accepts only 1 to 9 decimal digits, so stoul cannot overflow and signs, spaces or hex never
// pass. For example, '12' gives 12 and '-1' throws.
size_t ParseIndex(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        throw ToolError("INDEX must be a number, not '" + text + "'");
    return std::stoul(text);
}

int Extract(const std::string& path, const std::string& indexText, const std::string& outPath) {
    const size_t index = ParseIndex(indexText);
    TZRKContainerFile file;
    file.LoadFromFile(U(path));
    if (index >= file.Items.size())
        throw ToolError(path + " has no item " + std::to_string(index) + " (it holds " +
                        std::to_string(file.Items.size()) + ")");
    const TZRKContainerItem& item = file.Items[index];
    const std::string* bitmap = nullptr;
    // Only a non-empty strip image or a non-empty bitmap item can be written. Every other item
    // raises an error naming the container kind.
    if (ContainerHoldsStrips(file.Kind) && item.Count > 0)
        bitmap = &item.Image;
    else if (file.Kind == TZRKListItemClassType::icBitmap && item.HasPayload && !item.Data.empty())
        bitmap = &item.Data;
    if (!bitmap)
        throw ToolError("item " + std::to_string(index) + " of " + path + " (a " +
                        ContainerKindName(file.Kind) + ") holds no bitmap");
    // The stored bytes of the chosen bitmap are written as they are.
    WriteFileAtomic(U(outPath), *bitmap);
    return 0;
}

int Pack(const std::vector<std::string>& args) {
    std::vector<std::string> inputs;
    bool compress = false;
    // args[1] is the output and words from index 2 on are inputs. --compress may appear anywhere
    // among them and applies to every item.
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--compress")
            compress = true;
        else
            inputs.push_back(args[i]);
    }
    if (inputs.empty()) throw ToolError(Usage);
    TZRKContainerFile file(TZRKListItemClassType::icBitmap);
    for (const std::string& path : inputs) {
        TZRKContainerItem item;
        item.Data = ReadFileBytes(U(path));
        bool readable = false;
        // Each input must parse as a bitmap before anything is saved, so one bad file means no
        // output is written.
        const std::string what = DescribeBitmap(item.Data, readable);
        if (!readable) throw ToolError(path + ": " + what);
        // Only the file name, not its directory, becomes the description.
        item.Description = U(std::filesystem::path(path).filename().string());
        item.HasPayload = true;
        item.Compressed = compress;
        file.Items.push_back(std::move(item));
    }
    file.SaveToFile(U(args[1]));
    return 0;
}

} // namespace

int RunContainerTool(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    // Dropping a leading 'container' lets the same function serve both the full command line and
    // the words after it.
    if (!args.empty() && args[0] == "container") args.erase(args.begin());
    try {
        const std::string cmd = args.empty() ? "" : args[0];
        // Each command needs its exact word count. Anything else prints the usage and returns 2.
        if (cmd == "list" && args.size() == 2) return List(args[1]);
        if (cmd == "extract" && args.size() == 4) return Extract(args[1], args[2], args[3]);
        if (cmd == "pack" && args.size() >= 3) return Pack(args);
        std::fputs(Usage, stderr);
        return 2;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const ToolError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    // Reached only after an exception was printed.
    return 1;
}

} // namespace zrk
