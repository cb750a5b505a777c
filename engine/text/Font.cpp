/*
 * Loads scalable faces through FreeType and answers questions about them: metrics, advances,
 * kerning and glyph coverage. Load keeps one Font per path and face index in a process-wide cache,
 * and remembers failures as well. Measuring and rendering calls clamp the pixel size, select it on
 * the font's single face with UseSize and then read the face, so one size is active at a time. The
 * two mutexes cover the cache and the opening and closing of faces; a font's face and its own
 * caches have no lock, so calls on one Font must not overlap.
 */
#include "engine/text/Font.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace {

constexpr const char* kFallbackFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// The file is a collection of faces, so the index is part of choosing the font.
constexpr int kFallbackFaceIndex = 2;

// One FreeType library for all faces; each font holds it, so it is freed after the last font.
struct Library {
    FT_Library handle = nullptr;
    std::mutex mutex; // FT_New_Face / FT_Done_Face touch the library
    Library() {
        // A failed start leaves a null handle; Load checks for it and refuses each font.
        if (FT_Init_FreeType(&handle) != 0) {
            handle = nullptr;
            Log::Error("FreeType did not initialise: no text can be drawn");
        }
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

using FontKey = std::pair<std::string, int>;

// Load and ClearCache hold this mutex throughout and take the library's mutex inside it, never the
// other way round. The cache holds the library as well, so ClearCache does not shut FreeType down.
struct Cache {
    std::mutex mutex;
    std::shared_ptr<Library> library;
    std::map<FontKey, std::shared_ptr<Font>> fonts;
    std::set<FontKey> failures;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// FT_Error_String returns null when FreeType was built without its error texts; the number is
// given then.
std::string ErrorText(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? std::string(text) : "FreeType error " + std::to_string(error);
}

// Size in the upper 32 bits, code point in the lower, so no two pairs collide: U+0041 at size 32
// becomes 0x0000002000000041.
std::uint64_t GlyphKey(char32_t codePoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
}

std::string CodePointName(char32_t codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

// The face reads its file with pread into FreeType's own small buffers instead of
// FT_New_Face's mapping of the whole file: the CJK collections are ~19 MiB each and
// a mapping's page faults bring in their neighbours, ~3.4 MiB resident per face for
// the few hundred glyphs a screen uses. The page cache still holds the file; only
// what FreeType keeps (tables, subroutines, the glyph being loaded) is ours.
unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    // FreeType calls with a count of 0 to seek. pread takes its offset explicitly, so there is no
    // file position to move and only the range is checked.
    if (count == 0) return offset <= stream->size ? 0 : 1; // a seek: non-zero is an error
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        // A signal interrupted the read before any byte arrived, so the same range is asked for
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // FreeType sees the short read as an invalid stream operation
        done += static_cast<unsigned long>(got);
    }
    return done;
}

// Setting the descriptor to -1 makes a second call harmless; otherwise it could close an unrelated
// file that had been given the same number.
void CloseFontFile(FT_Stream stream) {
    if (stream->descriptor.value >= 0) ::close(static_cast<int>(stream->descriptor.value));
    stream->descriptor.value = -1;
}

// FreeType metrics are 26.6 fixed point.
float FromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

} // namespace

// Must stay at a fixed address once the face is open, because FreeType keeps the pointer to
// stream. Holding it through a unique_ptr lets ownership move without moving the struct.
struct Font::Impl {
    std::shared_ptr<Library> library;
    FT_StreamRec stream{}; // outlives the face: FreeType reads through it until FT_Done_Face closes it
    FT_Face face = nullptr;
    std::string path;
    int faceIndex = 0;
    std::string family;
    int currentSize = 0;
    std::unordered_map<std::uint64_t, float> advances;
    std::unordered_map<int, FontMetrics> metrics;
    std::unique_ptr<GlyphAtlas> atlas;
};

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// The atlas was built with a reference to this font, so it goes while the face still exists. The
// lock ends with this body, before m_impl releases what may be the last hold on the library and
// its mutex.
Font::~Font() {
    m_impl->atlas.reset();
    std::lock_guard lock(m_impl->library->mutex);
    FT_Done_Face(m_impl->face);
}

std::shared_ptr<Font> Font::Default() {
    std::string path = Settings::GetString("engine", "fontPath", kFallbackFontPath);
    int faceIndex = Settings::GetInt("engine", "fontFaceIndex", kFallbackFaceIndex);
    return Load(path, faceIndex);
}

// The cache's mutex is held for the whole load, so two threads asking for the same font open it
// once. Paths are compared as text: two spellings of one file make two fonts. Null means the font
// cannot be used.
std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    FontKey key{path, faceIndex};
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
    // A failure is logged once and then repeated silently, without touching the disk, until
    // ClearCache.
    if (cache.failures.contains(key)) return nullptr;

    auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
        Log::Error("font not loaded (", why, "): ", path, " face ", faceIndex, "; text will not be drawn");
        cache.failures.insert(key);
        return nullptr;
    };
    std::error_code ec;
    // The error code overload is used so that a path which cannot be examined counts as missing
    // instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return fail("no such file");
    // FreeType treats a negative index as a request to inspect the file, not to open a usable
    // face.
    if (faceIndex < 0) return fail("negative face index");
    if (!cache.library) cache.library = std::make_shared<Library>();
    if (!cache.library->handle) return fail("FreeType unavailable");

    auto impl = std::make_unique<Impl>();
    impl->library = cache.library;
    impl->path = path;
    impl->faceIndex = faceIndex;
    {
        std::lock_guard libraryLock(cache.library->mutex);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) {
            // FreeType does not own the descriptor yet, so it is closed here.
            if (fd >= 0) ::close(fd);
            return fail(fd < 0 ? "cannot be opened" : "empty or unreadable");
        }
        impl->stream.size = static_cast<unsigned long>(info.st_size);
        impl->stream.descriptor.value = fd;
        impl->stream.read = ReadFontFile;
        impl->stream.close = CloseFontFile;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &impl->stream;
        // On failure FreeType has already closed the stream.
        FT_Error error = FT_Open_Face(cache.library->handle, &args, faceIndex, &impl->face);
        if (error != 0) return fail("not a font or no such face: " + ErrorText(error));
    }
    // Bitmap-only faces come in fixed sizes, while UseSize asks for arbitrary ones.
    if (!FT_IS_SCALABLE(impl->face)) {
        std::lock_guard libraryLock(cache.library->mutex);
        FT_Done_Face(impl->face);
        return fail("not a scalable font");
    }
    impl->family = impl->face->family_name ? impl->face->family_name : "";
    auto font = std::shared_ptr<Font>(new Font(std::move(impl)));
    cache.fonts.emplace(key, font);
    return font;
}

// Fonts still held elsewhere stay usable; a later Load of the same key opens a second Font beside
// them. Forgetting the failures lets a font that has since been installed be tried again.
void Font::ClearCache() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.fonts.clear();
    cache.failures.clear();
}

const std::string& Font::Path() const { return m_impl->path; }
int Font::FaceIndex() const { return m_impl->faceIndex; }
const std::string& Font::FamilyName() const { return m_impl->family; }

// Index 0 is FreeType's answer for a character the face does not map.
bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(m_impl->face, codePoint) != 0; }

bool Font::HasKerning() const { return FT_HAS_KERNING(m_impl->face); }

// Must succeed before the face's metrics or glyphs are read. Repeating the current size costs
// nothing.
bool Font::UseSize(int pixelSize) {
    if (m_impl->currentSize == pixelSize) return true;
    // A width of 0 means the same as the height.
    FT_Error error = FT_Set_Pixel_Sizes(m_impl->face, 0, static_cast<FT_UInt>(pixelSize));
    if (error != 0) {
        Log::Error("font ", m_impl->family, " cannot take size ", pixelSize, ": ", ErrorText(error));
        // Callers here clamp sizes to at least 1, so 0 matches none of them and the next call sets
        // the size afresh.
        m_impl->currentSize = 0;
        return false;
    }
    m_impl->currentSize = pixelSize;
    return true;
}

