/*
 * Checks the static haptics front, which passes pulses to whichever back end is installed, along
 * with the recording and SDL back ends behind it. Installing a back end releases the old one
 * before initialising the new, and installing null brings back a recorder. As the installed back
 * end is shared by the whole process, the tests of the front reset it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/audio/RecordingHapticsBackend.h"
#include "engine/audio/SdlHapticsBackend.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Writes every call into a journal that outlives the back end.
class JournalBackend final : public HapticsBackend {
public:
    // The journal is held by reference, so it must outlive the back end, whose last entry is
    // written on release.
    JournalBackend(std::vector<std::string>& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}
    void Initialize() override { m_journal.push_back(m_label + ".Initialize"); }
    void Release() override { m_journal.push_back(m_label + ".Release"); }
    void Play(HapticPattern p) override { m_journal.push_back(m_label + "." + HapticPatternName(p)); }

private:
    std::vector<std::string>& m_journal;
    std::string m_label;
};

class HapticsFacade : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone, so a back end that refers to them has to be
    // replaced before the body ends.
    void TearDown() override { Haptics::Install(nullptr); }
};

TEST_F(HapticsFacade, DefaultRecordsWithoutSetUp) {
    Haptics::Install(nullptr);
    Haptics::Play(HapticPattern::Success);
    Haptics::Play(HapticPattern::HeavyImpact);
    // The cast gives null for another kind of back end, so this also proves that null installed
    // the recorder.
    auto* recorder = dynamic_cast<RecordingHapticsBackend*>(&Haptics::Backend());
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(recorder->Initialized());
    EXPECT_EQ(recorder->Played(), (std::deque<HapticPattern>{HapticPattern::Success, HapticPattern::HeavyImpact}));
}

TEST_F(HapticsFacade, InstallReleasesTheOldBackEndAndInitialisesTheNew) {
    std::vector<std::string> journal;
    Haptics::Install(std::make_unique<JournalBackend>(journal, "a"));
    Haptics::Play(HapticPattern::Selection);
    Haptics::Install(std::make_unique<JournalBackend>(journal, "b"));
    Haptics::Play(HapticPattern::Failure);
    // Releases "b" while the journal still exists. The warning pulse that follows goes to the
    // recorder and so is missing from the expected entries.
    Haptics::Install(nullptr);
    Haptics::Play(HapticPattern::Warning);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Initialize", "a.Selection", "a.Release", "b.Initialize", "b.Failure",
                                                 "b.Release"}));
    EXPECT_TRUE(dynamic_cast<RecordingHapticsBackend*>(&Haptics::Backend()));
}

TEST(HapticsRecorder, KeepsOnlyTheNewestPulses) {
    RecordingHapticsBackend recorder;
    for (size_t i = 0; i < RecordingHapticsBackend::kMaxRecords; ++i) recorder.Play(HapticPattern::LightImpact);
    // One pulse beyond the limit, of another pattern so it can be told apart: the size must stay
    // at the limit with this one last.
    recorder.Play(HapticPattern::SoftImpact);
    EXPECT_EQ(recorder.Played().size(), RecordingHapticsBackend::kMaxRecords);
    EXPECT_EQ(recorder.Played().back(), HapticPattern::SoftImpact);
}

TEST(HapticsSdl, WithoutADeviceSaysSoOnceAndPulsesDoNothing) {
    LogCapture log;
    SdlHapticsBackend backend;
    backend.Initialize();
    // Whether a device exists depends on the machine, and the expectations below hold just for the
    // case without one.
    if (backend.HasDevice()) GTEST_SKIP() << "this machine has a haptic device";
    for (HapticPattern p : {HapticPattern::Selection, HapticPattern::RigidImpact, HapticPattern::Failure}) backend.Play(p);
    // Initialising and releasing twice must neither fail nor repeat the message, so the count
    // below stays at one.
    backend.Initialize();
    backend.Release();
    backend.Release();
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "haptics:"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

} // namespace
