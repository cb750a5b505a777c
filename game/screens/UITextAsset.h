// Fills the Text on its object with a text asset loaded by name (the terms and
// privacy pages keep their long texts in assets/text). A missing asset leaves
// the text as the template wrote it.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class UITextAsset : public engine::Component {
public:
    std::string TextAssetName;

protected:
    void Awake() override;
};

} // namespace game
