// Skyline bottom-left packing of rectangles into one fixed-size page (an atlas
// page): each rectangle goes as low as the silhouette of what is placed allows.
// Coordinates have y down, matching Image rows.
#pragma once

#include <optional>
#include <vector>

namespace engine {

struct PackedPosition {
    int x = 0, y = 0; // top-left corner
};

class SkylinePacker {
public:
    SkylinePacker(int width, int height);

    // Empty when the rectangle does not fit in what is left of the page.
    std::optional<PackedPosition> Insert(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // One horizontal segment of the silhouette: [x, x + width) is filled down to y.
    struct Segment {
        int x, y, width;
    };
    // Lowest y at which a rectangle starting at segment `index` fits, or -1.
    int FitAt(size_t index, int width, int height) const;

    int m_width, m_height;
    std::vector<Segment> m_skyline;
};

} // namespace engine
