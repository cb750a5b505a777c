/*
 * Reveals a string step by step in a Text component found on the same object. SetTextWriting
 * stores the string, resets the index and schedules WriteStep, which shows a longer prefix each
 * time and ends in Finish. StopWrite and SetTextNoWriting go straight to Finish, so the
 * cancelling, the full text and the callback are handled in one place.
 */
#include "game/toolkit/UITextWriter.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
constexpr float kFirstStepDelay = 0.2f;
constexpr float kStepInterval = 0.1f;

// Code points from 0x10000 up take a surrogate pair in UTF-16, hence two units.
int Utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }
} // namespace

int UITextWriter::Utf16Length(const std::string& utf8) {
    int units = 0;
    for (size_t pos = 0; pos < utf8.size();) units += Utf16Units(engine::Utf8::Next(utf8, pos));
    return units;
}

std::string UITextWriter::Utf16Prefix(const std::string& utf8, int units) {
    int taken = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t next = pos;
        const int width = Utf16Units(engine::Utf8::Next(utf8, next));
        if (taken + width > units) break; // half a surrogate pair shows nothing
        taken += width;
        pos = next;
    }
    return utf8.substr(0, pos);
}

engine::Text* UITextWriter::FindText() {
    if (!text) text = GetComponent<engine::Text>();
    return text.Get();
}

// Without a Text component nothing is drawn, but the steps and the final callback still run.
void UITextWriter::Show(const std::string& value) {
    if (engine::Text* t = FindText()) t->SetText(value);
}

void UITextWriter::SetTextWriting(const std::string& textStr) { SetTextWriting(textStr, nullptr); }

void UITextWriter::SetTextWriting(const std::string& textStr, OnWriteDelegate writeFinishCallback) {
    OnWriteFinish = std::move(writeFinishCallback);
    Show("");
    fullStr = textStr;
    currIndex = 0;
    textLeng = Utf16Length(fullStr);
    CancelInvoke();
    Invoke(kStepName, [this] { WriteStep(); }, kFirstStepDelay, kStepInterval);
}

void UITextWriter::SetTextNoWriting(const std::string& textStr) {
    FindText();
    fullStr = textStr;
    Finish();
}

void UITextWriter::StopWrite() { Finish(); }

void UITextWriter::WriteStep() {
    // For a text of one letter and one emoji the length is 3: step 1 shows the letter, step 2
    // still only the letter, step 3 both. An empty text has length 0, so the first step already
    // finishes.
    currIndex += 1;
    Show(Utf16Prefix(fullStr, currIndex));
    if (currIndex >= textLeng) Finish();
}

void UITextWriter::Finish() {
    CancelInvoke(kStepName);
    if (!fullStr.empty()) Show(fullStr);
    // Cleared before the call, so a callback that starts the next writing keeps its own callback.
    if (OnWriteDelegate done = std::exchange(OnWriteFinish, nullptr)) done();
}

} // namespace game
