// SPDX-License-Identifier: MIT
// The font engine: fontconfig locates files (once per family), FreeType loads and renders,
// HarfBuzz maps text to glyphs.  Glyph advances are whole pixels taken from the same glyph
// load that renders, so measuring and drawing cannot disagree.
#include "platform/text/TextFont.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/text/FontMapping.h"
#include "platform/text/TextRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <unordered_map>

#include <sys/stat.h>
#include <unistd.h>

namespace zrk {

namespace {

// Also stamped in the face cache, so adding or removing a file in this directory makes the next
// start ask fontconfig again.
constexpr const char* WineFontDir = "/usr/share/wine/fonts";
// Used when a request's height is 0; like any negative height it asks for that many pixels of em
// height rather than cell height.
constexpr int DefaultHeight = -12;
constexpr int MaxPixelHeight = 1024; // larger requests are clamped: glyph buffers stay sane
// Limits both a face's shaped-run cache and its turned-glyph cache; reaching the limit clears the
// whole cache at once instead of evicting single entries.
constexpr size_t MaxCachedRuns = 4096;
constexpr size_t MaxCachedRunLength = 512; // longer texts are shaped every time, not kept

// One face file (or one face of a collection / .fon file) known to fontconfig.
struct TCandidate {
    std::string File;
    // Face index inside the file, passed unchanged to FT_New_Face; collections and .fon files hold
    // several faces.
    int Index = 0;
    bool Outline = false;
    bool Fnt = false;
    // These defaults stay when fontconfig or the face cache gives no value for the property.
    int Weight = FC_WEIGHT_REGULAR;
    int Slant = FC_SLANT_ROMAN;
    int Width = FC_WIDTH_NORMAL;
};

// Letter weights for the average character width of a-z and space, per 1000 characters
// (the weighting of the original OS/2 xAvgCharWidth definition).
constexpr int AvgWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

// Examples: RoundDiv(7, 2) gives 4 and RoundDiv(-7, 2) gives -4, so positive and negative
// font-unit values round symmetrically.
int RoundDiv(long long num, long long den) {
    // Rounds half away from zero; den > 0.
    return static_cast<int>(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
}

// Gives the code page used to decode a raster face's bytes into Unicode; any charset not listed,
// including the default charset, yields 1252.
int CodePageOfCharset(int charset) {
    switch (charset) {
    case 238:
        return 1250;
    case 204:
        return 1251;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 222:
        return 874;
    default:
        return 1252;
    }
}

// IsHigh tests the leading surrogate range and IsLow the trailing one; callers count a high unit
// followed by a low unit as one code point.
bool IsHigh(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

} // namespace

// A rendered glyph: coverage rows (0..255), placed with its top-left at pen + (Left, Top)
// where pen is on the baseline and Top is negative above it.
struct TGlyphBitmap {
    // Whole pixels, including the extra pixel added when bold is synthesized.
    int Advance = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<Byte> Coverage;
    // Set before the glyph is loaded, so a glyph whose load or render fails stays empty with zero
    // advance and is not retried.
    bool Ready = false;
};

// A glyph reference: the glyph id in the low 24 bits, and in the high 8 bits 0 for the
// font's own face or k + 1 for its fallback face k.
constexpr unsigned GlyphIdMask = 0xFFFFFF;
// Example: glyph 37 of fallback face 0 is stored as 37 | (1 << 24); FaceOf reads the high byte
// back and GlyphIdMask recovers 37.
constexpr unsigned FaceShift = 24;

struct TShapedGlyph {
    // A glyph reference in the layout above, not a bare glyph id.
    unsigned Gid = 0;
    int X = 0;        // pen position without character extra
    int Cluster = 0;  // first UTF-16 unit of the glyph's cluster
    int CpBefore = 0; // code points before the cluster (for character extra)
    // Marks attached by the shaper take no advance and sit at an offset (pixels, y down)
    // from their pen position.
    bool Mark = false;
    int OffX = 0;
    int OffY = 0;
};

// The result of shaping one string with one face; it is cached per face and keyed by the text.
struct TShapedRun {
    std::vector<TShapedGlyph> Glyphs;
    std::vector<int> UnitEdge; // right edge after each unit, without extra
    std::vector<int> UnitCp;   // code points completed up to and including each unit
    // Sum of the non-mark advances, without character extra.
    int Width = 0;
    // Number of code points in the text; a surrogate pair counts once. Callers multiply it by the
    // character extra.
    int CpCount = 0;
};

// Rendered glyphs by id, in pages of 256 made on first use: faces with tens of thousands
// of glyphs cost little until their glyphs are drawn.
class TGlyphTable {
public:
    // Must be given the face's glyph count before Find is used; with a count of 0, every Find
    // returns nullptr.
    void SetCount(size_t count) { FCount = count; }
    // Each page is its own heap array, so pointers handed out stay valid when FPages grows and
    // moves its unique_ptrs.
    TGlyphBitmap* Find(unsigned gid) {
        if (gid >= FCount) return nullptr;
        const size_t page = gid >> 8;
        if (page >= FPages.size()) FPages.resize(page + 1);
        if (!FPages[page]) FPages[page] = std::make_unique<TGlyphBitmap[]>(256);
        return &FPages[page][gid & 0xFF];
    }

private:
    size_t FCount = 0;
    std::vector<std::unique_ptr<TGlyphBitmap[]>> FPages;
};

// Lets the run cache be searched with a view, without building a string.
struct TRunHash {
    using is_transparent = void;
    // Together with std::equal_to<> in the map type, is_transparent allows find to take a
    // StringView; the view and an equal String must hash alike.
    size_t operator()(StringView s) const noexcept { return std::hash<StringView>{}(s); }
};

// One opened face and everything cached for it. It is either the primary face of a TTextFont or
// one of that face's fallback faces.
struct TFontFaceData {
    FT_Face Face = nullptr;
    std::string File;
    hb_font_t* Hb = nullptr;
    bool Fnt = false;
    bool Outline = false;
    bool SynthBold = false;
    bool SynthItalic = false;
    // Passed to every FT_Load_Glyph of this face. The constructor and MakeFallbacks choose it from
    // the quality and from whether the face is raster.
    FT_Int32 LoadFlags = FT_LOAD_DEFAULT;
    FT_Render_Mode RenderMode = FT_RENDER_MODE_NORMAL;
    std::unordered_map<char32_t, Byte> FntMap; // code point -> byte of the face's code page
    // The glyph that a raster face draws for characters it cannot map; SubstituteMissing treats it
    // like glyph 0.
    FT_UInt FntDefaultGid = 0;
    TGlyphTable Glyphs;
    std::unordered_map<String, TShapedRun, TRunHash, std::equal_to<>> Runs;
    // Turned glyphs by glyph id and origin fraction (eighths of a pixel).
    std::unordered_map<unsigned long long, TGlyphBitmap> Turned;
    // Faces that supply characters this one lacks; made on first need.
    int PixelSize = 0;
    // The requested style, kept so that fallback faces can be picked and synthesized to match it.
    bool WantBold = false;
    bool WantItalic = false;
    bool Mono = false;
    // Set on the first attempt even when no fallback opens, so MakeFallbacks runs at most once per
    // face.
    bool FallbacksMade = false;
    std::vector<std::unique_ptr<TFontFaceData>> Fallbacks;

    // Both handles are owned here. Fallback faces are released by their unique_ptrs, which run
    // this same destructor.
    ~TFontFaceData() {
        if (Hb) hb_font_destroy(Hb);
        if (Face) FT_Done_Face(Face);
    }
};

// Process-wide state shared by every font. The mutex serialises all public TTextFont calls, and
// the caches and scratch members below are touched only while it is held.
struct TFontEngine {
    std::mutex Lock;
    FT_Library Library = nullptr;
    bool Located = false;
    // One HarfBuzz buffer reused by every shaping call; sharing it depends on Shape always running
    // under Lock.
    hb_buffer_t* Buffer = nullptr;
    TShapedRun Scratch; // the last uncached (long) run; valid while the lock is held
    // Keyed by file and face index. An empty optional records a file that would not open or has no
    // Windows FNT header, so it is not probed again.
    std::map<std::pair<std::string, int>, std::optional<FT_WinFNT_HeaderRec>> FntHeaders;
    // Glyph positions reused by Draw between calls; Draw borrows the vector and gives it back when
    // it returns.
    std::vector<int> ScratchXs;
    std::vector<TTextRect> ScratchClip;
    // Keyed by Key(family name); a face listed under several family names appears in each list.
    std::unordered_map<std::string, std::vector<TCandidate>> Families;
    // Fonts are never removed, so the references that Get returns stay valid for the life of the
    // process.
    std::unordered_map<String, std::vector<std::unique_ptr<TTextFont>>> Fonts; // by upper-case face name

    static TFontEngine& Instance() {
        // Never destroyed: fonts handed out stay valid during static destruction.
        static TFontEngine* engine = new TFontEngine();
        return *engine;
    }

    TFontEngine() {
        // Failure here propagates out of the first Instance call; the function-local pointer stays
        // unset, so a later call tries again.
        if (FT_Init_FreeType(&Library)) throw EOutOfResources(u"Cannot initialise the font engine");
        Buffer = hb_buffer_create();
    }

    // Family names compare without case and blanks, as fontconfig does.
    static std::string Key(const char* family) {
        // Example: "Liberation Sans" and "liberationSans" both become "liberationsans"; only ASCII
        // A-Z is lowered.
        std::string k;
        for (const char* p = family; *p; ++p)
            if (*p != ' ') k.push_back(static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p));
        return k;
    }

    // Installed faces of a family.  The first call asks fontconfig for every installed face
    // at once and releases it again: later font requests never touch fontconfig.
    const std::vector<TCandidate>& Candidates(const std::string& family) {
        if (!Located) LocateAll();
        // Shared empty list returned for families that are not installed, so callers never get a
        // dangling reference.
        static const std::vector<TCandidate> none;
        auto it = Families.find(Key(family.c_str()));
        return it != Families.end() ? it->second : none;
    }

    void LocateAll() {
        // Set first, so a failed or empty scan is not repeated on every request; unknown families
        // then resolve to the empty list.
        Located = true;
        const std::string cacheFile = FaceCacheFile();
        // A cache that is valid fills Families and skips fontconfig entirely.
        if (!cacheFile.empty() && ReadFaceCache(cacheFile)) return;
        FcConfig* config = FcInitLoadConfigAndFonts();
        // Without a configuration Families stays empty, and the constructor later throws for lack
        // of a usable font.
        if (!config) return;
        // The wine faces live outside the system font path, and Debian rejects bitmap
        // faces by default; the raster families need both undone for this process.
        static const char* acceptFnt = "<?xml version=\"1.0\"?><fontconfig><selectfont><acceptfont><pattern>"
                                       "<patelt name=\"fontformat\"><string>Windows FNT</string></patelt>"
                                       "</pattern></acceptfont></selectfont></fontconfig>";
        // FcFalse keeps parse errors quiet; the result is not checked, so a rejected snippet only
        // leaves raster families unlisted.
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(acceptFnt), FcFalse);
        FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(WineFontDir));
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_OUTLINE, FC_WEIGHT, FC_SLANT,
                                           FC_WIDTH, FC_FONTFORMAT, nullptr);
        FcPattern* pat = FcPatternCreate();
        // An empty pattern matches every face; the object set limits each result to the properties
        // read below.
        FcFontSet* fs = FcFontList(config, pat, os);
        if (fs) {
            for (int i = 0; i < fs->nfont; ++i) {
                FcPattern* p = fs->fonts[i];
                FcChar8* file = nullptr;
                // A face without a file path cannot be opened later and is skipped.
                if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
                TCandidate c;
                c.File = reinterpret_cast<const char*>(file);
                // Each getter leaves the TCandidate default when the property is absent; return
                // codes are ignored on purpose.
                FcPatternGetInteger(p, FC_INDEX, 0, &c.Index);
                FcBool outline = FcFalse;
                FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
                c.Outline = outline;
                FcPatternGetInteger(p, FC_WEIGHT, 0, &c.Weight);
                FcPatternGetInteger(p, FC_SLANT, 0, &c.Slant);
                FcPatternGetInteger(p, FC_WIDTH, 0, &c.Width);
                FcChar8* format = nullptr;
                if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch)
                    c.Fnt = std::strcmp(reinterpret_cast<const char*>(format), "Windows FNT") == 0;
                FcChar8* family = nullptr;
                // Walks every family name of the face, so localized or alternate names find the
                // same file.
                for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &family) == FcResultMatch; ++k)
                    Families[Key(reinterpret_cast<const char*>(family))].push_back(c);
            }
            FcFontSetDestroy(fs);
        }
        FcPatternDestroy(pat);
        FcObjectSetDestroy(os);
        // Sorting before the cache is written keeps lists read from the cache in the same order as
        // freshly scanned ones.
        SortFamilies();
        // The configuration must still be alive here, because WriteFaceCache reads its
        // configuration files and font directories.
        if (!cacheFile.empty()) WriteFaceCache(cacheFile, config);
        FcConfigDestroy(config);
    }

    // Orders each family by file and then index. PickOutline and PickStrike keep the first of
    // equal choices, so their results do not depend on fontconfig's listing order.
    void SortFamilies() {
        for (auto& [family, list] : Families)
            std::sort(list.begin(), list.end(), [](const TCandidate& a, const TCandidate& b) {
                return a.File != b.File ? a.File < b.File : a.Index < b.Index;
            });
    }

    // Loading fontconfig's configuration costs milliseconds at every start-up, so the face
    // list is kept in the per-user cache directory.  It is used only while every file and
    // directory the list came from (configuration files and their directories, the places
    // fontconfig looks for user configuration, every font directory) still has the status
    // it had when the list was written; any difference, or an unreadable file, means
    // asking fontconfig again.
    static std::string FaceCacheFile() {
        // Only absolute values are used; a relative XDG_CACHE_HOME falls through to HOME.
        const char* xdg = std::getenv("XDG_CACHE_HOME");
        if (xdg && *xdg == '/') return std::string(xdg) + "/zrk/font-faces";
        const char* home = std::getenv("HOME");
        if (home && *home == '/') return std::string(home) + "/.cache/zrk/font-faces";
        // An empty name disables both reading and writing the cache.
        return {};
    }

    // Everything besides file status that the list depends on.
    static std::string FaceCacheHeader() {
        // The leading format line must change whenever the line layout changes, so that files in
        // the old layout stop matching.
        std::string h = "zrk font faces 1\nfontconfig " + std::to_string(FcGetVersion()) + "\n";
        for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                                 "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CACHE_HOME"}) {
            const char* v = std::getenv(name);
            // An unset variable is written without '=', so unset and set-to-empty produce
            // different headers.
            h += std::string("env ") + name + (v ? "=" + std::string(v) : std::string()) + "\n";
        }
        return h;
    }

    // A path's status: modification and change times, inode and size, or "-" when absent.
    static std::string Stamp(const std::string& path) {
        struct stat st;
        // A missing path stamps as "-", so a user font directory created later changes its stamp
        // and invalidates the cache.
        if (::stat(path.c_str(), &st) != 0) return "-";
        // Nanosecond times plus the change time and inode catch replacements that keep the same
        // modification time or size.
        return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
               std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec) + "/" +
               std::to_string(st.st_ino) + "/" + std::to_string(st.st_size);
    }

    // Tabs separate fields and newlines end lines in the cache format, so values containing either
    // cannot be stored.
    static bool Plain(const std::string& s) { return s.find_first_of("\t\n") == std::string::npos; }

    // Examples: "/usr/share/fonts/a.ttf" gives "/usr/share/fonts"; "/a" and "a" both give "/".
    static std::string Parent(const std::string& path) {
        auto slash = path.rfind('/');
        return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
    }

    bool ReadFaceCache(const std::string& cacheFile) {
        std::ifstream in(cacheFile, std::ios::binary);
        if (!in) return false;
        std::string expected = FaceCacheHeader(), header;
        // Exactly as many bytes as the expected header are read and compared, so any change in
        // version or environment rejects the file.
        header.resize(expected.size());
        if (!in.read(header.data(), static_cast<std::streamsize>(header.size())) || header != expected)
            return false;
        std::unordered_map<std::string, std::vector<TCandidate>> families;
        std::string line;
        bool complete = false;
        while (std::getline(in, line)) {
            if (line == "E") {
                complete = true;
                break;
            }
            std::vector<std::string> f;
            // A line without tabs still yields one field, so f[0] always exists.
            for (size_t start = 0;;) {
                size_t tab = line.find('\t', start);
                f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
                if (tab == std::string::npos) break;
                start = tab + 1;
            }
            // S lines hold a stamp and a path; the first path whose status differs rejects the
            // whole cache.
            if (f[0] == "S" && f.size() == 3) {
                if (Stamp(f[2]) != f[1]) return false;
            } else if (f[0] == "F" && f.size() == 9) {
                TCandidate c;
                char* end = nullptr;
                c.File = f[2];
                long v[6];
                for (int k = 0; k < 6; ++k) {
                    // An empty field or trailing characters after the digits reject the cache; the
                    // range of values is not checked.
                    v[k] = std::strtol(f[3 + k].c_str(), &end, 10);
                    if (f[3 + k].empty() || *end) return false;
                }
                c.Index = static_cast<int>(v[0]);
                c.Outline = v[1] != 0;
                c.Fnt = v[2] != 0;
                c.Weight = static_cast<int>(v[3]);
                c.Slant = static_cast<int>(v[4]);
                c.Width = static_cast<int>(v[5]);
                families[f[1]].push_back(std::move(c));
            } else {
                return false;
            }
        }
        // A file cut short before the E line is rejected even if every line so far was valid.
        if (!complete) return false;
        // Families is replaced only after the whole file has been read, so a rejected cache leaves
        // nothing half loaded.
        Families = std::move(families);
        return true;
    }

    void WriteFaceCache(const std::string& cacheFile, FcConfig* config) {
        std::vector<std::string> paths;
        auto addList = [&](FcStrList* list) {
            if (!list) return;
            while (FcChar8* p = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(p));
            FcStrListDone(list);
        };
        size_t firstConfig = paths.size();
        addList(FcConfigGetConfigFiles(config));
        // n is fixed before the loop, so only the configuration files get their parent directories
        // added, not the parents just pushed.
        for (size_t i = firstConfig, n = paths.size(); i < n; ++i) paths.push_back(Parent(paths[i]));
        addList(FcConfigGetConfigDirs(config));
        addList(FcConfigGetFontDirs(config));
        paths.emplace_back(WineFontDir);
        // Where user configuration and fonts would be found, present or not.
        std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
        const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
        const char* xdgData = std::getenv("XDG_DATA_HOME");
        // Falls back to the XDG default locations when the variables are unset or empty.
        std::string configHome = xdgConfig && *xdgConfig ? std::string(xdgConfig) : home + "/.config";
        std::string dataHome = xdgData && *xdgData ? std::string(xdgData) : home + "/.local/share";
        // These are stamped whether present or not, so creating user configuration or fonts later
        // invalidates the cache.
        for (const std::string& p :
             {configHome, configHome + "/fontconfig", configHome + "/fontconfig/fonts.conf",
              configHome + "/fontconfig/conf.d", home + "/.fonts.conf", home + "/.fonts.conf.d",
              home + "/.fonts", dataHome, dataHome + "/fonts", std::string("/etc/fonts"),
              std::string("/etc/fonts/fonts.conf"), std::string("/etc/fonts/conf.d")})
            paths.push_back(p);
        // Each face's directory is stamped too, since adding or removing a font file changes its
        // directory's times.
        for (const auto& [family, list] : Families)
            for (const TCandidate& c : list) paths.push_back(Parent(c.File));
        std::sort(paths.begin(), paths.end());
        // Sorting and de-duplicating stamps each path once.
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());

        std::string out = FaceCacheHeader();
        for (const std::string& p : paths) {
            // A path that cannot be stored, or an empty one, abandons writing altogether; the next
            // start simply asks fontconfig again.
            if (!Plain(p) || p.empty()) return;
            out += "S\t" + Stamp(p) + "\t" + p + "\n";
        }
        for (const auto& [family, list] : Families)
            for (const TCandidate& c : list) {
                if (!Plain(family) || !Plain(c.File)) return;
                out += "F\t" + family + "\t" + c.File + "\t" + std::to_string(c.Index) + "\t" +
                       std::to_string(c.Outline ? 1 : 0) + "\t" + std::to_string(c.Fnt ? 1 : 0) + "\t" +
                       std::to_string(c.Weight) + "\t" + std::to_string(c.Slant) + "\t" +
                       std::to_string(c.Width) + "\n";
            }
        // The E line marks a complete file for ReadFaceCache.
        out += "E\n";

        // Creates the cache root and then the cache directory with 0700; failures such as an
        // existing directory are ignored, and fopen decides.
        std::string dir = Parent(cacheFile);
        ::mkdir(Parent(dir).c_str(), 0700);
        ::mkdir(dir.c_str(), 0700);
        // A per-process temporary name keeps concurrent writers apart; rename then replaces the
        // cache in one step, so readers see either the old file or the new one.
        std::string tmp = cacheFile + ".tmp" + std::to_string(::getpid());
        FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) return;
        bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        ok = (std::fclose(f) == 0) && ok;
        // A failed write, close or rename leaves no temporary file behind.
        if (!ok || std::rename(tmp.c_str(), cacheFile.c_str()) != 0) std::remove(tmp.c_str());
    }
};

