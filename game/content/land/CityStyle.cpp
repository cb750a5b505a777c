/*
 * Holds the fixed table of district looks and hands out one row by chunk index. CityStyleOf wraps
 * any index into the table and returns a reference to a static row, so callers may keep it for as
 * long as the program runs, as CityChunkBuilder does in its m_style member. The rows are const and
 * shared by everyone who asks for the same district. The facade painter and the chunk builder read
 * their colours and floor limits from the same row, which keeps a building's texture and its
 * surroundings in step.
 */
#include "game/content/land/CityStyle.h"

namespace game {

namespace {

using engine::Color;

// Rows are found by position, not by their district field, so they must stay in the order of the
// District enum. Values are matched to the CityStyle members by position too: most are colours, so
// two swapped ones still compile and only show on screen. A new member in the struct needs a value
// at the same place in each row. Where the facade wall is white, the building tint shows
// unchanged, while the dark wall of the night district darkens whatever tint is picked.
const std::array<CityStyle, CityStyleCount> kStyles{{
    // Downtown: glass towers over grey concrete.
    {District::Downtown, FacadeKind::Curtain, Color::Hex(0xDDE3EA), Color::Hex(0x3F6A94), Color::Hex(0x9FC4E6),
     Color::Hex(0x3A3D42), Color::Hex(0xF2F2F2), Color::Hex(0xD23C3C), Color::Hex(0xF4F4F4), Color::Hex(0xB9BCC2),
     Color::Hex(0x8E939A),
     {Color::Hex(0xC9D6E3), Color::Hex(0xE8E8E8), Color::Hex(0xA9B8C8), Color::Hex(0xD9CFC0)}, Color::Hex(0x6B7078),
     7, 15, Color::Hex(0x4F8F3A), Color::Hex(0x6B4B2E), Color::Hex(0xFFF2C2)},
    // Old town: red brick terraces with pitched roofs and cobbles.
    {District::OldTown, FacadeKind::Punched, Color::Hex(0xFFFFFF), Color::Hex(0x2E3440), Color::Hex(0xF2EEE6),
     Color::Hex(0x45413F), Color::Hex(0xE9DFC8), Color::Hex(0x8E8A84), Color::Hex(0xB5AFA6), Color::Hex(0xA89B88),
     Color::Hex(0x7A8C56),
     {Color::Hex(0xA4483A), Color::Hex(0x8C3B30), Color::Hex(0xB86A4B), Color::Hex(0x9A5A3C)}, Color::Hex(0x5A3A32),
     2, 4, Color::Hex(0x3F7A35), Color::Hex(0x5C4030), Color::Hex(0xFFD27A)},
    // Seaside: pastel houses on one side, beach and sea with palms on the other.
    {District::Seaside, FacadeKind::Shuttered, Color::Hex(0xFFFFFF), Color::Hex(0x7FB6D9), Color::Hex(0x2F8F83),
     Color::Hex(0x4A4A4E), Color::Hex(0xFFFFFF), Color::Hex(0x2F7FC1), Color::Hex(0xF5F5F5), Color::Hex(0xEADCC0),
     Color::Hex(0xE8D39A),
     {Color::Hex(0xF6E7B4), Color::Hex(0xF4C6B8), Color::Hex(0xBFE3E0), Color::Hex(0xFFFFFF)}, Color::Hex(0xC8553D),
     2, 3, Color::Hex(0x3E9B4F), Color::Hex(0x8A6A45), Color::Hex(0xFFF6D8)},
    // Night neon: dark blocks, lit windows and glowing signs.
    {District::NeonNight, FacadeKind::Lit, Color::Hex(0x2A2438), Color::Hex(0x151522), Color::Hex(0xFFD36B),
     Color::Hex(0x1F1F29), Color::Hex(0x38E0FF), Color::Hex(0xFF3FA4), Color::Hex(0x38E0FF), Color::Hex(0x3B3550),
     Color::Hex(0x25222F),
     {Color::Hex(0xFFFFFF), Color::Hex(0xD8D0FF), Color::Hex(0xFFD0E8), Color::Hex(0xC8F0FF)}, Color::Hex(0x1A1724),
     5, 12, Color::Hex(0x2E6B5A), Color::Hex(0x3A2E28), Color::Hex(0xFF5FD2)},
    // Park: lawns, hedges and trees, with pavilions behind.
    {District::Park, FacadeKind::Stucco, Color::Hex(0xFFFFFF), Color::Hex(0x44505C), Color::Hex(0xFFFFFF),
     Color::Hex(0x3E4147), Color::Hex(0xFFFFFF), Color::Hex(0x5E9E48), Color::Hex(0xE8E8E8), Color::Hex(0xC9B58E),
     Color::Hex(0x62A84A),
     {Color::Hex(0xF2E6CF), Color::Hex(0xE6D8BD), Color::Hex(0xFFF4DE), Color::Hex(0xE0E6D2)}, Color::Hex(0x7D4E3A),
     1, 3, Color::Hex(0x2F8A3A), Color::Hex(0x6A4A2C), Color::Hex(0xFFF2C2)},
    // Industrial: warehouses, chimneys, tanks and containers.
    {District::Industrial, FacadeKind::Metal, Color::Hex(0xFFFFFF), Color::Hex(0x39424A), Color::Hex(0xB8BEC4),
     Color::Hex(0x34363A), Color::Hex(0xF2C230), Color::Hex(0xF2C230), Color::Hex(0x2A2A2A), Color::Hex(0x9C9A94),
     Color::Hex(0x7D7B74),
     {Color::Hex(0x9DA8B0), Color::Hex(0xC2B59B), Color::Hex(0x8FA39A), Color::Hex(0xB0A8A0)}, Color::Hex(0x5C6166),
     2, 4, Color::Hex(0x56733C), Color::Hex(0x5A4632), Color::Hex(0xFFE39A)},
}};

} // namespace

const CityStyle& CityStyleOf(int index) {
    // The remainder of a negative number is negative or zero in C++, hence the second step: -1
    // gives -1, then 5, then 5. An index of 7 gives 1, then 7, then 1.
    const int i = ((index % CityStyleCount) + CityStyleCount) % CityStyleCount;
    return kStyles[static_cast<size_t>(i)];
}

} // namespace game
