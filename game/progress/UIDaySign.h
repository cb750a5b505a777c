// The daily sign-in screen ("UIDaySign"): one diamond reward per day of the month
// along a seven-step cycle, doubled by a rewarded video, with a one-time
// equipment bonus on the first seventh step. The date is DateTimeNow, set once
// per launch by the network time query (GetTimeFromNetwork.h).
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/progress/GetTimeFromNetwork.h"
#include "game/screens/DialogPlacement.h"

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace game {

class UIDaySign : public engine::Component {
public:
    // Plain preference keys, stored in the clear.
    static constexpr const char* UIDAYSIGN_LAST_DAY_FLAG = "UIDAYSIGNLASTDAYFLAG";
    static constexpr const char* UIDAYSIGN_REWARD_INDEX = "UIDAYSIGNREWARDINDEX";
    static constexpr const char* UIDAYSIGN_REWARD_EQUIPS_KEY = "UIDAYSIGNREWARDEQUIPS";
    static constexpr std::array<int, 7> RewardDiamong{30, 40, 50, 80, 100, 150, 200};
    static constexpr const char* kAdName = "DaySign";
    static constexpr const char* kSequenceName = "UIDaySign.InitTime";

    // The date of sign-in decisions; the minimum value until the time query answers.
    static DateTime DateTimeNow;
    // Raised when the date arrives and after each claim (the menu's red dot listens).
    static engine::Event<> ActionDaySignUpdate;

    // One overlay per step, shown once the step is claimed.
    std::vector<engine::Handle<engine::GameObject>> StepOverlays;
    // The claim buttons' panel, shown while today's claim is open.
    engine::Handle<engine::GameObject> RewardButtonUI;
    // The seventh step's equipment bonus, shown while it is still to be given.
    engine::Handle<engine::GameObject> RewardEquipUI;
    // The amount caption of each step, written from RewardDiamong.
    std::vector<engine::Handle<engine::Text>> TextRewards;
    // Today's reward inside the claim panel.
    engine::Handle<engine::Text> TextToday;
    // Shown instead of the claim panel: claimed today, or no date (offline).
    engine::Handle<engine::Text> TextStatus;

    // Start hook: runs the time query once on GameDrive.
    static void InitTime();
    static void RegisterStartHook(engine::Runtime& runtime);
    static void SetData(DateTime dateTime);

    // Over the plain preference keys. A stored value out of range reads as the
    // default, with one warning per run and value.
    static int CurrentDayFlag();
    static void SetCurrentDayFlag(int day);
    static int CurrentRewardIndex();
    static void SetCurrentRewardIndex(int index);
    // True while the one-time equipment bonus is still to be given (stored 0; given is 1).
    static bool UIDAYSIGN_REWARD_EQUIPS();
    static void SetUIDAYSIGN_REWARD_EQUIPS(bool toGive);

    // Today's claim is open: a real date (after 1998) whose day differs from the last claim's.
    static bool CanClaimToday();

    void UpdateData();
    // Claim buttons: 0 plain, 1 doubled by a rewarded video "DaySign"; others do nothing.
    void GetTodayReward(int point);
    // Rewarded-video callback; the video may end after the screen has closed.
    static void GetTodayRewardAD(bool sccess);
    // Grants the current step once; nothing when today's claim is not open or its
    // day could not be stored (so a failed save never leads to a second grant).
    static void RewardDiamond(bool AD);
    void CloseUI();

    // Back to a fresh launch: minimum date, time query not started (tests).
    static void ResetForTests();

protected:
    void OnEnable() override;
    void Awake() override;

private:
    FirstShowPlacement m_placement;
    engine::Subscription m_update;
};

} // namespace game