namespace {

// Source points into the engine's Families lists, which are filled once and never changed
// afterwards.
struct TStrike {
    const TCandidate* Source;
    FT_WinFNT_HeaderRec Header;
};

// The raster strike for a request: the ANSI (or requested charset) 96-dpi faces, the
// largest whose em (negative height) or cell (positive height) does not exceed the
// request, else the smallest.  Returns false when the family has no usable strike or the
// request is well beyond the largest one.
bool PickStrike(TFontEngine& engine, const std::vector<TCandidate>& cands, int height, int charset,
                TStrike& out) {
    std::vector<TStrike> strikes;
    for (const TCandidate& c : cands) {
        // Only Windows FNT faces have strikes; outline faces of the same family are ignored here.
        if (!c.Fnt) continue;
        // Headers are read once per face file.
        auto key = std::make_pair(c.File, c.Index);
        auto it = engine.FntHeaders.find(key);
        if (it == engine.FntHeaders.end()) {
            std::optional<FT_WinFNT_HeaderRec> header;
            FT_Face face = nullptr;
            if (!FT_New_Face(engine.Library, c.File.c_str(), c.Index, &face)) {
                FT_WinFNT_HeaderRec h;
                if (!FT_Get_WinFNT_Header(face, &h)) header = h;
                FT_Done_Face(face);
            }
            it = engine.FntHeaders.emplace(key, header).first;
        }
        const std::optional<FT_WinFNT_HeaderRec>& h = it->second;
        // Only 96-dpi strikes qualify; files with other resolutions are kept out of the choice.
        if (h && h->vertical_resolution == 96 && h->horizontal_resolution == 96) strikes.push_back({&c, *h});
    }
    // Charset preference is the requested one, then ANSI, then whatever the first strike in file
    // order carries.
    int want = (charset == DEFAULT_CHARSET) ? ANSI_CHARSET : charset;
    auto has = [&](int cs) {
        return std::any_of(strikes.begin(), strikes.end(),
                           [&](const TStrike& s) { return s.Header.charset == cs; });
    };
    if (!has(want)) want = ANSI_CHARSET;
    if (!has(want)) {
        if (strikes.empty()) return false;
        want = strikes.front().Header.charset;
    }
    // From here on only strikes of the chosen charset remain, so the size choice never mixes code
    // pages.
    std::erase_if(strikes, [&](const TStrike& s) { return s.Header.charset != want; });
    // A stable sort keeps file order among strikes of equal pixel height.
    std::stable_sort(strikes.begin(), strikes.end(), [](const TStrike& a, const TStrike& b) {
        return a.Header.pixel_height < b.Header.pixel_height;
    });
    // Em height is the cell height minus internal leading, which is what a negative request
    // measures.
    auto em = [](const TStrike& s) { return s.Header.pixel_height - s.Header.internal_leading; };
    const TStrike* best = nullptr;
    // Strikes ascend in size, so the last one within the request wins. Example: ems 8, 10 and 13
    // with a request of -11 pick the 10.
    for (const TStrike& s : strikes) {
        int size = height < 0 ? em(s) : s.Header.pixel_height;
        int req = height < 0 ? -height : height;
        if (size <= req) best = &s;
    }
    // A request smaller than every strike takes the smallest one.
    if (!best) best = &strikes.front();
    const TStrike& largest = strikes.back();
    int req = height < 0 ? -height : height;
    int largestSize = height < 0 ? em(largest) : largest.Header.pixel_height;
    // Example: with a largest em of 13, a request of -16 still uses it (64 <= 65), but -17
    // declines (68 > 65) and lets an outline face serve.
    if (best == &largest && req * 4 > largestSize * 5) return false; // leave big sizes to an outline face
    out = *best;
    return true;
}

// Returns the outline face with the lowest score, or nullptr when the family has none. Example for
// a regular roman request: a bold roman face scores (200 - 80) * 10 = 1200, while a regular italic
// face scores 500 and wins. Any non-normal width outweighs both.
const TCandidate* PickOutline(const std::vector<TCandidate>& cands, bool bold, bool italic) {
    const int wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const TCandidate* best = nullptr;
    long bestScore = LONG_MAX;
    for (const TCandidate& c : cands) {
        if (!c.Outline) continue;
        long score = std::abs(c.Weight - wantWeight) * 10L;
        if ((c.Slant != FC_SLANT_ROMAN) != italic) score += 500;
        if (c.Width != FC_WIDTH_NORMAL) score += 100000;
        // The strict comparison keeps the earliest of equally scored faces in the sorted list.
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    return best;
}

// Converts any FreeType bitmap into one byte per pixel, rows packed without padding. Mono and gray
// bitmaps are read directly; other pixel modes are converted first.
void ToCoverage(const FT_Bitmap& bm, TGlyphBitmap& g, FT_Library lib) {
    g.Width = static_cast<int>(bm.width);
    g.Height = static_cast<int>(bm.rows);
    g.Coverage.assign(static_cast<size_t>(g.Width) * g.Height, 0);
    // Coverage is already zero-filled at the glyph's size, so empty glyphs and failed conversions
    // leave a blank mask.
    if (!g.Width || !g.Height) return;
    const FT_Bitmap* src = &bm;
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) {
        if (FT_Bitmap_Convert(lib, &bm, &converted, 1)) return;
        src = &converted;
    }
    const int pitch = src->pitch;
    for (int y = 0; y < g.Height; ++y) {
        // A negative pitch means the rows are stored bottom-up, so row y is counted from the end.
        const unsigned char* row =
            src->buffer + (pitch >= 0 ? static_cast<std::ptrdiff_t>(y) * pitch
                                      : static_cast<std::ptrdiff_t>(g.Height - 1 - y) * -pitch);
        Byte* dst = &g.Coverage[static_cast<size_t>(y) * g.Width];
        for (int x = 0; x < g.Width; ++x) {
            unsigned v;
            if (src->pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (src == &converted)
                v = src->num_grays > 1 ? row[x] * 255u / (src->num_grays - 1) : (row[x] ? 255 : 0);
            else
                v = row[x];
            dst[x] = static_cast<Byte>(std::min(v, 255u));
        }
    }
    // Releases only what FT_Bitmap_Convert allocated; the slot's own bitmap stays owned by
    // FreeType.
    FT_Bitmap_Done(lib, &converted);
}

// Overstrike by one pixel to the right: the raster way of making bold.
void Overstrike(TGlyphBitmap& g) {
    if (!g.Width || !g.Height) return;
    std::vector<Byte> out(static_cast<size_t>(g.Width + 1) * g.Height, 0);
    for (int y = 0; y < g.Height; ++y)
        for (int x = 0; x <= g.Width; ++x) {
            Byte a = x < g.Width ? g.Coverage[static_cast<size_t>(y) * g.Width + x] : 0;
            Byte b = x > 0 ? g.Coverage[static_cast<size_t>(y) * g.Width + x - 1] : 0;
            out[static_cast<size_t>(y) * (g.Width + 1) + x] = std::max(a, b);
        }
    g.Width += 1;
    g.Coverage.swap(out);
}

// Slants a bitmap: rows are shifted right by a quarter of their height above the baseline.
void Shear(TGlyphBitmap& g) {
    if (!g.Width || !g.Height) return;
    // Rows at or below the baseline shift 0; the shift grows by one pixel every four rows upward.
    auto shift = [&](int y) { return std::max(0, -(g.Top + y) - 1) / 4; };
    int maxShift = 0, minShift = INT_MAX;
    for (int y = 0; y < g.Height; ++y) {
        maxShift = std::max(maxShift, shift(y));
        minShift = std::min(minShift, shift(y));
    }
    int w = g.Width + maxShift - minShift;
    std::vector<Byte> out(static_cast<size_t>(w) * g.Height, 0);
    for (int y = 0; y < g.Height; ++y) {
        int s = shift(y) - minShift;
        std::memcpy(&out[static_cast<size_t>(y) * w + s], &g.Coverage[static_cast<size_t>(y) * g.Width],
                    g.Width);
    }
    // When even the lowest row is shifted, that common shift moves into Left instead of widening
    // the mask. Example: rows 10 to 6 above the baseline shift 2, 2, 1, 1, 1, so the mask widens
    // by 1 and Left grows by 1.
    g.Left += minShift;
    g.Width = w;
    g.Coverage.swap(out);
}

// FT_Matrix is 16.16 fixed point; only the xy term differs from identity, so x moves with y and an
// outline leans right above the baseline.
const FT_Matrix ItalicShear = {0x10000, 0x0366A, 0, 0x10000};

// Direction of the baseline (dx, dy) and of "down" across it (nx, ny), in device space,
// for an escapement in tenths of a degree.  Multiples of 90 degrees are exact.
void Orientation(int escapement, double& dx, double& dy, double& nx, double& ny) {
    // Brings any escapement into 0..3599, so -900 is treated as 2700.
    int e = ((escapement % 3600) + 3600) % 3600;
    double c, s;
    switch (e) {
    case 0:
        c = 1, s = 0;
        break;
    case 900:
        c = 0, s = 1;
        break;
    case 1800:
        c = -1, s = 0;
        break;
    case 2700:
        c = 0, s = -1;
        break;
    default: {
        // Tenths of a degree to radians: 1800 tenths is pi.
        double a = e * std::numbers::pi / 1800.0;
        c = std::cos(a);
        s = std::sin(a);
    }
    }
    // Device y points down, so a counter-clockwise turn gives dy = -sin. Example: 900 gives a
    // baseline direction (0, -1), straight up, and a down direction (1, 0), to the right.
    dx = c;
    dy = -s;
    nx = s;
    ny = c;
}

const TGlyphBitmap& LoadGlyph(TFontEngine& engine, TFontFaceData& fd, unsigned gid);

} // namespace

// ---------------------------------------------------------------------------------------
// Construction

TTextFont::~TTextFont() = default;

// Fonts are bucketed by upper-cased face name and matched on every other description field, so
// equal descriptions share one TTextFont and its caches.
const TTextFont& TTextFont::Get(const TFontDesc& desc) {
    TFontEngine& engine = TFontEngine::Instance();
    std::lock_guard lock(engine.Lock);
    auto& bucket = engine.Fonts[AnsiUpperCase(desc.FaceName)];
    for (const auto& f : bucket) {
        const TFontDesc& d = f->FDesc;
        if (d.Height == desc.Height && d.Escapement == desc.Escapement && d.Weight == desc.Weight &&
            d.Italic == desc.Italic && d.Underline == desc.Underline && d.StrikeOut == desc.StrikeOut &&
            d.Charset == desc.Charset && d.Quality == desc.Quality)
            return *f;
    }
    // Construction runs under the engine lock, which the constructor relies on for the face lists
    // and glyph caches it uses.
    bucket.push_back(std::unique_ptr<TTextFont>(new TTextFont(desc)));
    return *bucket.back();
}

TTextFont::TTextFont(const TFontDesc& desc) : FDesc(desc), FFace(std::make_unique<TFontFaceData>()) {
    TFontEngine& engine = TFontEngine::Instance();
    // Face names not in the table use the default mapping but are first tried as an installed
    // family of their own.
    const TFaceMapping* known = FindFaceMapping(desc.FaceName);
    const TFaceMapping& map = known ? *known : DefaultFaceMapping();
    // A name outside the table may still be an installed family.
    const std::string direct = known ? std::string() : StringToUtf8(desc.FaceName);
    // Example: a height of 5000 is clamped to 1024, and -5000 to -1024.
    int height = desc.Height == 0 ? DefaultHeight : std::clamp(desc.Height, -MaxPixelHeight, MaxPixelHeight);
    // Weights of 600 and above count as bold, both for face choice and for synthesis.
    const bool bold = desc.Weight >= 600;
    TFontFaceData& fd = *FFace;

    // Raster family first; it can decline (not installed, or a size far beyond its strikes).
    TStrike strike{};
    // Strikes are tried only for raster mappings; PickStrike declining sends the request to the
    // outline families below.
    bool raster =
        map.Raster && PickStrike(engine, engine.Candidates(map.Family), height, desc.Charset, strike);
    const TCandidate* outline = nullptr;
    if (!raster) {
        // Tried in this order: the requested name as a family, then the mapping's outline family
        // (for a raster mapping its fallback stands in), then the fallback, then DejaVu Sans. The
        // first family with an outline face wins.
        for (const char* fam : {direct.empty() ? nullptr : direct.c_str(),
                                map.Raster ? map.Fallback : map.Family, map.Fallback, "DejaVu Sans"}) {
            if (!fam) continue;
            outline = PickOutline(engine.Candidates(fam), bold, desc.Italic);
            if (outline) {
                FFamily = Utf8ToString(fam);
                break;
            }
        }
        // Reached only when none of the families has an outline face installed.
        if (!outline) throw EOutOfResources(u"No usable font is installed");
    }
    const TCandidate& src = raster ? *strike.Source : *outline;
    if (FT_New_Face(engine.Library, src.File.c_str(), src.Index, &fd.Face))
        throw EOutOfResources(u"Cannot open font file " + Utf8ToString(src.File));
    FFile = src.File;
    fd.File = src.File;
    FRaster = raster;
    fd.Fnt = raster;
    fd.Outline = !raster;
    FT_Face face = fd.Face;
    TTextMetric& m = FMetric;
    // Names outside the table report what the face itself says about its pitch.
    const bool fixed = known ? map.FixedPitch : FT_IS_FIXED_WIDTH(face) != 0;
    const Byte genre = known ? map.Genre : fixed ? FF_MODERN : map.Genre;
    // Follows the GDI convention in which TMPF_FIXED_PITCH is set for variable-pitch fonts and
    // clear for fixed-pitch ones.
    m.PitchAndFamily = static_cast<Byte>(genre | (fixed ? 0 : TMPF_FIXED_PITCH) |
                                         (map.TrueType ? TMPF_VECTOR | TMPF_TRUETYPE : 0));

    if (raster) {
        FFamily = Utf8ToString(map.Family);
        const FT_WinFNT_HeaderRec& h = strike.Header;
        // The chosen candidate is a single strike, so size index 0 is the strike whose header was
        // read.
        FT_Select_Size(face, 0);
        if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
        int cp = CodePageOfCharset(h.charset);
        // Maps each Unicode character back to the byte that draws it. Bytes the code page cannot
        // decode, or that decode to more than one unit, are skipped.
        for (int b = 0x20; b < 0x100; ++b) {
            char byte = static_cast<char>(b);
            String u;
            try {
                u = AnsiToString(std::string_view(&byte, 1), cp);
            } catch (const Exception&) {
                continue;
            }
            // When two bytes decode to the same character, the lower byte keeps the mapping.
            if (u.size() == 1 && !fd.FntMap.count(u[0])) fd.FntMap[u[0]] = static_cast<Byte>(b);
        }
        // default_char counts from first_char, so the header's offset is added before looking up
        // the glyph.
        fd.FntDefaultGid = FT_Get_Char_Index(face, h.first_char + h.default_char);
        // Strikes already bold or italic are not synthesized a second time.
        fd.SynthBold = bold && h.weight < 600;
        fd.SynthItalic = desc.Italic && !h.italic;
        fd.LoadFlags = FT_LOAD_DEFAULT;
        fd.RenderMode = FT_RENDER_MODE_MONO;
        // A raster font's pixel size is its em; fallback faces are sized to match it.
        FPixelSize = h.pixel_height - h.internal_leading;
        m.Height = h.pixel_height;
        m.Ascent = h.ascent;
        m.Descent = h.pixel_height - h.ascent;
        m.InternalLeading = h.internal_leading;
        m.ExternalLeading = h.external_leading;
        m.AveCharWidth = h.avg_width + (fd.SynthBold ? 1 : 0);
        m.MaxCharWidth = h.max_width + (fd.SynthBold ? 1 : 0);
        m.Weight = fd.SynthBold ? FW_BOLD : h.weight;
        // Keeps the header's family bits and its lowest bit and drops bits 1 to 3; TMPF_TRUETYPE
        // is then set only when the mapping asks for it.
        m.PitchAndFamily =
            static_cast<Byte>((h.pitch_and_family & 0xF1) | (map.TrueType ? TMPF_TRUETYPE : 0));
        m.CharSet = h.charset;
        // Turns a byte of the face's code page into the reported character; bytes that do not
        // decode report their own value.
        auto uni = [&](int b) -> WideChar {
            char byte = static_cast<char>(b);
            try {
                String u = AnsiToString(std::string_view(&byte, 1), cp);
                return u.size() == 1 ? u[0] : WideChar(b);
            } catch (const Exception&) {
                return WideChar(b);
            }
        };
        m.FirstChar = uni(h.first_char);
        m.LastChar = uni(h.last_char);
        m.DefaultChar = uni(h.first_char + h.default_char);
        m.BreakChar = uni(h.first_char + h.break_char);
        FDecoration.UnderlineOffset = 1;
        // Example: a 16-pixel cell gets a 1-pixel underline; a 32-pixel cell gets 2.
        FDecoration.UnderlineSize = std::max(1, m.Height / 16);
        FDecoration.StrikeOutSize = FDecoration.UnderlineSize;
        // Negative values lie above the baseline. Example: ascent 13 with internal leading 3 gives
        // -((10 * 2 / 5) + 1) = -5.
        FDecoration.StrikeOutOffset = -((m.Ascent - m.InternalLeading) * 2 / 5 + 1);
    } else {
        // A file HarfBuzz cannot read leaves Hb null, and Shape then maps characters one by one
        // without shaping.
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(src.File.c_str());
        if (blob) {
            hb_face_t* hf = hb_face_create(blob, src.Index);
            fd.Hb = hb_font_create(hf);
            hb_face_destroy(hf);
            hb_blob_destroy(blob);
        }
        // Synthesis is added only when the chosen face is lighter than demibold or upright.
        fd.SynthBold = bold && src.Weight < FC_WEIGHT_DEMIBOLD;
        fd.SynthItalic = desc.Italic && src.Slant == FC_SLANT_ROMAN;
        const bool mono = desc.Quality == NONANTIALIASED_QUALITY;
        const bool smooth = desc.Quality == ANTIALIASED_QUALITY || desc.Quality == CLEARTYPE_QUALITY;
        // Antialiased and ClearType requests skip embedded bitmaps so every size is drawn smoothly
        // from the outline.
        fd.LoadFlags = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT | (smooth ? FT_LOAD_NO_BITMAP : 0);
        fd.RenderMode = mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
        // Only mappings reporting TrueType honour escapement; the rest draw horizontally.
        FEscapement = map.TrueType ? desc.Escapement : 0;

        // Guards the divisions below against a face that reports no units per em.
        const long upem = face->units_per_EM ? face->units_per_EM : 2048;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        const TT_Postscript* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
        long winA = face->ascender, winD = -face->descender;
        // FreeType reports version 0xFFFF when a face has no OS/2 table; then, or when both win
        // values are zero, the face's own ascender and descender are used.
        if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
            winA = os2->usWinAscent;
            winD = os2->usWinDescent;
        }
        // A degenerate extent puts the whole em above the baseline, so the divisions below never
        // see a zero denominator.
        if (winA + winD <= 0) winA = upem, winD = 0;
        // Scale = num / den pixels per font unit.
        long num, den;
        // Negative height scales the em. Example: upem 1000, winA 900, winD 200, height -10 gives
        // ascent 9, descent 2, cell 11 and internal leading 1.
        if (height < 0) {
            FPixelSize = -height;
            num = -height;
            den = upem;
            m.Ascent = RoundDiv(winA * num, den);
            m.Descent = RoundDiv(winD * num, den);
        } else {
            // Positive height scales the whole cell. Example: height 22 with the same face gives a
            // pixel size of RoundDiv(22000, 1100) = 20, ascent 18 and descent 4.
            FPixelSize = std::max(1, RoundDiv(static_cast<long long>(height) * upem, winA + winD));
            num = height;
            den = winA + winD;
            m.Ascent = RoundDiv(winA * num, den);
            m.Descent = height - m.Ascent;
        }
        FT_Set_Pixel_Sizes(face, 0, FPixelSize);
        m.Height = m.Ascent + m.Descent;
        // Cell pixels beyond the em; never negative even when the win extent is smaller than the
        // em.
        m.InternalLeading = std::max(0, m.Height - FPixelSize);
        if (hhea) {
            // The hhea line gap, minus whatever the win extent already adds over the hhea extent,
            // becomes external leading, never below zero.
            long gap = hhea->Line_Gap - ((winA + winD) - (hhea->Ascender - hhea->Descender));
            m.ExternalLeading = std::max(0, RoundDiv(gap * num, den));
        }
        m.MaxCharWidth =
            RoundDiv(static_cast<long long>(face->max_advance_width) * num, den) + (fd.SynthBold ? 1 : 0);
        // Synthesized bold reports FW_BOLD; otherwise the face's own weight class is used, or the
        // requested boldness when the face gives none.
        m.Weight = fd.SynthBold
                       ? FW_BOLD
                       : (os2 && os2->usWeightClass ? os2->usWeightClass : (bold ? FW_BOLD : FW_NORMAL));
        m.CharSet = desc.Charset == DEFAULT_CHARSET ? ANSI_CHARSET : desc.Charset;
        if (os2 && os2->version != 0xFFFF) {
            m.FirstChar = static_cast<WideChar>(os2->usFirstCharIndex);
            m.LastChar = static_cast<WideChar>(os2->usLastCharIndex);
            if (os2->version >= 2) {
                m.DefaultChar = static_cast<WideChar>(os2->usDefaultChar);
                // A break character of 0 is reported as a space.
                m.BreakChar = static_cast<WideChar>(os2->usBreakChar ? os2->usBreakChar : 0x20);
            }
        }
        FDecoration.UnderlineOffset = 1;
        FDecoration.UnderlineSize = 1;
        if (post) {
            // The post table measures underline position upward, usually negative, so negating it
            // gives a downward offset. Example: -100 units at 10 px per 1000 units gives 1 pixel.
            FDecoration.UnderlineOffset =
                std::max(1, RoundDiv(-static_cast<long>(post->underlinePosition) * num, den));
            FDecoration.UnderlineSize =
                std::max(1, RoundDiv(static_cast<long>(post->underlineThickness) * num, den));
        }
        FDecoration.StrikeOutSize = FDecoration.UnderlineSize;
        // Without OS/2 strikeout data, the strikeout sits a third of the ascent above the
        // baseline.
        FDecoration.StrikeOutOffset = -std::max(1, RoundDiv(winA * num, den) / 3);
        if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
            FDecoration.StrikeOutSize =
                std::max(1, RoundDiv(static_cast<long>(os2->yStrikeoutSize) * num, den));
            FDecoration.StrikeOutOffset =
                -std::max(1, RoundDiv(static_cast<long>(os2->yStrikeoutPosition) * num, den));
        }
    }
    // Keeps the underline within the descent. Example: descent 3 and size 1 limit the offset to 2.
    FDecoration.UnderlineOffset =
        std::min(FDecoration.UnderlineOffset, std::max(0, m.Descent - FDecoration.UnderlineSize));
    // At least one slot, so glyph 0 always has an entry even for a face that reports no glyphs.
    fd.Glyphs.SetCount(face->num_glyphs > 0 ? static_cast<size_t>(face->num_glyphs) : 1);
    fd.PixelSize = FPixelSize;
    if (fd.Hb) hb_font_set_scale(fd.Hb, FPixelSize * 64, FPixelSize * 64); // offsets in 26.6 pixels
    fd.WantBold = bold;
    fd.WantItalic = desc.Italic;
    fd.Mono = raster || desc.Quality == NONANTIALIASED_QUALITY;
    m.Italic = desc.Italic;
    m.Underlined = desc.Underline;
    m.StruckOut = desc.StrikeOut;

    // Average width from the real pixel advances of a-z and space, weighted as OS/2 v1
    // defined it; faces without those letters fall back to the table value.
    if (!raster) {
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        long sum = 0;
        bool all = true;
        // The 27 weights total 1000; if every advance were 6 pixels, the sum would be 6000 and the
        // average 6. These loads also warm the glyph cache.
        for (int i = 0; i < 27 && all; ++i) {
            FT_UInt gid = FT_Get_Char_Index(face, i < 26 ? 'a' + i : ' ');
            if (!gid)
                all = false;
            else
                sum += static_cast<long>(AvgWeights[i]) * LoadGlyph(engine, fd, gid).Advance;
        }
        // Stops at the first letter the face lacks, then uses the scaled OS/2 average, or failing
        // that half the maximum width.
        if (all)
            m.AveCharWidth = RoundDiv(sum, 1000);
        else if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
            m.AveCharWidth =
                RoundDiv(static_cast<long long>(os2->xAvgCharWidth) * FPixelSize, face->units_per_EM);
        else
            m.AveCharWidth = std::max(1, m.MaxCharWidth / 2);
    }
}

