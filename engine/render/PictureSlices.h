// A picture stored narrow: along each axis its head and its tail as they are and,
// in between, one span that repeats to fill the whole middle (a 1-pixel span is a
// column or row stretched, a longer one a period tiled from the head on, the last
// tile cut short). The UI draws such a picture as slices that put the whole back
// (Graphic::AddLocalPicture); Texture::Width/Height are the whole picture's.
#pragma once

#include <vector>

namespace engine {

class Image;

struct SliceAxis {
    int whole = 0; // the whole picture's length along the axis
    int head = 0;  // stored [0, head) as it is
    int span = 0;  // stored [head, head + span) repeats; 0: the axis is stored whole
    int tail = 0;  // the whole's last `tail` pixels, stored after the span

    bool Sliced() const { return span > 0; }
    int Stored() const { return span > 0 ? head + span + tail : whole; }
    // Where whole pixel `i` is kept in the stored picture.
    int StoredIndex(int i) const;
    // Lengths that fit together: a middle at least one span long, nothing negative.
    bool Valid() const;
    bool operator==(const SliceAxis&) const = default;
};

struct PictureSlices {
    SliceAxis x, y;
    bool operator==(const PictureSlices&) const = default;
};

// One piece of a stretch of the whole axis, and the stored stretch that shows it.
// A stretched pixel has storedFrom == storedTo == its centre, so filtering never
// reaches past it.
struct SliceSegment {
    float from = 0, to = 0;
    float storedFrom = 0, storedTo = 0;
};
// The pieces of [from, to) along the whole axis (clamped to it), in order.
std::vector<SliceSegment> SliceSegments(const SliceAxis& axis, float from, float to);

// The layout with the longest repeating middle for a span of `periodX` / `periodY`
// (0 keeps that axis whole) such that expanding the cut picture gives `whole` back
// bit for bit. Each stored span has the same neighbours as in the whole (the head
// ends and the tail starts inside the repeating stretch, on the span's phase), so a
// filtered, scaled draw shows no seam either. An axis with no middle worth cutting
// stays whole.
PictureSlices FindSlices(const Image& whole, int periodX, int periodY);
// The stored picture, carrying `slices`; `whole` itself when neither axis is sliced.
Image CutSlices(const Image& whole, const PictureSlices& slices);
// The whole picture back from a stored one (a copy of it when it carries no slices).
Image ExpandSlices(const Image& stored);

} // namespace engine
