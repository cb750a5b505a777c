// Bilinear resize of 8-bit, four-channel pixels with the sample positions of GL's
// GL_LINEAR filter and clamp-to-edge: destination pixel (x, y) reads the source at
// ((x + 0.5) * sw / dw - 0.5, (y + 0.5) * sh / dh - 0.5). The weights are 8-bit
// fixed point, as a software GL's filtering uses, so the result matches a GL
// stretch to within one level per channel. The channel order passes through.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class BilinearStretch {
public:
    // Rows are tightly packed, 4 bytes a pixel; any row order, as long as both agree.
    void Setup(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    // Writes destination rows [firstRow, firstRow + rowCount) into `dst` (rowCount
    // rows of dstWidth pixels) from the whole source image; bands of one image come
    // in order, a new image starts at row 0.
    void Rows(const std::uint8_t* src, int firstRow, int rowCount, std::uint8_t* dst);

    int SrcWidth() const { return m_sw; }
    int SrcHeight() const { return m_sh; }
    int DstWidth() const { return m_dw; }
    int DstHeight() const { return m_dh; }

private:
    // One source row stretched across, cached (neighbouring destination rows share
    // it) without evicting the row `avoid`.
    const std::uint8_t* Across(const std::uint8_t* src, int row, int avoid);
    void Double(const std::uint8_t* in, std::uint32_t* out) const;

    int m_sw = 0, m_sh = 0, m_dw = 0, m_dh = 0;
    std::vector<int> m_x0, m_x1;          // source columns per destination column
    std::vector<std::uint32_t> m_wx;      // weight of x1 (0..256)
    std::vector<std::uint8_t> m_rows[2];  // two source rows stretched across
    int m_rowOf[2] = {-1, -1};
    const std::uint8_t* m_lastSource = nullptr;
};

} // namespace engine
