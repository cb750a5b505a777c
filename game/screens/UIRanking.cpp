/*
 * Awake records where the rows stand and fills in portraits and names; Update then uses those
 * recorded positions as slots and moves each rider's row to the slot of its place. The slots have
 * to be captured before Update first moves a row.
 */
#include "game/screens/UIRanking.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypeRegistry.h"
#include "game/race/GameCentral.h"
#include "game/riders/CharacterInfo.h"

namespace game {

using namespace engine;

void UIRanking::Awake() {
    rawImagesPosition.clear();
    for (const auto& row : rawImages) {
        RectTransform* rect = row.Get();
        // A missing row still adds an entry, so that index p keeps meaning place p for the rows
        // after it.
        rawImagesPosition.push_back(rect ? rect->AnchoredPosition() : Vector2{});
    }
    const auto& names = CharacterInfo::Instance().CharacterNames;
    for (size_t n = 0; n < RawImagePortrait.size(); ++n)
        if (RawImage* portrait = RawImagePortrait[n].Get())
            portrait->texture = Resources::Load<Texture>("portrait" + std::to_string(n));
    // Labels beyond the known names keep their text.
    for (size_t n = 0; n < TextPortrait.size() && n < names.size(); ++n)
        if (Text* name = TextPortrait[n].Get()) name->SetText(names[n]);
}

void UIRanking::Update() {
    // A copy: the standings are replaced, never edited, so this snapshot stays whole.
    const std::vector<int> places = GameCentral::RankAbsolute;
    for (size_t n = 0; n < rawImages.size() && n < places.size(); ++n) {
        const int place = places[n];
        RectTransform* row = rawImages[n].Get();
        // If places[0] is 2, rider 0's row goes to slot 2; a place outside the recorded slots
        // leaves the row where it is.
        if (!row || place < 0 || static_cast<size_t>(place) >= rawImagesPosition.size()) continue;
        row->SetAnchoredPosition(rawImagesPosition[static_cast<size_t>(place)]);
    }
}

void UIRanking::RegisterUiType() {
    UiTypeRegistry::Register<UIRanking>("UIRanking")
        .Field("rawImages", &UIRanking::rawImages)
        .Field("RawImagePortrait", &UIRanking::RawImagePortrait)
        .Field("TextPortrait", &UIRanking::TextPortrait);
}

} // namespace game
