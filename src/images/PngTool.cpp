// SPDX-License-Identifier: MIT
#include "images/PngTool.h"

#include "images/PngCrc.h"
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>

namespace zrk {

namespace {

// Printed to stderr for an unrecognized command, and carried in the ToolError raised for too few
// encode arguments or an unknown encode option.
constexpr const char* Usage = "usage: zrktool png info FILE\n"
                              "       zrktool png decode IN.png OUT.pam\n"
                              "       zrktool png encode IN.pam OUT.png [--level N] "
                              "[--filters none,sub,up,average,paeth] [--interlace]\n"
                              "       zrktool png resave IN OUT\n";

// Raised by the tool's own argument and PAM checks; it derives from std::runtime_error, not from
// Exception, so RunPngTool catches it in a handler of its own.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the PNG from the whole file already held in memory, reading straight from the string's
// bytes.
void LoadPng(TZRKPNGObject& png, const std::string& bytes) {
    TPointerStream stream(bytes.data(), Int64(bytes.size()));
    png.LoadFromStream(stream);
}

// Serializes to a memory stream and returns its bytes as the file contents that WriteFileAtomic
// receives.
std::string SavePng(TZRKPNGObject& png) {
    TMemoryStream stream;
    png.SaveToStream(stream);
    return std::string(stream.Bytes());
}

int Info(const std::string& path) {
    const std::string bytes = ReadFileBytes(U(path));
    TZRKPNGObject png;
    LoadPng(png, bytes);
    const auto& h = png.Header().IHDRData;
    std::printf("%s: %u x %u, bit depth %d, colour type %d, %s\n", path.c_str(), h.Width, h.Height,
                h.BitDepth, h.ColorType, h.InterlaceMethod ? "Adam7 interlace" : "not interlaced");
    // Indexed by the transparency mode; the static_assert keeps the table exactly as long as the
    // modes up to ptmPartial.
    static const char* modes[] = {"none", "bit", "partial"};
    static_assert(std::size(modes) == std::size_t(ptmPartial) + 1);
    std::printf("transparency: %s\n", modes[png.TransparencyMode()]);
    // The chunks as they stand in the file, with their lengths.
    std::printf("chunks:\n");
    // Starts past the 8-byte PNG signature; each chunk is 12 bytes of length, type and CRC plus
    // its data, so an IHDR of length 13 advances pos by 25.
    size_t pos = 8;
    while (pos + 8 <= bytes.size()) {
        const Cardinal len = PngReadBE32(reinterpret_cast<const Byte*>(bytes.data() + pos));
        std::printf("  %.4s %u\n", bytes.data() + pos + 4, len);
        // Stops after IEND, or when the declared length runs past the end of the file, so a
        // truncated file lists its last chunk header without reading beyond the buffer.
        if (std::memcmp(bytes.data() + pos + 4, "IEND", 4) == 0 || len > bytes.size() - pos - 8) break;
        pos += 12 + size_t(len);
    }
    return 0;
}

int Decode(const std::string& in, const std::string& out) {
    TZRKPNGObject png;
    LoadPng(png, ReadFileBytes(U(in)));
    // The PAM is always written as 8-bit RGBA of depth 4, whatever the PNG's colour type or bit
    // depth.
    const std::vector<Byte> rgba = png.ToRGBA();
    std::string pam = "P7\nWIDTH " + std::to_string(png.Width()) + "\nHEIGHT " +
                      std::to_string(png.Height()) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    pam.append(reinterpret_cast<const char*>(rgba.data()), rgba.size());
    WriteFileAtomic(U(out), pam);
    return 0;
}

struct Pam {
    int Width = 0, Height = 0, Depth = 0, MaxVal = 0;
    const Byte* Data = nullptr;
};

// Reads "KEY value" lines up to ENDHDR; blank lines, comments and TUPLTYPE are skipped, and a
// missing number leaves value at -1 and raises. Data points into bytes, so the string must outlive
// the result.
Pam ParsePam(const std::string& bytes) {
    Pam pam;
    if (bytes.compare(0, 3, "P7\n") != 0) throw ToolError("not a PAM file (P7)");
    size_t pos = 3;
    for (;;) {
        const size_t eol = bytes.find('\n', pos);
        if (eol == std::string::npos) throw ToolError("PAM header without ENDHDR");
        std::istringstream line(bytes.substr(pos, eol - pos));
        pos = eol + 1;
        std::string key;
        line >> key;
        if (key == "ENDHDR") break;
        if (key.empty() || key[0] == '#' || key == "TUPLTYPE") continue;
        long value = -1;
        line >> value;
        if (value < 0 || value > 65535) throw ToolError("bad PAM header value for " + key);
        if (key == "WIDTH")
            pam.Width = int(value);
        else if (key == "HEIGHT")
            pam.Height = int(value);
        else if (key == "DEPTH")
            pam.Depth = int(value);
        else if (key == "MAXVAL")
            pam.MaxVal = int(value);
        else
            throw ToolError("unknown PAM header field " + key);
    }
    if (pam.Width < 1 || pam.Height < 1 || pam.Depth < 1 || pam.Depth > 4 || pam.MaxVal < 1)
        throw ToolError("unsupported PAM: width, height, depth 1..4 and maxval are required");
    // Samples take two bytes when MAXVAL exceeds 255; e.g. 3 x 2 pixels of depth 4 with MAXVAL
    // 65535 need 48 bytes. The product is taken in 64 bits, so 65535-sized fields cannot overflow
    // it.
    const UInt64 need =
        UInt64(pam.Width) * UInt64(pam.Height) * UInt64(pam.Depth) * (pam.MaxVal > 255 ? 2 : 1);
    if (bytes.size() - pos < need) throw ToolError("PAM data shorter than its header says");
    pam.Data = reinterpret_cast<const Byte*>(bytes.data() + pos);
    return pam;
}

// Sets bit i for the filter at names[i], so "sub,paeth" gives bits 1 and 4, value 18; an empty
// name between two commas raises, and an empty list yields an empty set.
TFilters ParseFilters(const std::string& list) {
    static const char* names[] = {"none", "sub", "up", "average", "paeth"};
    TFilters set = 0;
    std::stringstream ss(list);
    std::string name;
    while (std::getline(ss, name, ',')) {
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (name == names[i]) found = i;
        if (found < 0) throw ToolError("unknown filter " + name);
        set = TFilters(set | (1 << found));
    }
    return set;
}

int Encode(const std::vector<std::string>& args) {
    // args[0] is "encode", args[1] the PAM input and args[2] the PNG output; options start at
    // index 3, and a flag given last without its value falls through to "unknown option".
    if (args.size() < 3) throw ToolError(Usage);
    int level = 7;
    TFilters filters = FilterSet(pfSub);
    bool interlace = false;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--level" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (v.size() != 1 || v[0] < '0' || v[0] > '9') throw ToolError("--level takes 0..9");
            level = v[0] - '0';
        } else if (args[i] == "--filters" && i + 1 < args.size()) {
            filters = ParseFilters(args[++i]);
        } else if (args[i] == "--interlace") {
            interlace = true;
        } else {
            throw ToolError("unknown option " + args[i] + "\n" + Usage);
        }
    }
    const std::string bytes = ReadFileBytes(U(args[1]));
    const Pam pam = ParsePam(bytes);
    // Maps the PAM depth to the PNG colour type: 1 grey, 2 grey with alpha, 3 RGB, 4 RGBA; index 0
    // is never used because ParsePam requires depth 1..4.
    static const int types[] = {0, 0, 4, 2, 6};
    const bool wide = pam.MaxVal > 255;
    auto png = TZRKPNGObject::CreateBlank(types[pam.Depth], wide ? 16 : 8, pam.Width, pam.Height);
    // Samples scaled to 8 bits: the picture keeps the high byte of 16-bit samples anyway.
    auto sample = [&](size_t i) -> Byte {
        // Example: MAXVAL 15 with v 7 gives (1785 + 7) / 15 = 119, and v 15 gives 255; MAXVAL
        // 65535 keeps the high byte, and MAXVAL 255 passes v through unchanged.
        const unsigned v = wide ? unsigned(pam.Data[2 * i] << 8 | pam.Data[2 * i + 1]) : pam.Data[i];
        return Byte(pam.MaxVal == 255             ? v
                    : wide && pam.MaxVal == 65535 ? v >> 8
                                                  : (v * 255 + pam.MaxVal / 2) / pam.MaxVal);
    };
    for (int y = 0; y < pam.Height; ++y) {
        Byte* row = png->Scanline(y);
        // Alpha lives in a plane apart from the colour scanline and is written only when
        // AlphaScanline returns one.
        Byte* alpha = png->AlphaScanline(y);
        for (int x = 0; x < pam.Width; ++x) {
            const size_t p = (size_t(y) * size_t(pam.Width) + size_t(x)) * size_t(pam.Depth);
            if (pam.Depth <= 2) {
                row[x] = sample(p);
                if (alpha) alpha[x] = sample(p + 1);
            } else {
                // The colour scanline takes the PAM's red, green and blue samples in reverse
                // order, blue first.
                row[3 * x] = sample(p + 2), row[3 * x + 1] = sample(p + 1), row[3 * x + 2] = sample(p);
                if (alpha) alpha[x] = sample(p + 3);
            }
        }
    }
    // The settings are applied after the pixels are filled and before SavePng, which writes the
    // file with them.
    png->SetCompressionLevel(level);
    png->SetFilters(filters);
    png->SetInterlaceMethod(interlace ? imAdam7 : imNone);
    WriteFileAtomic(U(args[2]), SavePng(*png));
    return 0;
}

int Resave(const std::string& in, const std::string& out) {
    TZRKPNGObject png;
    LoadPng(png, ReadFileBytes(U(in)));
    WriteFileAtomic(U(out), SavePng(png));
    return 0;
}

} // namespace

// Copies the arguments so a leading "png" can be dropped; it returns 0 on success, 2 for a usage
// error, and 1 once an Exception or ToolError has been caught and reported.
int RunPngTool(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    if (!args.empty() && args[0] == "png") args.erase(args.begin());
    try {
        const std::string cmd = args.empty() ? "" : args[0];
        if (cmd == "info" && args.size() == 2) return Info(args[1]);
        if (cmd == "decode" && args.size() == 3) return Decode(args[1], args[2]);
        // Encode checks its own argument count, because it also takes options.
        if (cmd == "encode") return Encode(args);
        if (cmd == "resave" && args.size() == 3) return Resave(args[1], args[2]);
        std::fputs(Usage, stderr);
        return 2;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const ToolError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}

} // namespace zrk
