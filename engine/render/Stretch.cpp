/*
 * Resizes four-channel images in two passes: the source rows a destination row needs are stretched
 * across, then blended down into it. Setup works out the column taps once and must come before
 * Rows, which finds the row taps as it goes. Across keeps the last two stretched rows, so
 * neighbouring destination rows reuse them. The SSE2 loops give the same bytes as the scalar ones.
 */
#include "engine/render/Stretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// Source index and 8-bit weight of the next texel for destination index i.
void StretchTap(int i, int src, int dst, int& i0, int& i1, std::uint32_t& w) {
    // Pixel centres are matched: for src 2 and dst 4, i = 1 gives s = 0.25, so texels 0 and 1 with
    // weight 64.
    const double s = (i + 0.5) * src / dst - 0.5;
    const double f = std::floor(s);
    w = static_cast<std::uint32_t>(std::lround((s - f) * 256));
    int a = static_cast<int>(f), b = a + 1;
    // Rounding reaches 256 when s is just below a texel; moving on one texel with weight 0 samples
    // the same point and keeps weights within 0..255.
    if (w >= 256) w = 0, a = b, b = a + 1;
    // Past an edge both indices become the same texel: s = -0.25 gives -1 and 0, both clamped to
    // 0.
    i0 = std::clamp(a, 0, src - 1);
    i1 = std::clamp(b, 0, src - 1);
}

// Two 8-bit lanes in each 16-bit half: (a * (256 - w) + b * w + 128) / 256 per byte,
// exact, since 255 * 256 + 128 fits in 16 bits.
inline std::uint32_t LerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t lo = ((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8;
    // The odd bytes are shifted down before multiplying, so their products stay in 16-bit lanes
    // too. Bytes 100 and 200 with w = 64 give (19200 + 12800 + 128) >> 8 = 125.
    const std::uint32_t hi = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) >> 8;
    return (lo & 0x00FF00FFu) | ((hi & 0x00FF00FFu) << 8);
}
// out = (a * (256 - w) + b * w + 128) / 256 per byte; in 16 bits, as 255 * 256 + 128 fits.
void BlendRows(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t w, std::uint8_t* out, size_t bytes) {
    const auto w1 = static_cast<std::uint16_t>(w), w0 = static_cast<std::uint16_t>(256 - w);
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), vw0 = _mm_set1_epi16(static_cast<short>(w0)),
                  vw1 = _mm_set1_epi16(static_cast<short>(w1)), half = _mm_set1_epi16(128);
    // Handles four pixels at a time with unaligned loads; the scalar loop below finishes the
    // remainder, or does all the work without SSE2.
    for (; i + 16 <= bytes; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        auto lane = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, vw0), _mm_mullo_epi16(y, vw1)), half), 8);
        };
        const __m128i lo = lane(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
        const __m128i hi = lane(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * w0 + b[i] * w1 + 128) >> 8);
}
} // namespace

void BilinearStretch::Setup(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    m_sw = std::max(0, srcWidth);
    m_sh = std::max(0, srcHeight);
    m_dw = std::max(0, dstWidth);
    m_dh = std::max(0, dstHeight);
    m_x0.resize(static_cast<size_t>(m_dw));
    m_x1.resize(static_cast<size_t>(m_dw));
    m_wx.resize(static_cast<size_t>(m_dw));
    // A zero-width source would give std::clamp an upper bound below its lower one. Rows returns
    // early in that case, so the tables go unread.
    if (m_sw > 0)
        for (int x = 0; x < m_dw; ++x) StretchTap(x, m_sw, m_dw, m_x0[x], m_x1[x], m_wx[x]);
    for (auto& row : m_rows) row.assign(static_cast<size_t>(m_dw) * 4, 0);
    // Rows stretched for the previous sizes are forgotten; -1 matches no row, as taps are clamped
    // to 0 or more.
    m_rowOf[0] = m_rowOf[1] = -1;
}

