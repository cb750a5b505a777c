/*
 * Packs pictures into checksummed files in one folder and unpacks them again, so a picture painted
 * once need not be painted on the next launch. Encoding writes a fixed header and then the raw
 * pixels. Decoding from memory and reading from disk both pass the same header check before a
 * picture is allocated, and hand it out only once the checksum over slices and pixels agrees. The
 * content version sits in the file name as well as in the header, so files of another version are
 * not found by name and are left for the stale sweep to delete.
 */
#include "game/content/pictures/PictureCache.h"

#include <bit>
#include <cstdio>
#include <memory>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace game {

namespace {

constexpr char kPictureMagic[4] = {'M', 'D', 'P', 'C'};
// Format 2 added the slices of a picture stored narrow (engine/render/PictureSlices.h).
constexpr std::uint32_t kPictureFormat = 2;
// magic, format, version, width, height, reserved, checksum, then whole/head/span/tail along x and along y
constexpr size_t kPictureHeader = 64;
// The fields before the slices take 4 (magic) + 5 * 4 (format to reserved) + 8 (checksum) = 32
// bytes, and the eight 32-bit slice fields fill the rest of the 64. A new field changes the layout
// and needs a new kPictureFormat.
constexpr size_t kPictureSlicesAt = 32;
constexpr std::uint32_t kMaxPictureSide = 8192;
// Far above the largest picture (a 1020 x 1720 panel is 7 MB): a bigger file is not read at all.
constexpr std::uintmax_t kMaxPictureFileBytes = 32u << 20;

// Lowest byte first whatever the host's byte order, so 2 is stored as 02 00 00 00.
void PutPicture32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutPicture64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Starts at the highest byte and shifts down to `at`, undoing the Put functions. There is no
// bounds check: the caller must know that at + size lies within `bytes`. The cast to unsigned char
// stops bytes above 127 from spreading their sign over the result.
std::uint64_t GetPicture(std::string_view bytes, size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// FNV-1a over 64-bit words (then the odd bytes): a few milliseconds for the largest
// panel, and any damaged or shifted byte changes it.
std::uint64_t PictureChecksum(const std::uint8_t* data, size_t size, std::uint64_t h = 1469598103934665603ull) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w = 0;
        // Both branches must give the same word, or a file would fail its checksum on a machine of
        // the other byte order.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&w, data + i, 8);
        } else {
            for (int b = 7; b >= 0; --b) w = (w << 8) | data[i + static_cast<size_t>(b)];
        }
        h ^= w;
        h *= kPrime;
        // Multiplying carries a change only towards higher bits; this fold brings the high bits
        // back down so that they also affect the low ones.
        h ^= h >> 29;
    }
    // Pixels take 4 bytes each, so a picture with an odd number of them leaves 4 bytes for this
    // loop.
    for (; i < size; ++i) {
        h ^= data[i];
        h *= kPrime;
    }
    return h;
}

// The slice fields are checked with the pixels: a damaged field that still fits the
// stored size would draw the picture at another length.
std::uint64_t PictureAndSlicesChecksum(const char* header, const std::uint8_t* pixels, size_t size) {
    // The hash of the 32 slice bytes is the starting value for the pixels' hash, so one number
    // covers both. `header` must hold all 64 bytes with the slices already filled in.
    return PictureChecksum(pixels, size,
                           PictureChecksum(reinterpret_cast<const std::uint8_t*>(header) + kPictureSlicesAt,
                                           kPictureHeader - kPictureSlicesAt));
}

std::optional<engine::Image> RefusePicture(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// '%' is itself escaped, so two different names cannot end up with the same spelling. The unsigned
// loop variable keeps c >> 4 within 0 to 15 for bytes above 127.
std::string EscapedPictureName(const std::string& name) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

} // namespace

std::string EncodeCachedPicture(const engine::Image& image, std::uint32_t contentVersion) {
    std::string out;
    out.reserve(kPictureHeader + image.ByteSize());
    out.append(kPictureMagic, 4);
    PutPicture32(out, kPictureFormat);
    PutPicture32(out, contentVersion);
    PutPicture32(out, static_cast<std::uint32_t>(image.Width()));
    PutPicture32(out, static_cast<std::uint32_t>(image.Height()));
    // The reserved field puts the checksum at byte 24. Reading ignores its value.
    PutPicture32(out, 0);
    const size_t checksumAt = out.size();
    // Holds the place for now: the checksum covers the slice fields, which are written after it.
    PutPicture64(out, 0);
    // A picture without slices is written as one head as long as the whole side, so the fields
    // still describe the full width and height that ReadPictureSlices compares them with.
    const engine::PictureSlices slices = image.Slices().value_or(
        engine::PictureSlices{{image.Width(), image.Width(), 0, 0}, {image.Height(), image.Height(), 0, 0}});
    for (const engine::SliceAxis& axis : {slices.x, slices.y})
        for (int v : {axis.whole, axis.head, axis.span, axis.tail}) PutPicture32(out, static_cast<std::uint32_t>(v));
    std::string checksum;
    PutPicture64(checksum, PictureAndSlicesChecksum(out.data(), image.Data(), image.ByteSize()));
    // Swaps 8 bytes for 8, so the offsets after it stay put.
    out.replace(checksumAt, checksum.size(), checksum);
    out.append(reinterpret_cast<const char*>(image.Data()), image.ByteSize());
    return out;
}

