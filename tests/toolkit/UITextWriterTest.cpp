/*
 * Checks the typewriter effect of a text component frame by frame: when each character appears,
 * when the completion callback runs, and what cuts a writing short. The fixture puts a text and
 * its writer on one object, and the tests start a writing, advance the clock by whole frames and
 * read the text. The first step falls on frame 12 and later ones come every 6 frames, which is
 * where the frame counts throughout come from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/toolkit/UITextWriter.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;
using game::UITextWriter;

namespace {

class UITextWriterTyping : public toolkit_test::ToolkitScene {
protected:
    Text* text = nullptr;
    UITextWriter* writer = nullptr;

    // The Text is added before the writer that drives it, and starts as "old" so that clearing it
    // can be seen.
    void SetUp() override {
        ToolkitScene::SetUp();
        RectTransform* rect = RectTransform::Create("Line");
        text = rect->GetGameObject().AddComponent<Text>();
        text->text = "old";
        writer = rect->GetGameObject().AddComponent<UITextWriter>();
    }
    // What the text shows after each of `frames` frames, where it changed.
    std::vector<std::pair<int, std::string>> Watch(int frames) {
        std::vector<std::pair<int, std::string>> seen;
        // Starting from the current text means that a clear made before the call is not reported
        // as a change.
        std::string last = text->text;
        for (int i = 1; i <= frames; ++i) {
            Frame();
            // The assignment inside the call records the new text and makes it the next one to
            // compare with.
            if (text->text != last) seen.emplace_back(i, last = text->text);
        }
        return seen;
    }
};

TEST_F(UITextWriterTyping, OneUnitEveryTenthOfASecondAfterAFifthThenOneCallback) {
    writer->SetTextWriting("你好吗", [this] { ++calls; });
    EXPECT_EQ(text->text, "") << "cleared at once";
    const auto seen = Watch(40);
    // 0.2 s is frame 12 at 60 frames per second, then every 6 frames.
    const std::vector<std::pair<int, std::string>> expected = {{12, "你"}, {18, "你好"}, {24, "你好吗"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(writer->IsWriting());
}

TEST_F(UITextWriterTyping, CountsUtf16UnitsSoAPairShowsOnlyWhenWhole) {
    EXPECT_EQ(UITextWriter::Utf16Length("a😀b"), 4);
    EXPECT_EQ(UITextWriter::Utf16Length("中文"), 2);
    // The emoji takes two UTF-16 units, so a cut after 2 units falls inside it and gives only "a".
    // A count of 5, past the end, gives the whole text.
    const std::vector<std::string> prefixes = {"", "a", "a", "a😀", "a😀b", "a😀b"};
    for (int n = 0; n < static_cast<int>(prefixes.size()); ++n)
        EXPECT_EQ(UITextWriter::Utf16Prefix("a😀b", n), prefixes[n]) << n;

    writer->SetTextWriting("a😀b", [this] { ++calls; });
    Frames(12 + 6 * 2);
    EXPECT_EQ(text->text, "a😀");
    EXPECT_EQ(calls, 0) << "four units: one step to go";
    Frames(6);
    EXPECT_EQ(text->text, "a😀b");
    EXPECT_EQ(calls, 1);
}

TEST_F(UITextWriterTyping, StopWriteShowsEverythingAndCallsBackOnlyOnce) {
    writer->SetTextWriting("一二三四五", [this] { ++calls; });
    // Frame 13 is one past the first step, so one character is showing and four are still to come.
    Frames(13);
    writer->StopWrite();
    EXPECT_EQ(text->text, "一二三四五");
    EXPECT_EQ(calls, 1);
    writer->StopWrite();
    Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text->text, "一二三四五") << "no further steps";
}

TEST_F(UITextWriterTyping, SetTextNoWritingShowsTheNewTextAndCallsThePendingCallback) {
    writer->SetTextWriting("慢慢地", [this] { ++calls; });
    Frames(13);
    // The pending callback runs although its own text was never shown in full.
    writer->SetTextNoWriting("马上");
    EXPECT_EQ(text->text, "马上");
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(text->text, "马上");
    EXPECT_EQ(calls, 1);
}

TEST_F(UITextWriterTyping, ANewWritingDropsTheOldCallbackUncalled) {
    int first = 0;
    writer->SetTextWriting("第一", [&] { ++first; });
    Frames(13);
    writer->SetTextWriting("第二", [this] { ++calls; });
    EXPECT_EQ(text->text, "");
    // Watch counts from 1 again, so frame 12 here means that the 13 frames of the first writing
    // were not carried over.
    const auto seen = Watch(30);
    EXPECT_EQ(seen.front(), (std::pair<int, std::string>{12, "第"})) << "timing starts again";
    EXPECT_EQ(text->text, "第二");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(UITextWriterTyping, ACallbackMayStartTheNextWritingWithItsOwnCallback) {
    int second = 0;
    // The callback runs inside the writer's last step, so the callback it sets must survive the
    // return to that step. The second text then needs 12 + 6 = 18 frames of its own.
    writer->SetTextWriting("一", [&] { writer->SetTextWriting("二三", [&] { ++second; }); });
    Frames(12);
    EXPECT_EQ(text->text, "") << "the first writing ended and the next one began";
    Frames(18);
    EXPECT_EQ(text->text, "二三");
    EXPECT_EQ(second, 1);
}

TEST_F(UITextWriterTyping, SlowMotionSlowsTheWriting) {
    rt.Clock().timeScale = 0.5f;
    writer->SetTextWriting("慢", [this] { ++calls; });
    // At half speed the 0.2 s wait takes 24 frames: nothing may show after 23, and the frame past
    // 24 leaves room for rounding.
    Frames(23);
    EXPECT_EQ(text->text, "");
    Frames(2);
    EXPECT_EQ(text->text, "慢");
    EXPECT_EQ(calls, 1);
}

TEST_F(UITextWriterTyping, AnEmptyTextFinishesOnTheFirstStep) {
    writer->SetTextWriting("", [this] { ++calls; });
    // There is nothing to show, yet the callback still waits for the first step on frame 12 and
    // does not run inside SetTextWriting.
    Frames(11);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text->text, "");
}

} // namespace
