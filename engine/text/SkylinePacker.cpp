/*
 * Keeps the filled area as a left-to-right list of segments that covers the full page width
 * without gaps or overlaps. Insert asks FitAt for a resting height at each segment's left edge,
 * takes the best one, then repairs the list so the next search sees the same invariant.
 */
#include "engine/text/SkylinePacker.h"

#include <algorithm>
#include <limits>

namespace engine {

SkylinePacker::SkylinePacker(int width, int height) : m_width(std::max(0, width)), m_height(std::max(0, height)) {
    m_skyline.push_back({0, 0, m_width});
}

int SkylinePacker::FitAt(size_t index, int width, int height) const {
    int x = m_skyline[index].x;
    if (x + width > m_width) return -1;
    int y = 0;
    // A rectangle rests on the deepest segment it spans: over segments 4 wide at y 5 and 6 wide at
    // y 2, a width of 6 gives y 5.
    int left = width;
    for (size_t i = index; left > 0; ++i) {
        if (i == m_skyline.size()) return -1;
        y = std::max(y, m_skyline[i].y);
        if (y + height > m_height) return -1;
        left -= m_skyline[i].width;
    }
    return y;
}

std::optional<PackedPosition> SkylinePacker::Insert(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Lowest bottom edge first, then the narrowest segment, to keep the silhouette flat.
    size_t best = m_skyline.size();
    int bestBottom = std::numeric_limits<int>::max();
    int bestWidth = std::numeric_limits<int>::max();
    for (size_t i = 0; i < m_skyline.size(); ++i) {
        int y = FitAt(i, width, height);
        if (y < 0) continue;
        if (y + height < bestBottom || (y + height == bestBottom && m_skyline[i].width < bestWidth)) {
            best = i;
            bestBottom = y + height;
            bestWidth = m_skyline[i].width;
        }
    }
    if (best == m_skyline.size()) return std::nullopt;

    PackedPosition placed{m_skyline[best].x, bestBottom - height};
    m_skyline.insert(m_skyline.begin() + static_cast<std::ptrdiff_t>(best), Segment{placed.x, bestBottom, width});

    // Segments now under the new one shrink or go.
    for (size_t i = best + 1; i < m_skyline.size();) {
        Segment& prev = m_skyline[i - 1];
        Segment& cur = m_skyline[i];
        int prevEnd = prev.x + prev.width;
        if (cur.x >= prevEnd) break;
        // A new segment [0, 6) over [0, 4) and [4, 10) erases the first and cuts the second to [6,
        // 10).
        int shrink = prevEnd - cur.x;
        cur.x += shrink;
        cur.width -= shrink;
        if (cur.width > 0) break;
        m_skyline.erase(m_skyline.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Merging neighbours of equal depth gives later rectangles fewer, wider starting segments.
    for (size_t i = 0; i + 1 < m_skyline.size();) {
        if (m_skyline[i].y == m_skyline[i + 1].y) {
            m_skyline[i].width += m_skyline[i + 1].width;
            m_skyline.erase(m_skyline.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
    return placed;
}

} // namespace engine
