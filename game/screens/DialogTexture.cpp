/*
 * Fills the caption and pictures of a pop-up through handles, skipping a part whose handle gives
 * null, and destroys the whole object on closing.
 */
#include "game/screens/DialogTexture.h"

#include "engine/core/GameObject.h"
#include "game/audio/SoundEmitter.h"

namespace game {

void DialogTexture::AddInfo(const std::string& name, std::shared_ptr<engine::Texture> texture) {
    if (engine::Text* text = TextName.Get()) text->SetText(name);
    if (engine::RawImage* icon = RawImageIcon.Get()) icon->texture = std::move(texture);
}

void DialogTexture::AddInfo(const std::string& name, std::shared_ptr<engine::Texture> texture,
                            std::shared_ptr<engine::Texture> bk) {
    // Shares the null checks with the two-argument version; texture is moved on and must not be
    // used after this call.
    AddInfo(name, std::move(texture));
    if (engine::RawImage* back = RawImageBack.Get()) back->texture = std::move(bk);
}

void DialogTexture::CloseUI() {
    SoundEmitter::PlayAudioClipSound("button");
    engine::Destroy(&GetGameObject());
}

} // namespace game
