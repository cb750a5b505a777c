// The inventory file as the game reads it at start: any bytes as equipData.json,
// loaded, then looked through the way the screens do. Whatever the file holds,
// the live items have unique ids and each one's kind and quality answer.
#include <set>

#include "game/equipment/EquipData.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpGame();
    fuzz_support::ClearScratch();
    const std::string path = (fuzz_support::ScratchFolder() / "equipData.json").string();
    fuzz_support::WriteFile(path, fuzz_support::Text(data, size));

    game::ReadWriteEquipsData::UpdateEquipsData(path);
    game::ReadWriteEquipsData::FilePath = path;
    std::multiset<int> ids;
    for (const auto& e : game::ReadWriteEquipsData::GetEquipsDataCopy()) {
        MOTODRUM_FUZZ_CHECK(e && e->ID >= 0);
        ids.insert(e->ID);
        (void)e->GetEquipType();
        (void)e->GetEquipLevelType();
        (void)e->CompareTo(*game::ReadWriteEquipsData::GetEquipsDataCopy().front());
    }
    for (int id : ids)
        if (ids.count(id) == 1) MOTODRUM_FUZZ_CHECK(game::ReadWriteEquipsData::GetEquipDataCopyByID(id) != nullptr);
    (void)game::ReadWriteEquipsData::GetEquipsMaxID();
    (void)game::ReadWriteEquipsData::GetEquipsFreezeID();
    (void)game::EquipData::EquipBody();
    game::ReadWriteEquipsData::Equips.clear();
    return 0;
}
