#include "game/equipment/UIEquips.h"

#include "engine/platform/App.h"
#include "game/equipment/EquipData.h"

namespace game {

engine::Event<> UIEquips::ActionUpdateEquipsUI;
engine::Event<> UIEquips::ActionUpdateEquipsModels;
int UIEquips::packLineCount = -1;
const std::map<std::string, std::string> UIEquips::EquipLevelTypeName{
    {"Common", "普通"}, {"Rare", "稀有"}, {"Legend", "传说"}, {"Epic", "史诗"}};

int UIEquips::PackLineCount() {
    if (packLineCount > 0) return packLineCount;
    const int width = engine::App::ScreenWidth(), height = engine::App::ScreenHeight();
    const float ratio = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 16.0f / 9.0f;
    packLineCount = ratio >= 1.78f ? 4 : ratio >= 1.34f ? 5 : 6;
    return packLineCount;
}

bool UIEquips::SetEquipInuse(int point, const Equip& equip) {
    const std::optional<EquipType> type = ParseEquipType(equip.m_EquipType);
    if (!type || point < 0 || point > 2) return false;
    const bool wantsBody = point == EquipData::kBodySlot;
    if (wantsBody != (*type == EquipType::MotorcycleBody)) return false;
    EquipData::SetEquip(point, equip.ID);
    ActionUpdateEquipsUI.Raise();
    return true;
}

// The instance half (layout, cells, flows) follows.

} // namespace game
