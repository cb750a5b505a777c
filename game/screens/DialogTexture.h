// A picture pop-up: a caption over a picture, optionally on a background
// picture (a reward, a new item).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class DialogTexture : public engine::Component {
public:
    engine::Handle<engine::Text> TextName;
    engine::Handle<engine::RawImage> RawImageIcon;
    engine::Handle<engine::RawImage> RawImageBack;

    void AddInfo(const std::string& name, std::shared_ptr<engine::Texture> texture);
    void AddInfo(const std::string& name, std::shared_ptr<engine::Texture> texture, std::shared_ptr<engine::Texture> bk);
    // Plays "button" and destroys the pop-up.
    void CloseUI();

protected:
    void OnEnable() override { m_placement.OnShown(*this); }

private:
    FirstShowPlacement m_placement;
};

} // namespace game