// ---------------------------------------------------------------------------------------
// Glyphs and shaping

namespace {

// Applies the synthetic styles to an outline loaded into the slot.
void Synthesize(const TFontFaceData& fd, FT_GlyphSlot slot) {
    // Bitmap glyphs are emboldened and slanted after rendering instead, by Overstrike and Shear.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    if (fd.SynthItalic) FT_Outline_Transform(&slot->outline, &ItalicShear);
    // 64 is one pixel in 26.6 units, applied horizontally only, matching the extra advance pixel.
    if (fd.SynthBold) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
}

// References whose high byte is 0, or beyond the fallbacks made so far, resolve to the primary
// face.
TFontFaceData& FaceOf(TFontFaceData& fd, unsigned gid) {
    unsigned k = gid >> FaceShift;
    return k && k <= fd.Fallbacks.size() ? *fd.Fallbacks[k - 1] : fd;
}

// Returns the cached rendering of a glyph reference, loading it on first use. The reference stays
// valid because glyph pages never move.
const TGlyphBitmap& LoadGlyph(TFontEngine& engine, TFontFaceData& primary, unsigned ref) {
    static TGlyphBitmap empty;
    TFontFaceData& fd = FaceOf(primary, ref);
    const unsigned gid = ref & GlyphIdMask;
    TGlyphBitmap* entry = fd.Glyphs.Find(gid);
    // Ids past the face's glyph count get a shared empty bitmap with zero advance.
    if (!entry) return empty;
    TGlyphBitmap& g = *entry;
    if (g.Ready) return g;
    g.Ready = true;
    FT_Face face = fd.Face;
    if (FT_Load_Glyph(face, gid, fd.LoadFlags)) return g;
    FT_GlyphSlot slot = face->glyph;
    // Advance rounds from 26.6 to whole pixels. Example: 416 units (6.5 px) gives (416 + 32) >> 6
    // = 7.
    g.Advance = static_cast<int>((slot->advance.x + 32) >> 6) + (fd.SynthBold ? 1 : 0);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        Synthesize(fd, slot);
        if (FT_Render_Glyph(slot, fd.RenderMode)) return g;
        g.Left = slot->bitmap_left;
        // Top is stored as negative above the baseline, the opposite sign of FreeType's
        // bitmap_top.
        g.Top = -slot->bitmap_top;
        ToCoverage(slot->bitmap, g, engine.Library);
    } else {
        g.Left = slot->bitmap_left;
        g.Top = -slot->bitmap_top;
        ToCoverage(slot->bitmap, g, engine.Library);
        if (fd.SynthBold) Overstrike(g);
        if (fd.SynthItalic) Shear(g);
    }
    return g;
}

