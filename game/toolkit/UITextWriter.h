// Typewriter effect for an interface text: shows one more UTF-16 unit every
// 0.1 s of game time (the first after 0.2 s) and reports once when the whole
// text shows, whether by the last step, StopWrite or SetTextNoWriting.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class UITextWriter : public engine::Component {
public:
    using OnWriteDelegate = std::function<void()>;

    OnWriteDelegate OnWriteFinish;

    // Starts writing `textStr`; a callback of a writing still in progress is dropped uncalled.
    void SetTextWriting(const std::string& textStr);
    void SetTextWriting(const std::string& textStr, OnWriteDelegate writeFinishCallback);
    // Shows `textStr` whole at once and calls the pending callback.
    void SetTextNoWriting(const std::string& textStr);
    // Shows the whole text at once and calls the pending callback.
    void StopWrite();

    const std::string& FullText() const { return fullStr; }
    int CurrentIndex() const { return currIndex; }
    int TextLength() const { return textLeng; }
    bool IsWriting() const { return IsInvoking(kStepName); }

    // Length in UTF-16 units, and the longest prefix of at most `units` of them
    // that does not split a surrogate pair (UTF-8 in, UTF-8 out).
    static int Utf16Length(const std::string& utf8);
    static std::string Utf16Prefix(const std::string& utf8, int units);

private:
    static constexpr const char* kStepName = "UITextWriter.Write";

    engine::Text* FindText();
    void Show(const std::string& value);
    void WriteStep();
    void Finish();

    engine::Handle<engine::Text> text;
    std::string fullStr;
    int currIndex = 0;
    int textLeng = 0;
};

} // namespace game
