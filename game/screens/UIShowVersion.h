// The version label: "当前版本：V" followed by the app's version text.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class UIShowVersion : public engine::Component {
public:
    static constexpr const char* kPrefix = "当前版本：V";

    engine::Handle<engine::Text> TextVersion;

    static std::string VersionText();

protected:
    void OnEnable() override;
};

} // namespace game
