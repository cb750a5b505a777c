/*
 * Finds a repeating middle in a picture, stores the picture with one copy of it, and maps between
 * whole and stored positions. FindSlices compares lines one period apart and AxisFromRepeats turns
 * the longest match into a layout; CutSlices copies the kept pixels and attaches that layout to
 * the result. ExpandSlices reads it back through StoredIndex, while SliceSegments answers the same
 * mapping as ranges. The two axes are handled independently, so either may stay whole.
 */
#include "engine/render/PictureSlices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/render/Image.h"

namespace engine {

// With whole 100, head 10, span 4 and tail 6, the middle ends at 94: pixel 57 maps to 10 + 47 % 4
// = 13, and pixel 95 to 10 + 4 + 1 = 15.
int SliceAxis::StoredIndex(int i) const {
    if (span <= 0 || i < head) return i;
    const int middleEnd = whole - tail;
    if (i >= middleEnd) return head + span + (i - middleEnd);
    return head + (i - head) % span;
}

bool SliceAxis::Valid() const {
    if (whole < 0) return false;
    // An axis stored whole makes no use of head and tail, so they are not checked.
    if (span == 0) return true;
    return span > 0 && head >= 0 && tail >= 0 && head + span + tail <= whole;
}

std::vector<SliceSegment> SliceSegments(const SliceAxis& axis, float from, float to) {
    const float whole = static_cast<float>(axis.whole);
    from = std::clamp(from, 0.0f, whole);
    to = std::clamp(to, 0.0f, whole);
    std::vector<SliceSegment> out;
    if (to <= from) return out;
    if (!axis.Sliced()) {
        out.push_back({from, to, from, to});
        return out;
    }
    // Clips the piece [a, b) of the whole, kept from `stored` on (or stretched from it), to [from, to).
    auto add = [&](float a, float b, float stored, bool stretched) {
        const float a1 = std::max(a, from), b1 = std::min(b, to);
        // Drops pieces outside the requested range, including an empty head or tail.
        if (b1 <= a1) return;
        if (stretched)
            out.push_back({a1, b1, stored, stored});
        else
            out.push_back({a1, b1, stored + (a1 - a), stored + (b1 - a)});
    };
    const int middleEnd = axis.whole - axis.tail;
    add(0, static_cast<float>(axis.head), 0, false);
    if (axis.span == 1) {
        // One stretched piece covers the whole middle, where tiling would add a segment per pixel.
        add(static_cast<float>(axis.head), static_cast<float>(middleEnd), axis.head + 0.5f, true);
    } else {
        for (int start = axis.head; start < middleEnd; start += axis.span) {
            if (start + axis.span <= from) continue;
            if (start >= to) break;
            // The last tile is cut at the middle's end: with head 10, span 4 and the middle ending
            // at 20, the tiles are 10-14, 14-18 and 18-20, the last showing stored 10-12.
            add(static_cast<float>(start), static_cast<float>(std::min(start + axis.span, middleEnd)),
                static_cast<float>(axis.head), false);
        }
    }
    add(static_cast<float>(middleEnd), whole, static_cast<float>(axis.head + axis.span), false);
    return out;
}

namespace {

std::uint32_t SlicePixel(const Image& image, int x, int y) {
    // Copying the four bytes into an integer compares all channels at once without needing an
    // aligned address.
    std::uint32_t v;
    std::memcpy(&v, image.PixelAt(x, y), 4);
    return v;
}

// The axis cut from `same[i]` = "line i equals line i + period", over lines 0..length-1.
SliceAxis AxisFromRepeats(const std::vector<char>& same, int length, int period) {
    SliceAxis axis{length, length, 0, 0};
    // The longest run of lines equal to the one a period on: [runStart, runEnd + period) repeats.
    int bestStart = 0, bestLength = 0;
    for (int i = 0; i < static_cast<int>(same.size());) {
        if (!same[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < static_cast<int>(same.size()) && same[static_cast<size_t>(j)]) ++j;
        // The strict comparison keeps the first of equally long runs.
        if (j - i > bestLength) bestStart = i, bestLength = j - i;
        i = j;
    }
    if (bestLength == 0) return axis;
    const int repeatEnd = bestStart + bestLength + period;
    // The head keeps the stretch's first line and the tail starts on a line of the
    // span's phase, so both neighbours of the stored span are what the whole has there.
    const int head = bestStart + 1;
    const int tailStart = head + period * ((repeatEnd - 1 - head) / period);
    // The middle is a whole number of periods, so below two it holds at most one and storing a
    // span would save no line.
    if (tailStart - head < 2 * period) return axis; // nothing gained
    return {length, head, period, length - tailStart};
}

} // namespace

PictureSlices FindSlices(const Image& whole, int periodX, int periodY) {
    const int w = whole.Width(), h = whole.Height();
    PictureSlices slices{{w, w, 0, 0}, {h, h, 0, 0}};
    if (whole.Empty()) return slices;
    // A period as long as the picture leaves no pair of lines to compare.
    if (periodX > 0 && periodX < w) {
        // Columns start as matching and one differing row rules them out; walking row by row lets
        // ruled-out columns skip further pixel reads.
        std::vector<char> same(static_cast<size_t>(w - periodX), 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x + periodX < w; ++x)
                if (same[static_cast<size_t>(x)] && SlicePixel(whole, x, y) != SlicePixel(whole, x + periodX, y))
                    same[static_cast<size_t>(x)] = 0;
        slices.x = AxisFromRepeats(same, w, periodX);
    }
    if (periodY > 0 && periodY < h) {
        std::vector<char> same(static_cast<size_t>(h - periodY));
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        for (int y = 0; y + periodY < h; ++y)
            same[static_cast<size_t>(y)] = std::memcmp(whole.PixelAt(0, y), whole.PixelAt(0, y + periodY), rowBytes) == 0;
        slices.y = AxisFromRepeats(same, h, periodY);
    }
    return slices;
}

namespace {

// The whole line a stored line was taken from.
int WholeIndexOf(const SliceAxis& axis, int stored) {
    if (!axis.Sliced() || stored < axis.head + axis.span) return stored;
    return stored - axis.head - axis.span + (axis.whole - axis.tail);
}

} // namespace

Image CutSlices(const Image& whole, const PictureSlices& slices) {
    // A layout made for another size, or one whose lengths do not fit, is ignored, since its
    // indices could fall outside the picture.
    if ((!slices.x.Sliced() && !slices.y.Sliced()) || slices.x.whole != whole.Width() ||
        slices.y.whole != whole.Height() || !slices.x.Valid() || !slices.y.Valid())
        return whole;
    Image out(slices.x.Stored(), slices.y.Stored());
    for (int y = 0; y < out.Height(); ++y) {
        const int sourceY = WholeIndexOf(slices.y, y);
        for (int x = 0; x < out.Width(); ++x)
            std::memcpy(out.PixelAt(x, y), whole.PixelAt(WholeIndexOf(slices.x, x), sourceY), 4);
    }
    // Without the attached layout ExpandSlices would take the narrow picture for a whole one.
    out.SetSlices(slices);
    return out;
}

Image ExpandSlices(const Image& stored) {
    const std::optional<PictureSlices>& slices = stored.Slices();
    if (!slices) return stored;
    // When the layout disagrees with the stored size, its indices cannot be relied on, so a
    // default Image is returned.
    if (slices->x.Stored() != stored.Width() || slices->y.Stored() != stored.Height()) return Image();
    Image out(slices->x.whole, slices->y.whole);
    std::vector<int> columns(static_cast<size_t>(out.Width()));
    // The column mapping is the same for each row, so it is worked out once up front.
    for (int x = 0; x < out.Width(); ++x) columns[static_cast<size_t>(x)] = slices->x.StoredIndex(x);
    for (int y = 0; y < out.Height(); ++y) {
        const int sourceY = slices->y.StoredIndex(y);
        for (int x = 0; x < out.Width(); ++x)
            std::memcpy(out.PixelAt(x, y), stored.PixelAt(columns[static_cast<size_t>(x)], sourceY), 4);
    }
    return out;
}

} // namespace engine