// Places glyphs at whole-pixel pen positions and derives per-unit edges and code-point counts.
// Example: "ab" with advances 5 and 6 gives UnitEdge 5, 11 and UnitCp 1, 2. A surrogate pair drawn
// as one 9-pixel glyph followed by 'a' at 5 gives UnitEdge 0, 9, 14 and UnitCp 0, 1, 2.
void FinishRun(TFontEngine& engine, TFontFaceData& fd, StringView text, TShapedRun& run) {
    const int n = static_cast<int>(text.size());
    run.UnitEdge.assign(n, 0);
    run.UnitCp.assign(n, 0);
    // Cluster starts and the advance of each cluster.
    std::vector<int> clusterAdvance(n + 1, 0);
    std::vector<char> isStart(n + 1, 0);
    int pen = 0;
    for (TShapedGlyph& g : run.Glyphs) {
        int adv = g.Mark ? 0 : LoadGlyph(engine, fd, g.Gid).Advance;
        g.X = pen;
        pen += adv;
        // Out-of-range clusters are pulled into the text, so the indexing below stays in bounds.
        g.Cluster = std::clamp(g.Cluster, 0, std::max(0, n - 1));
        clusterAdvance[g.Cluster] += adv;
        isStart[g.Cluster] = 1;
    }
    run.Width = pen;
    // Unit 0 always starts a cluster, even when no glyph claims it, so every unit belongs to a
    // cluster.
    if (n > 0) isStart[0] = 1;
    int cp = 0, edge = 0, leftEdge = 0, clusterEnd = 0;
    std::vector<int> cpBeforeUnit(n + 1, 0);
    for (int u = 0; u < n; ++u) {
        cpBeforeUnit[u] = cp;
        if (isStart[u]) {
            int e = u + 1;
            while (e < n && !isStart[e]) ++e;
            clusterEnd = e;
            leftEdge = edge;
            edge += clusterAdvance[u];
        }
        // A high surrogate followed by a low one completes its code point only at the low unit.
        bool endsCp = !(IsHigh(text[u]) && u + 1 < n && IsLow(text[u + 1]));
        if (endsCp) ++cp;
        run.UnitCp[u] = cp;
        // The cluster's advance shows on its last unit; earlier units repeat the left edge.
        run.UnitEdge[u] = (u + 1 == clusterEnd) ? edge : leftEdge;
    }
    run.CpCount = cp;
    // Character extra is added once for each code point before the glyph's cluster.
    for (TShapedGlyph& g : run.Glyphs) g.CpBefore = cpBeforeUnit[g.Cluster];
}

