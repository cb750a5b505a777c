// The six riders' display names by rider index (0 is the player); the in-race
// standings show them beside the portraits.
#pragma once

#include <array>
#include <string>

namespace game {

class CharacterInfo {
public:
    static CharacterInfo& Instance();

    std::array<std::string, 6> CharacterNames{"灵哲", "东宇", "安德烈", "紫凛", "加卡", "阿豪"};

private:
    CharacterInfo() = default;
};

} // namespace game
