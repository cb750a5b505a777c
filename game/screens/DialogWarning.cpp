/*
 * Sizes a toast from the length of its text, without measuring glyphs, and schedules its own
 * removal.
 */
#include "game/screens/DialogWarning.h"

#include "engine/core/GameObject.h"
#include "engine/text/Utf8.h"

namespace game {

int DialogWarning::Utf16Length(std::string_view utf8) {
    int units = 0;
    // Next moves pos past the character it decodes, so the loop header has no step.
    for (size_t pos = 0; pos < utf8.size();) units += engine::Utf8::Next(utf8, pos) > 0xFFFF ? 2 : 1;
    return units;
}

void DialogWarning::AddText(const std::string& str, float liveTime) {
    if (engine::Text* text = WarningContent.Get()) text->SetText(str);
    if (engine::RectTransform* back = m_RectTransform.Get()) {
        // Five one-unit characters give 55 x 5 + 50 = 325; empty text gives 50.
        float width = kWidthPerUnit * static_cast<float>(Utf16Length(str)) + kWidthPadding;
        back->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
        back->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, kHeight);
    }
    engine::Destroy(&GetGameObject(), liveTime);
}

} // namespace game