namespace {

struct PictureHeader {
    int width = 0, height = 0;
    std::uint64_t checksum = 0;
    std::optional<engine::PictureSlices> slices;
};

// The slices kept at `at`, when they fit a stored picture of w x h; `*fits` false when not.
std::optional<engine::PictureSlices> ReadPictureSlices(std::string_view b, std::uint64_t w, std::uint64_t h, bool* fits) {
    engine::SliceAxis axes[2];
    for (int a = 0; a < 2; ++a) {
        int v[4];
        for (int k = 0; k < 4; ++k) {
            // Four fields of 4 bytes per axis: the span along y (a = 1, k = 2) is at 32 + 16 + 8 =
            // 56.
            const std::uint64_t raw = GetPicture(b, kPictureSlicesAt + static_cast<size_t>(16 * a + 4 * k), 4);
            // Tested while still 64 bits wide, so that the cast to int below cannot turn a huge
            // value negative.
            if (raw > kMaxPictureSide) {
                *fits = false;
                return std::nullopt;
            }
            v[k] = static_cast<int>(raw);
        }
        axes[a] = {v[0], v[1], v[2], v[3]};
    }
    const engine::PictureSlices slices{axes[0], axes[1]};
    *fits = slices.x.Valid() && slices.y.Valid() && static_cast<std::uint64_t>(slices.x.Stored()) == w &&
            static_cast<std::uint64_t>(slices.y.Stored()) == h;
    // Nullopt has two meanings here, a misfit or a plain picture sliced on neither axis, so the
    // caller has to look at `*fits`.
    if (!*fits || (!slices.x.Sliced() && !slices.y.Sliced())) return std::nullopt;
    return slices;
}

// The header of a cache file of `fileSize` bytes, when it is one of ours for this version.
std::optional<PictureHeader> CheckPictureHeader(std::string_view b, std::uint64_t fileSize, std::uint32_t contentVersion,
                                                std::string* why) {
    auto refuse = [why](const char* reason) -> std::optional<PictureHeader> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Has to come first, since the reads below do not check their bounds. `b` may be just the
    // header while `fileSize` is the length of the whole file, as when reading from disk.
    if (b.size() < kPictureHeader || fileSize < kPictureHeader) return refuse("shorter than its header");
    if (std::memcmp(b.data(), kPictureMagic, 4) != 0) return refuse("not a picture cache file");
    if (GetPicture(b, 4, 4) != kPictureFormat) return refuse("of another file format");
    if (GetPicture(b, 8, 4) != contentVersion) return refuse("made by another content version");
    const std::uint64_t w = GetPicture(b, 12, 4), h = GetPicture(b, 16, 4);
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) return refuse("its size is out of range");
    // The subtraction cannot wrap after the length test above, and sides of at most 8192 keep the
    // product far inside 64 bits. A 260 x 300 picture needs 312000 bytes of pixels, so its file
    // must be exactly 312064 long.
    if (fileSize - kPictureHeader != w * h * 4) return refuse("its pixels are cut short or padded");
    bool fits = false;
    std::optional<engine::PictureSlices> slices = ReadPictureSlices(b, w, h, &fits);
    if (!fits) return refuse("its slices do not fit its size");
    return PictureHeader{static_cast<int>(w), static_cast<int>(h), GetPicture(b, 24, 8), slices};
}

} // namespace

std::optional<engine::Image> DecodeCachedPicture(std::string_view b, std::uint32_t contentVersion, std::string* why) {
    const std::optional<PictureHeader> header = CheckPictureHeader(b, b.size(), contentVersion, why);
    if (!header) return std::nullopt;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(b.data() + kPictureHeader);
    if (PictureAndSlicesChecksum(b.data(), pixels, b.size() - kPictureHeader) != header->checksum)
        return RefusePicture(why, "its checksum does not match");
    engine::Image image(header->width, header->height);
    std::memcpy(image.Data(), pixels, image.ByteSize());
    image.SetSlices(header->slices);
    return image;
}

