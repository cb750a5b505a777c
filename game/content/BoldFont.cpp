/*
 * Picks the caption font from the settings and falls back to the engine's default face.
 */
#include "game/content/BoldFont.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace game {

std::shared_ptr<engine::Font> BoldFont() {
    // The initialiser runs once, so a failed load is remembered too and not tried again on later
    // calls.
    static const std::shared_ptr<engine::Font> bold = [] {
        const std::string path = engine::Settings::GetString("fonts", "boldFontPath", "");
        const int face = engine::Settings::GetInt("fonts", "boldFontFaceIndex", 0);
        return path.empty() ? nullptr : engine::Font::Load(path, face);
    }();
    if (bold) return bold;
    engine::Log::Warning("no bold font (setting \"boldFontPath\" in fonts.json): the default face is used");
    return engine::Font::Default();
}

} // namespace game