// Returns default metrics when the size cannot be set, and does not cache them, so a later call
// tries again.
FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = m_impl->metrics.find(pixelSize); it != m_impl->metrics.end()) return it->second;
    FontMetrics m;
    if (!UseSize(pixelSize)) return m;
    const FT_Size_Metrics& sm = m_impl->face->size->metrics;
    m.ascender = FromFixed(sm.ascender);
    m.descender = FromFixed(sm.descender);
    m.lineHeight = FromFixed(sm.height);
    m_impl->metrics.emplace(pixelSize, m);
    return m;
}

// A character the face lacks gets the advance of glyph 0, the box that Rasterize would draw for
// it. A failed load gives 0, and that 0 is cached too.
float Font::Advance(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    std::uint64_t key = GlyphKey(codePoint, pixelSize);
    if (auto it = m_impl->advances.find(key); it != m_impl->advances.end()) return it->second;
    float advance = 0;
    if (UseSize(pixelSize)) {
        FT_UInt index = FT_Get_Char_Index(m_impl->face, codePoint);
        if (FT_Load_Glyph(m_impl->face, index, FT_LOAD_DEFAULT) == 0)
            advance = FromFixed(m_impl->face->glyph->advance.x);
    }
    m_impl->advances.emplace(key, advance);
    return advance;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    if (!HasKerning()) return 0;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!UseSize(pixelSize)) return 0;
    FT_UInt l = FT_Get_Char_Index(m_impl->face, left);
    FT_UInt r = FT_Get_Char_Index(m_impl->face, right);
    // Glyph 0 stands for any unmapped character, so a pair containing it has no kerning of its
    // own.
    if (l == 0 || r == 0) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(m_impl->face, l, r, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return FromFixed(delta.x);
}

// False means the size or the glyph failed. True with zero width and height is a glyph with
// nothing to draw, such as a space, whose advance still counts.
bool Font::Rasterize(char32_t codePoint, int pixelSize, GlyphBitmap& out) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The caller may reuse one bitmap, so the previous glyph's data is cleared before any early
    // return.
    out.width = out.height = out.bearingX = out.bearingY = 0;
    out.advance = 0;
    out.coverage.clear();
    if (!UseSize(pixelSize)) return false;
    FT_UInt index = FT_Get_Char_Index(m_impl->face, codePoint);
    out.missing = index == 0; // glyph 0 is the face's notdef box
    FT_Error error = FT_Load_Glyph(m_impl->face, index, FT_LOAD_RENDER);
    if (error != 0) {
        Log::Warning("glyph ", CodePointName(codePoint), " of ", m_impl->family, " not rendered: ", ErrorText(error));
        return false;
    }
    FT_GlyphSlot slot = m_impl->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.advance = FromFixed(slot->advance.x);
    // Rendering yields the advance anyway, so a later Advance call need not load the glyph; an
    // existing entry is left as it is.
    m_impl->advances.emplace(GlyphKey(codePoint, pixelSize), out.advance);
    bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (bitmap.width == 0 || bitmap.rows == 0 || !(gray || mono)) return true; // blank, or colour we cannot tint
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    // A negative pitch means the rows are stored bottom-up.
    int pitch = bitmap.pitch;
    // Finds the top row, so the loop can step by pitch either way. With pitch -4 and 3 rows, the
    // top row is at buffer + 8, followed by + 4 and + 0.
    const unsigned char* rows =
        pitch >= 0 ? bitmap.buffer : bitmap.buffer - static_cast<std::ptrdiff_t>(pitch) * (out.height - 1);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* src = rows + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint8_t* dst = &out.coverage[static_cast<size_t>(y) * out.width];
        // Mono rows pack 8 pixels to a byte, leftmost in the highest bit: x = 10 reads byte 1,
        // shifted right by 5, and becomes 0 or 255. Source rows may be padded, while coverage is
        // packed at exactly width bytes per row.
        for (int x = 0; x < out.width; ++x)
            dst[x] = gray ? src[x] : ((src[x >> 3] >> (7 - (x & 7))) & 1) * 255;
    }
    return true;
}

// Built on first use, so a font that is only measured never makes an atlas. The reference is valid
// only while the Font lives.
GlyphAtlas& Font::Atlas() {
    if (!m_impl->atlas) m_impl->atlas = std::make_unique<GlyphAtlas>(*this);
    return *m_impl->atlas;
}

} // namespace engine