PictureCache::PictureCache(std::filesystem::path folder, std::uint32_t contentVersion)
    : m_folder(std::move(folder)), m_version(contentVersion) {}

// With version 7, "Dialog/Glow" becomes "Dialog%2FGlow.v7.pic".
std::filesystem::path PictureCache::PathFor(const std::string& pictureName) const {
    return m_folder / (EscapedPictureName(pictureName) + ".v" + std::to_string(m_version) + ".pic");
}

// Looks at the name alone: a damaged file still counts, and a file system error counts as absent.
bool PictureCache::Has(const std::string& pictureName) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFor(pictureName), ec);
}

PictureCache::Entry PictureCache::Read(const std::string& pictureName) const {
    Entry entry;
    const std::filesystem::path path = PathFor(pictureName);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return entry;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // On failure file_size returns the largest possible value, so `ec` is tested first; that
    // failure is reported after the open below.
    if (!ec && size > kMaxPictureFileBytes) {
        entry.status = Status::Damaged;
        entry.why = "it is larger than any picture";
        return entry;
    }
    // Read straight into the picture: a copy of the file in between would double the
    // memory touched (and held at once) for the largest panels.
    auto damaged = [&entry](const char* why) {
        entry.status = Status::Damaged;
        // Keeps a reason that CheckPictureHeader has already written, which is why the header case
        // passes an empty one.
        if (entry.why.empty()) entry.why = why;
        return entry;
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file || ec) return damaged("it cannot be read");
    char head[kPictureHeader];
    // A file under 64 bytes gives a short `got`, which the header check refuses.
    const size_t got = std::fread(head, 1, sizeof head, file.get());
    if (std::ferror(file.get())) return damaged("it cannot be read");
    const std::optional<PictureHeader> header =
        CheckPictureHeader(std::string_view(head, got), size, m_version, &entry.why);
    if (!header) return damaged("");
    // The header's size has been matched against the file's length by now, so the allocation is
    // bounded by kMaxPictureFileBytes.
    std::optional<engine::Image> image(std::in_place, header->width, header->height);
    if (std::fread(image->Data(), 1, image->ByteSize(), file.get()) != image->ByteSize())
        return damaged("its pixels are cut short or padded");
    if (PictureAndSlicesChecksum(head, image->Data(), image->ByteSize()) != header->checksum)
        return damaged("its checksum does not match");
    image->SetSlices(header->slices);
    entry.status = Status::Loaded;
    entry.image = std::move(*image);
    return entry;
}

std::optional<PictureCache::Size> PictureCache::PeekSize(const std::string& pictureName) const {
    const std::filesystem::path path = PathFor(pictureName);
    std::error_code ec;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, ec);
    // The same upper limit as in Read, so a size is not reported for a file that Read would refuse
    // as too large.
    if (ec || fileBytes < kPictureHeader || fileBytes > kMaxPictureFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string header(kPictureHeader, '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return std::nullopt;
    const std::optional<PictureHeader> checked = CheckPictureHeader(header, fileBytes, m_version, nullptr);
    if (!checked) return std::nullopt;
    return Size{checked->width, checked->height, checked->slices};
}

bool PictureCache::Write(const std::string& pictureName, const engine::Image& image) const {
    if (image.Empty()) return false;
    std::error_code ec;
    // The return value is also false when the folder already exists, so only `ec` tells of a
    // failure.
    std::filesystem::create_directories(m_folder, ec);
    if (ec) return false;
    return engine::Files::WriteAtomic(PathFor(pictureName), EncodeCachedPicture(image, m_version));
}

void PictureCache::RemoveStale() const {
    std::error_code ec;
    if (!std::filesystem::is_directory(m_folder, ec)) return;
    // The leading ".v" matters: for version 12 the ending ".v12.pic" does not match "A.v112.pic".
    // Dots in picture names are escaped, so they cannot imitate it.
    const std::string current = ".v" + std::to_string(m_version) + ".pic";
    for (const auto& item : std::filesystem::directory_iterator(m_folder, ec)) {
        const std::string file = item.path().filename().string();
        if (item.path().extension() != ".pic") continue;
        if (file.size() >= current.size() && file.compare(file.size() - current.size(), current.size(), current) == 0)
            continue;
        // An error of its own for each file, so one that cannot be deleted does not end the sweep.
        std::error_code removeError;
        std::filesystem::remove(item.path(), removeError);
    }
}

} // namespace game