const std::uint8_t* BilinearStretch::Across(const std::uint8_t* src, int row, int avoid) {
    for (int k = 0; k < 2; ++k)
        if (m_rowOf[k] == row) return m_rows[k].data();
    // Going from rows 3 and 4 to 4 and 5, row 4 is found in the cache and row 5 replaces row 3.
    // Overwriting row 4 would spoil the pointer Rows still holds for the blend.
    const int slot = m_rowOf[0] == avoid ? 1 : 0; // keep the other row this destination row needs
    const std::uint8_t* in = src + static_cast<size_t>(row) * m_sw * 4;
    auto* out = reinterpret_cast<std::uint32_t*>(m_rows[slot].data());
    m_rowOf[slot] = row;
    // Exact doubling has fixed weights, so it can skip the column tables and still produce the
    // same pixels.
    if (m_dw == 2 * m_sw) {
        Double(in, out);
        return m_rows[slot].data();
    }
    for (int x = 0; x < m_dw; ++x) {
        std::uint32_t a, b;
        std::memcpy(&a, in + m_x0[x] * 4, 4);
        std::memcpy(&b, in + m_x1[x] * 4, 4);
        out[x] = LerpPixel(a, b, m_wx[x]);
    }
    return m_rows[slot].data();
}

// Twice as wide (the default scale of one half): destination pixel 2i reads source
// i - 1/4 and 2i + 1 reads i + 1/4, weights 3/4 and 1/4 (192 and 64 of 256).
void BilinearStretch::Double(const std::uint8_t* in, std::uint32_t* out) const {
    auto px = [&](int i) {
        std::uint32_t p;
        std::memcpy(&p, in + std::clamp(i, 0, m_sw - 1) * 4, 4);
        return p;
    };
    auto scalar = [&](int i) {
        out[2 * i] = LerpPixel(px(i - 1), px(i), 192);
        out[2 * i + 1] = LerpPixel(px(i), px(i + 1), 64);
    };
    int i = 0;
    // Source pixel 0 goes alone because the vector loop loads from i - 1; its left neighbour is
    // clamped to itself.
    scalar(i++);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), w64 = _mm_set1_epi16(64), w192 = _mm_set1_epi16(192),
                  half = _mm_set1_epi16(128);
    auto lerp = [&](__m128i a, __m128i b, __m128i wa, __m128i wb) {
        auto lane = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, wb)), half), 8);
        };
        return _mm_packus_epi16(lane(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                lane(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)));
    };
    for (; i + 4 < m_sw; i += 4) { // source pixels i - 1 .. i + 4 are all inside
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (i - 1) * 4));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (i + 1) * 4));
        const __m128i even = lerp(a, b, w64, w192), odd = lerp(b, c, w192, w64);
        // even holds outputs 2i, 2i + 2, 2i + 4 and 2i + 6, and odd the ones between; interleaving
        // them gives eight consecutive pixels.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi32(even, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 4), _mm_unpackhi_epi32(even, odd));
    }
#endif
    // Finishes the tail, including the last pixel, whose right neighbour must be clamped. With
    // m_sw = 10 the vector loop covers 1 to 8 and this covers 9.
    for (; i < m_sw; ++i) scalar(i);
}

void BilinearStretch::Rows(const std::uint8_t* src, int firstRow, int rowCount, std::uint8_t* dst) {
    if (m_sw <= 0 || m_sh <= 0 || m_dw <= 0) return;
    // Cached rows belong to the image they were read from.
    if (firstRow == 0 || src != m_lastSource) m_rowOf[0] = m_rowOf[1] = -1;
    // Only the address is remembered, so new pixels in the same buffer are noticed only when the
    // bands restart at row 0.
    m_lastSource = src;
    const size_t bytes = static_cast<size_t>(m_dw) * 4;
    for (int r = 0; r < rowCount; ++r) {
        int y0, y1;
        std::uint32_t wy;
        StretchTap(firstRow + r, m_sh, m_dh, y0, y1, wy);
        const std::uint8_t* a = Across(src, y0, y1);
        std::uint8_t* out = dst + static_cast<size_t>(r) * bytes;
        // One stretched row is enough here. Doubling a height of 2 copies destination rows 0 and
        // 3, whose taps clamp to one row, and blends rows 1 and 2.
        if (wy == 0 || y1 == y0) {
            std::memcpy(out, a, bytes);
            continue;
        }
        const std::uint8_t* b = Across(src, y1, y0);
        BlendRows(a, b, wy, out, bytes);
    }
}

} // namespace engine
