// The in-race standings column: one row per rider (portrait and name), each row
// moved every frame to the slot of its rider's current place.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RawImage;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class UIRanking : public engine::Component {
public:
    // By rider index: the row, its portrait and its name label.
    std::vector<engine::Handle<engine::RectTransform>> rawImages;
    std::vector<engine::Handle<engine::RawImage>> RawImagePortrait;
    std::vector<engine::Handle<engine::Text>> TextPortrait;
    // The rows' anchored positions when the panel was made: slot p is place p.
    std::vector<engine::Vector2> rawImagesPosition;

    static void RegisterUiType();

protected:
    void Awake() override;
    void Update() override;
};

} // namespace game