// Opens the fallback families once, styled and sized like the primary face. Families that are
// missing, or that resolve to the primary's own file, are skipped.
void MakeFallbacks(TFontEngine& engine, TFontFaceData& fd) {
    fd.FallbacksMade = true;
    for (const char* family : FallbackFamilies()) {
        const TCandidate* c = PickOutline(engine.Candidates(family), fd.WantBold, fd.WantItalic);
        if (!c) continue;
        auto fb = std::make_unique<TFontFaceData>();
        if (c->File == fd.File || FT_New_Face(engine.Library, c->File.c_str(), c->Index, &fb->Face)) continue;
        // Fallbacks are sized by pixel size only; their baseline is the primary's, since glyphs
        // are placed on the same pen line.
        FT_Set_Pixel_Sizes(fb->Face, 0, std::max(1, fd.PixelSize));
        fb->Outline = true;
        fb->SynthBold = fd.WantBold && c->Weight < FC_WEIGHT_DEMIBOLD;
        fb->SynthItalic = fd.WantItalic && c->Slant == FC_SLANT_ROMAN;
        // A raster face's stand-ins stay crisp like it.
        fb->LoadFlags = fd.Mono ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT;
        fb->RenderMode = fd.Mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
        fb->Glyphs.SetCount(fb->Face->num_glyphs > 0 ? static_cast<size_t>(fb->Face->num_glyphs) : 1);
        fb->PixelSize = fd.PixelSize;
        fd.Fallbacks.push_back(std::move(fb));
        // At most 255 fallbacks, since the high byte of a reference holds k + 1.
        if (fd.Fallbacks.size() >= 255) break;
    }
}

