/*
 * Keeps the wheel designs as a constant table and hands out references into it by catalogue
 * number. A row's position is its number, so moving or inserting a row changes which wheel a
 * stored number means. The table lasts as long as the program, so a caller may hold on to the
 * reference WheelDesign gives it.
 */
#include "game/content/equipment/MotorbikeWheelDesign.h"

#include <array>

namespace game {

namespace {

using engine::Color;
using S = MotorbikeWheelDesign::Spokes;

// Tyre colour of every row. Rows 0-7 and 16-17 also take it for the sidewall, so those tyres show
// no coloured band.
constexpr Color kRubber = Color::Hex(0x1C1C1F);
// Sidewall of rows 8-11. Rows 13 and 15 write the same value out by hand for a spoke and a rim, so
// a change here does not reach them.
constexpr Color kGold = Color::Hex(0xE8B923);
constexpr Color kFlame = Color::Hex(0xE8422A);

// By catalogue number: names in EquipFixedProperty.
constexpr std::array<MotorbikeWheelDesign, kMotorbikeWheelDesignCount> kDesigns{{
    {S::Star, 5, kRubber, kRubber, Color::Hex(0xC8CDD2), Color::Hex(0xF5D547), Color::Hex(0x8A8F96)},     // 星芒
    {S::Straight, 6, kRubber, kRubber, Color::Hex(0x7C7368), Color::Hex(0xA89C8C), Color::Hex(0x4E4A45)}, // 碎岩
    {S::Blade, 5, kRubber, kRubber, Color::Hex(0xC0262D), Color::Hex(0xFF7A1A), Color::Hex(0x3A3A3F)},    // 赤炎
    {S::Twin, 4, kRubber, kRubber, Color::Hex(0xB0174F), Color::Hex(0xFF6F91), Color::Hex(0xE8E8EC)},     // 心火
    {S::Disc, 1, kRubber, kRubber, Color::Hex(0x1C8C8C), Color::Hex(0x7FE0D6), Color::Hex(0x10262A)},     // 瞳
    {S::Star, 8, kRubber, kRubber, Color::Hex(0xE06A10), Color::Hex(0xFFC23D), Color::Hex(0x5A2A0A)},     // 爆星
    {S::Blade, 3, kRubber, kRubber, Color::Hex(0x2AA6C9), Color::Hex(0xEAF8FF), Color::Hex(0x2B3A44)},    // 追风
    {S::Straight, 8, kRubber, kRubber, Color::Hex(0xC81E2A), Color::Hex(0x1F4FB8), Color::Hex(0xE8E8EC)}, // 蜘蛛侠
    {S::Blade, 4, kRubber, kGold, Color::Hex(0x2A2238), Color::Hex(0x7A4FD0), Color::Hex(0x111116)},      // 影之刃
    {S::Blade, 3, kRubber, kGold, Color::Hex(0x8C6A3C), Color::Hex(0xB8BEC6), Color::Hex(0x3C3C40)},      // 战斧
    {S::Twin, 3, kRubber, kGold, Color::Hex(0x1E3FA8), Color::Hex(0xFFE14A), Color::Hex(0xDDE6FF)},       // 雷霆
    {S::Straight, 6, kRubber, kGold, Color::Hex(0xF2F2F2), Color::Hex(0x3FC1FF), Color::Hex(0xFF4FA8)},   // 飞彩色
    {S::Disc, 1, kRubber, kFlame, Color::Hex(0xD9B24C), Color::Hex(0xF7F1DE), Color::Hex(0x6A1F1F)},      // 天眼
    {S::Star, 6, kRubber, kFlame, Color::Hex(0xEDEDED), Color::Hex(0xE8B923), Color::Hex(0x44444A)},      // 使者
    {S::Blade, 6, kRubber, kFlame, Color::Hex(0x18C46A), Color::Hex(0xB6FF5C), Color::Hex(0x0E3A24)},     // 流光
    {S::Twin, 5, kRubber, kFlame, Color::Hex(0xE8B923), Color::Hex(0x5E2B8C), Color::Hex(0xF7E7A8)},      // 贵族
    {S::Blade, 5, kRubber, kRubber, Color::Hex(0xD6DADF), Color::Hex(0x2A2A2E), Color::Hex(0xD6DADF)},    // 刀锋
    {S::Blade, 7, kRubber, kRubber, Color::Hex(0x1F8C99), Color::Hex(0xEFFFFF), Color::Hex(0x0F3C44)},    // 旋风
}};

} // namespace

const MotorbikeWheelDesign& WheelDesign(int identify) {
    // Must come before the cast: as size_t, -1 would become a huge index. With 18 wheels, 17 is
    // the last number that passes, while -1 and 18 both give row 0.
    if (identify < 0 || identify >= kMotorbikeWheelDesignCount) return kDesigns[0];
    return kDesigns[static_cast<size_t>(identify)];
}

} // namespace game
