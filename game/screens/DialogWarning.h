// The toast ("AlertDialog"): a text on a background sized to the text, which
// removes itself after a while.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class DialogWarning : public engine::Component {
public:
    static constexpr float kWidthPerUnit = 55;
    static constexpr float kWidthPadding = 50;
    static constexpr float kHeight = 100;

    engine::Handle<engine::RectTransform> m_RectTransform; // the background
    engine::Handle<engine::Text> WarningContent;

    void AddText(const std::string& str) { AddText(str, 2); }
    // Text, background width 55 x (UTF-16 code units) + 50 and height 100, gone after liveTime seconds.
    void AddText(const std::string& str, float liveTime);

    // How many UTF-16 code units the UTF-8 text takes (characters beyond U+FFFF take two).
    static int Utf16Length(std::string_view utf8);

protected:
    void OnEnable() override { m_placement.OnShown(*this); }

private:
    FirstShowPlacement m_placement;
};

} // namespace game