// Replaces missing glyphs (id 0) by the first fallback face that has the character.
void SubstituteMissing(TFontEngine& engine, TFontFaceData& fd, StringView text, TShapedRun& run) {
    const int n = static_cast<int>(text.size());
    for (TShapedGlyph& g : run.Glyphs) {
        // Only missing glyphs, or a raster face's default glyph, are considered, and only when the
        // cluster lies inside the text.
        if ((g.Gid != 0 && !(fd.Fnt && g.Gid == fd.FntDefaultGid)) || g.Cluster < 0 || g.Cluster >= n)
            continue;
        char32_t c = text[g.Cluster];
        // A surrogate pair is joined so the fallback lookup uses the full code point.
        if (IsHigh(static_cast<char16_t>(c)) && g.Cluster + 1 < n && IsLow(text[g.Cluster + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[g.Cluster + 1] - 0xDC00);
        // A raster face's default glyph stands for itself when the character really maps to a byte
        // of its code page.
        if (c < 0x20 || (fd.Fnt && fd.FntMap.count(c))) continue; // controls keep their box
        if (!fd.FallbacksMade) MakeFallbacks(engine, fd);
        for (size_t k = 0; k < fd.Fallbacks.size(); ++k) {
            FT_UInt gid = FT_Get_Char_Index(fd.Fallbacks[k]->Face, c);
            if (gid) {
                // The first fallback that has the character wins; if none has it, the glyph keeps
                // id 0 and the box is drawn.
                g.Gid = gid | static_cast<unsigned>((k + 1) << FaceShift);
                break;
            }
        }
    }
}

// Returns the cached run for text, or shapes and finishes a new one. Callers must hold the engine
// lock for as long as they use the reference.
const TShapedRun& Shape(TFontEngine& engine, TFontFaceData& fd, StringView text) {
    auto it = fd.Runs.find(text);
    if (it != fd.Runs.end()) return it->second;
    // The whole cache is dropped at the limit; references returned earlier must not be kept across
    // calls.
    if (fd.Runs.size() >= MaxCachedRuns) fd.Runs.clear();
    TShapedRun run;
    const int n = static_cast<int>(text.size());
    // Raster faces, and outline faces HarfBuzz could not open, get one glyph per code point with
    // no shaping.
    if (fd.Fnt || !fd.Hb) {
        for (int u = 0; u < n;) {
            int start = u;
            char32_t c = text[u++];
            if (IsHigh(static_cast<char16_t>(c)) && u < n && IsLow(text[u]))
                c = 0x10000 + ((c - 0xD800) << 10) + (text[u++] - 0xDC00);
            FT_UInt gid = 0;
            if (fd.Fnt) {
                auto m = fd.FntMap.find(c);
                if (m != fd.FntMap.end()) gid = FT_Get_Char_Index(fd.Face, m->second);
                // Characters outside the face's code page, or bytes with no glyph, fall back to
                // the default glyph.
                if (!gid) gid = fd.FntDefaultGid;
            } else {
                gid = FT_Get_Char_Index(fd.Face, c);
            }
            TShapedGlyph g;
            g.Gid = gid;
            g.Cluster = start;
            run.Glyphs.push_back(g);
        }
    } else if (n > 0) {
        hb_buffer_t* buf = engine.Buffer;
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t*>(text.data()), n, 0, n);
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        // Monotone character clusters keep cluster values non-decreasing and per character, which
        // FinishRun's edge calculation relies on.
        hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        hb_buffer_guess_segment_properties(buf);
        // Whole-pixel advances of single glyphs: no kerning, no ligatures.
        static const hb_feature_t features[] = {
            {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        };
        // HarfBuzz supplies glyph choice, clusters and mark offsets only; advances come from
        // LoadGlyph in FinishRun.
        hb_shape(fd.Hb, buf, features, 3);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        run.Glyphs.reserve(count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        for (unsigned i = 0; i < count; ++i) {
            TShapedGlyph g;
            g.Gid = info[i].codepoint;
            g.Cluster = static_cast<int>(info[i].cluster);
            // A zero-advance glyph after the first counts as an attached mark; a zero-advance
            // first glyph is laid out like any other.
            if (pos[i].x_advance == 0 && i > 0) {
                g.Mark = true;
                g.OffX = static_cast<int>(std::lround(pos[i].x_offset / 64.0));
                // HarfBuzz offsets are 26.6 pixels with y up; they are rounded to whole pixels and
                // y is flipped to point down.
                g.OffY = -static_cast<int>(std::lround(pos[i].y_offset / 64.0));
            }
            run.Glyphs.push_back(g);
        }
    }
    // Substitution comes before FinishRun, so the advances are measured from the faces that will
    // actually draw.
    SubstituteMissing(engine, fd, text, run);
    FinishRun(engine, fd, text, run);
    // Long texts go to the single scratch slot, which the next long shaping call overwrites.
    if (text.size() > MaxCachedRunLength) {
        engine.Scratch = std::move(run);
        return engine.Scratch;
    }
    return fd.Runs.emplace(String(text), std::move(run)).first->second;
}

// Pen position of each glyph for a call: Dx when given, else advances plus extra.
void GlyphPositions(const TShapedRun& run, const TTextDrawParams& p, int textLen, std::vector<int>& xs,
                    int& width) {
    // Produces the pen position of every glyph and the run's total width for this call.
    xs.resize(run.Glyphs.size());
    if (p.Dx) {
        std::vector<int> unitStart(textLen + 1, 0);
        // Prefix sums of Dx: widths 5, 6, 7 give unit starts 0, 5, 11 and a total width of 18.
        for (int u = 0; u < textLen; ++u) unitStart[u + 1] = unitStart[u] + p.Dx[u];
        // Glyphs keep their offset inside the cluster.
        for (size_t i = 0; i < run.Glyphs.size(); ++i) {
            const TShapedGlyph& g = run.Glyphs[i];
            int clusterX = g.X;
            // Finds the first glyph of the consecutive glyphs sharing this cluster; later glyphs
            // keep their shaped distance from it.
            for (size_t j = i; j-- > 0 && run.Glyphs[j].Cluster == g.Cluster;) clusterX = run.Glyphs[j].X;
            xs[i] = unitStart[g.Cluster] + (g.X - clusterX);
        }
        width = unitStart[textLen];
    } else {
        for (size_t i = 0; i < run.Glyphs.size(); ++i)
            xs[i] = run.Glyphs[i].X + p.CharExtra * run.Glyphs[i].CpBefore;
        // Without Dx, each code point adds CharExtra once to the width.
        width = run.Width + p.CharExtra * run.CpCount;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Measuring

TTextSize TTextFont::TextExtent(StringView text, int charExtra) const {
    TFontEngine& engine = TFontEngine::Instance();
    std::lock_guard lock(engine.Lock);
    const TShapedRun& run = Shape(engine, *FFace, text);
    // Height is always the font's cell height, whatever the text.
    return {run.Width + charExtra * run.CpCount, FMetric.Height};
}

TTextSize TTextFont::TextExtents(StringView text, int charExtra, int* extents) const {
    TFontEngine& engine = TFontEngine::Instance();
    std::lock_guard lock(engine.Lock);
    const TShapedRun& run = Shape(engine, *FFace, text);
    // Each extent is the right edge of units 0..u including CharExtra for the code points
    // completed so far; extents must hold text.size() entries.
    if (extents)
        for (size_t u = 0; u < text.size(); ++u) extents[u] = run.UnitEdge[u] + charExtra * run.UnitCp[u];
    return {run.Width + charExtra * run.CpCount, FMetric.Height};
}

std::vector<int> TTextFont::TextExtents(StringView text, int charExtra) const {
    std::vector<int> out(text.size());
    // The lock is taken by the pointer overload called here.
    TextExtents(text, charExtra, out.data());
    return out;
}

// ---------------------------------------------------------------------------------------
// Placement, drawing, outlines

namespace {

// Where a run goes: the baseline origin of its first glyph and the two axes.
struct TPlacement {
    // Turned runs use the floating origin and axes; upright runs use the integer origin so bitmaps
    // land on whole pixels.
    bool Turned = false;
    int Bx = 0, By = 0;    // integer origin when not turned
    double Ox = 0, Oy = 0; // origin when turned
    double Dx = 1, Dy = 0, Nx = 0, Ny = 1;
    int Width = 0;
    std::vector<int> Xs;

    // Device point at distance s along the baseline and t across it (down).
    void At(double s, double t, double& x, double& y) const {
        if (Turned) {
            x = Ox + s * Dx + t * Nx;
            y = Oy + s * Dy + t * Ny;
        } else {
            x = Bx + s;
            y = By + t;
        }
    }
};

// Computes glyph positions, then moves the origin for alignment along the baseline and for top,
// bottom or baseline vertically.
void Place(const TTextMetric& m, int escapement, const TShapedRun& run, const TTextDrawParams& p, int textLen,
           TPlacement& pl) {
    GlyphPositions(run, p, textLen, pl.Xs, pl.Width);
    int s0 = 0;
    // TA_RIGHT starts the run its full width before the reference point; TA_CENTER starts it half
    // the width before.
    switch (p.Align & 6) {
    case TA_RIGHT:
        s0 = -pl.Width;
        break;
    case TA_CENTER:
        s0 = -(pl.Width / 2);
        break;
    default:
        break;
    }
    int t0 = 0;
    // With the default top alignment the reference point is the cell top, so the baseline lies
    // Ascent below it; bottom alignment puts it Descent above.
    switch (p.Align & 24) {
    case TA_BASELINE:
        t0 = 0;
        break;
    case TA_BOTTOM:
        t0 = -m.Descent;
        break;
    default:
        t0 = m.Ascent;
        break;
    }
    // Any escapement that is a multiple of 3600 draws upright through the integer path.
    pl.Turned = escapement % 3600 != 0;
    if (!pl.Turned) {
        pl.Bx = p.X + s0;
        pl.By = p.Y + t0;
        return;
    }
    Orientation(escapement, pl.Dx, pl.Dy, pl.Nx, pl.Ny);
    // Alignment offsets are applied along the turned axes, so the text turns about the reference
    // point.
    pl.Ox = p.X + s0 * pl.Dx + t0 * pl.Nx;
    pl.Oy = p.Y + s0 * pl.Dy + t0 * pl.Ny;
}

// Every glyph mask of a placed run, in order.  Turned runs render from the unhinted outline
// turned about each glyph's exact origin.
template <class TSink>
void ForEachMask(TFontEngine& engine, TFontFaceData& fd, const TShapedRun& run, const TPlacement& pl,
                 const TSink& sink) {
    // Upright glyphs reuse the hinted, cached bitmaps placed at whole-pixel positions.
    if (!pl.Turned) {
        for (size_t i = 0; i < run.Glyphs.size(); ++i) {
            const TGlyphBitmap& g = LoadGlyph(engine, fd, run.Glyphs[i].Gid);
            if (g.Width && g.Height)
                sink(pl.Bx + pl.Xs[i] + run.Glyphs[i].OffX + g.Left, pl.By + run.Glyphs[i].OffY + g.Top,
                     g.Width, g.Height, g.Coverage.data());
        }
        return;
    }
    // FreeType's y axis points up: turning by the escapement counter-clockwise.
    const double c = pl.Dx, sn = -pl.Dy;
    // Rotation matrix in 16.16 fixed point for the escapement, in FreeType's y-up space.
    FT_Matrix mat = {
        static_cast<FT_Fixed>(std::lround(c * 65536)), static_cast<FT_Fixed>(std::lround(-sn * 65536)),
        static_cast<FT_Fixed>(std::lround(sn * 65536)), static_cast<FT_Fixed>(std::lround(c * 65536))};
    for (size_t i = 0; i < run.Glyphs.size(); ++i) {
        // Each origin is split into whole pixels and eighths; a glyph is rendered once per
        // distinct eighth and reused.
        const double along = pl.Xs[i] + run.Glyphs[i].OffX, across = run.Glyphs[i].OffY;
        const double gx = pl.Ox + along * pl.Dx + across * pl.Nx, gy = pl.Oy + along * pl.Dy + across * pl.Ny;
        // Example: gx 10.3 gives qx 82, whole pixel 10 and eighth 2; gx -0.3 gives qx -2, whole
        // pixel -1 and eighth 6 (division rounds down).
        long qx = std::lround(gx * 8), qy = std::lround(gy * 8);
        const long ix = qx >= 0 ? qx / 8 : -((-qx + 7) / 8), iy = qy >= 0 ? qy / 8 : -((-qy + 7) / 8);
        const unsigned fx = static_cast<unsigned>(qx - ix * 8), fy = static_cast<unsigned>(qy - iy * 8);
        const unsigned ref = run.Glyphs[i].Gid;
        // Keys combine the glyph reference with both eighths, so each sub-pixel phase of a glyph
        // is rendered once.
        const unsigned long long key = (static_cast<unsigned long long>(ref) << 8) | (fx << 4) | fy;
        auto it = fd.Turned.find(key);
        if (it == fd.Turned.end()) {
            // Clearing before inserting keeps the bound; references from earlier iterations are
            // not used afterwards.
            if (fd.Turned.size() >= MaxCachedRuns) fd.Turned.clear();
            TGlyphBitmap& g = fd.Turned[key];
            g.Ready = true;
            TFontFaceData& gf = FaceOf(fd, ref);
            // Turned glyphs use unhinted outlines; faces without outlines, such as raster faces,
            // leave the cached entry empty and draw nothing when turned.
            if (!FT_Load_Glyph(gf.Face, ref & GlyphIdMask,
                               gf.LoadFlags | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) &&
                gf.Face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                FT_GlyphSlot slot = gf.Face->glyph;
                Synthesize(gf, slot);
                FT_Outline_Transform(&slot->outline, &mat);
                // An eighth of a pixel is 8 units of 26.6; y is negated because FreeType's y
                // points up and device y points down.
                FT_Outline_Translate(&slot->outline, fx * 8, -static_cast<FT_Pos>(fy * 8));
                if (!FT_Render_Glyph(slot, gf.RenderMode)) {
                    ToCoverage(slot->bitmap, g, engine.Library);
                    g.Left = slot->bitmap_left;
                    g.Top = -slot->bitmap_top;
                }
            }
            // Re-fetched because operator[] may have inserted into a map that was just cleared.
            it = fd.Turned.find(key);
        }
        const TGlyphBitmap& g = it->second;
        if (g.Width && g.Height)
            sink(static_cast<int>(ix) + g.Left, static_cast<int>(iy) + g.Top, g.Width, g.Height,
                 g.Coverage.data());
    }
}

// Fills the band [t0, t1) across the baseline over [0, width) along it.
void FillBand(const TBgraTarget& target, const std::vector<TTextRect>& clip, const TPlacement& pl, int t0,
              int t1, Cardinal color, int alphaByte) {
    // Nothing is drawn for an empty run or an empty band.
    if (pl.Width <= 0 || t1 <= t0) return;
    if (!pl.Turned) {
        textraster::FillRect(target, clip, {pl.Bx, pl.By + t0, pl.Bx + pl.Width, pl.By + t1}, color,
                             alphaByte);
        return;
    }
    double xs[4], ys[4];
    pl.At(0, t0, xs[0], ys[0]);
    pl.At(pl.Width, t0, xs[1], ys[1]);
    pl.At(pl.Width, t1, xs[2], ys[2]);
    pl.At(0, t1, xs[3], ys[3]);
    // A turned band is the rotated rectangle through four corners in baseline space.
    textraster::FillQuad(target, clip, xs, ys, color, alphaByte);
}

// Receives FreeType outline callbacks and emits path points in device space; the callbacks are
// defined below.
struct TOutlineSink {
    std::vector<TPathPoint>* Out;
    double Gx, Gy, Dx, Dy, Nx, Ny;
    double Cx = 0, Cy = 0; // current point in glyph space (pixels, y up)
    size_t FigureStart = SIZE_MAX;

    void Emit(double fx, double fy, Byte type) {
        // Glyph y points up, so the across-baseline term is subtracted.
        Out->push_back({Gx + fx * Dx - fy * Nx, Gy + fx * Dy - fy * Ny, type});
    }
    void Close() {
        // A figure of only its move point gets no close flag.
        if (FigureStart != SIZE_MAX && Out->size() > FigureStart + 1) Out->back().Type |= PT_CLOSEFIGURE;
        FigureStart = SIZE_MAX;
    }
};

// Each move ends the previous figure and starts a new one.
int MoveTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<TOutlineSink*>(user);
    s->Close();
    s->FigureStart = s->Out->size();
    s->Cx = to->x / 64.0;
    s->Cy = to->y / 64.0;
    s->Emit(s->Cx, s->Cy, PT_MOVETO);
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<TOutlineSink*>(user);
    s->Cx = to->x / 64.0;
    s->Cy = to->y / 64.0;
    s->Emit(s->Cx, s->Cy, PT_LINETO);
    return 0;
}

// Raises the quadratic to a cubic: each cubic control lies two thirds of the way from an end point
// to the quadratic control.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* s = static_cast<TOutlineSink*>(user);
    double qx = control->x / 64.0, qy = control->y / 64.0, ex = to->x / 64.0, ey = to->y / 64.0;
    s->Emit(s->Cx + 2.0 / 3.0 * (qx - s->Cx), s->Cy + 2.0 / 3.0 * (qy - s->Cy), PT_BEZIERTO);
    s->Emit(ex + 2.0 / 3.0 * (qx - ex), ey + 2.0 / 3.0 * (qy - ey), PT_BEZIERTO);
    s->Emit(ex, ey, PT_BEZIERTO);
    s->Cx = ex;
    s->Cy = ey;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<TOutlineSink*>(user);
    s->Emit(c1->x / 64.0, c1->y / 64.0, PT_BEZIERTO);
    s->Emit(c2->x / 64.0, c2->y / 64.0, PT_BEZIERTO);
    s->Cx = to->x / 64.0;
    s->Cy = to->y / 64.0;
    s->Emit(s->Cx, s->Cy, PT_BEZIERTO);
    return 0;
}

// Four corners in order, closed on the last point.
void AppendRect(std::vector<TPathPoint>& out, const double* xs, const double* ys) {
    out.push_back({xs[0], ys[0], PT_MOVETO});
    out.push_back({xs[1], ys[1], PT_LINETO});
    out.push_back({xs[2], ys[2], PT_LINETO});
    out.push_back({xs[3], ys[3], static_cast<Byte>(PT_LINETO | PT_CLOSEFIGURE)});
}

// The same band as FillBand, emitted as a closed path.
void AppendBand(std::vector<TPathPoint>& out, const TPlacement& pl, int t0, int t1) {
    if (pl.Width <= 0 || t1 <= t0) return;
    double xs[4], ys[4];
    pl.At(0, t0, xs[0], ys[0]);
    pl.At(pl.Width, t0, xs[1], ys[1]);
    pl.At(pl.Width, t1, xs[2], ys[2]);
    pl.At(0, t1, xs[3], ys[3]);
    AppendRect(out, xs, ys);
}

} // namespace

// Returns the advance width even when nothing is drawn, so callers can move the pen on empty
// targets or fully clipped text.
int TTextFont::Draw(const TBgraTarget& target, StringView text, const TTextDrawParams& p) const {
    TFontEngine& engine = TFontEngine::Instance();
    std::lock_guard lock(engine.Lock);
    TFontFaceData& fd = *FFace;
    const TShapedRun& run = Shape(engine, fd, text);
    // Scratch vectors of the engine (the lock is held) spare the allocations per call.
    TPlacement pl;
    // Borrows the engine's position vector to reuse its capacity; the guard below swaps it back on
    // every return path.
    pl.Xs.swap(engine.ScratchXs);
    std::vector<TTextRect>& clip = engine.ScratchClip;
    struct TGiveBack {
        TPlacement& Pl;
        TFontEngine& Engine;
        ~TGiveBack() { Pl.Xs.swap(Engine.ScratchXs); }
    } giveBack{pl, engine};
    Place(FMetric, FEscapement, run, p, static_cast<int>(text.size()), pl);
    if (!target.Pixels || target.Width <= 0 || target.Height <= 0) return pl.Width;

    if (p.OpaqueRect) {
        // The opaque rectangle is clipped without ClipRect; the clip is then rebuilt with ClipRect
        // for the text itself.
        textraster::BuildClip(target, p.Clip, p.ClipCount, nullptr, clip);
        textraster::FillRect(target, clip, *p.OpaqueRect, p.BackColor, p.AlphaByte);
    }
    textraster::BuildClip(target, p.Clip, p.ClipCount, p.ClipRect, clip);
    if (clip.empty()) return pl.Width;
    // The cell background spans from Ascent above the baseline to Descent below it, along the full
    // width.
    if (p.FillCell) FillBand(target, clip, pl, -FMetric.Ascent, FMetric.Descent, p.BackColor, p.AlphaByte);
    ForEachMask(engine, fd, run, pl, [&](int x, int y, int w, int h, const Byte* cov) {
        textraster::BlendMask(target, clip, x, y, w, h, cov, w, p.Color, p.AlphaByte);
    });
    const TTextDecoration& d = FDecoration;
    // Underline and strikeout are painted after the glyphs, in the text colour.
    if (FDesc.Underline)
        FillBand(target, clip, pl, d.UnderlineOffset, d.UnderlineOffset + d.UnderlineSize, p.Color,
                 p.AlphaByte);
    if (FDesc.StrikeOut)
        FillBand(target, clip, pl, d.StrikeOutOffset, d.StrikeOutOffset + d.StrikeOutSize, p.Color,
                 p.AlphaByte);
    return pl.Width;
}

// Returns the smallest rectangle holding every nonzero coverage pixel; decorations and the cell
// fill are not included.
TTextRect TTextFont::InkBounds(StringView text, const TTextDrawParams& p) const {
    TFontEngine& engine = TFontEngine::Instance();
    std::lock_guard lock(engine.Lock);
    TFontFaceData& fd = *FFace;
    const TShapedRun& run = Shape(engine, fd, text);
    TPlacement pl;
    Place(FMetric, FEscapement, run, p, static_cast<int>(text.size()), pl);
    TTextRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    ForEachMask(engine, fd, run, pl, [&](int x, int y, int w, int h, const Byte* cov) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (cov[static_cast<size_t>(j) * w + i]) {
                    box.Left = std::min(box.Left, x + i);
                    box.Right = std::max(box.Right, x + i + 1);
                    box.Top = std::min(box.Top, y + j);
                    box.Bottom = std::max(box.Bottom, y + j + 1);
                }
    });
    // Text with no ink at all gives an empty rectangle.
    if (box.Left == INT_MAX) return {};
    return box;
}

// Appends the glyph outlines and the decoration bands of the placed run to out as path points.
void TTextFont::AppendOutline(StringView text, const TTextDrawParams& p, std::vector<TPathPoint>& out) const {
    TFontEngine& engine = TFontEngine::Instance();
    std::lock_guard lock(engine.Lock);
    TFontFaceData& fd = *FFace;
    const TShapedRun& run = Shape(engine, fd, text);
    TPlacement pl;
    Place(FMetric, FEscapement, run, p, static_cast<int>(text.size()), pl);
    // No shift or delta: FreeType passes coordinates unchanged.
    static const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    for (size_t i = 0; i < run.Glyphs.size(); ++i) {
        const unsigned ref = run.Glyphs[i].Gid;
        TFontFaceData& gf = FaceOf(fd, ref);
        // Raster glyphs are traced from their bitmaps at the upright origin.
        if (gf.Fnt) {
            // A bitmap face has no outline: each horizontal run of set pixels becomes a box.
            const TGlyphBitmap& g = LoadGlyph(engine, fd, ref);
            for (int y = 0; y < g.Height; ++y)
                for (int x = 0; x < g.Width;) {
                    // Pixels below half coverage count as unset.
                    if (g.Coverage[static_cast<size_t>(y) * g.Width + x] < 128) {
                        ++x;
                        continue;
                    }
                    int e = x;
                    while (e < g.Width && g.Coverage[static_cast<size_t>(y) * g.Width + e] >= 128) ++e;
                    double x0 = pl.Bx + pl.Xs[i] + g.Left + x, x1 = pl.Bx + pl.Xs[i] + g.Left + e;
                    double y0 = pl.By + g.Top + y, y1 = y0 + 1;
                    const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
                    AppendRect(out, xs, ys);
                    x = e;
                }
            continue;
        }
        // Outlines are read unhinted; glyphs that fail to load or are not outlines contribute
        // nothing.
        if (FT_Load_Glyph(gf.Face, ref & GlyphIdMask, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) continue;
        FT_GlyphSlot slot = gf.Face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        Synthesize(gf, slot);
        double gx, gy;
        // The glyph origin, including any mark offset, in device space along the run's axes.
        pl.At(pl.Xs[i] + run.Glyphs[i].OffX, run.Glyphs[i].OffY, gx, gy);
        TOutlineSink sink{&out, gx, gy, pl.Dx, pl.Dy, pl.Nx, pl.Ny};
        FT_Outline_Decompose(&slot->outline, &funcs, &sink);
        // Closes the last figure, since only the next MoveTo would close it otherwise.
        sink.Close();
    }
    const TTextDecoration& d = FDecoration;
    // Bands use the same offsets and sizes as Draw.
    if (FDesc.Underline) AppendBand(out, pl, d.UnderlineOffset, d.UnderlineOffset + d.UnderlineSize);
    if (FDesc.StrikeOut) AppendBand(out, pl, d.StrikeOutOffset, d.StrikeOutOffset + d.StrikeOutSize);
}

} // namespace zrk
