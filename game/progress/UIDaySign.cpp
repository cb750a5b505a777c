/*
 * Runs the daily sign-in: it fetches the date once, shows the reward row and grants one claim per
 * day. InitTime starts the time query, whose result reaches SetData; that stores the date and
 * raises ActionDaySignUpdate, on which open screens redraw through UpdateData. A claim enters
 * through GetTodayReward, directly or by way of a rewarded video, and ends in RewardDiamond. The
 * date, the event and the stored preferences are shared by all instances, so a claim can finish
 * after the screen that began it has closed.
 */
#include "game/progress/UIDaySign.h"

#include <set>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Texture.h"
#include "game/ads/AdvertisingAndAnalytics.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/progress/PlayerData.h"
#include "game/race/GameDrive.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/DialogTexture.h"

namespace game {

namespace day_sign {

// Taken from the reward table, so the stored index range, the wrap and the last-step bonus follow
// a change in its length.
constexpr int kStepCount = static_cast<int>(UIDaySign::RewardDiamong.size());
constexpr const char* kClaimedToday = "今日已签到，明天再来";
constexpr const char* kNoDate = "需要联网才能签到";

bool g_timeStarted = false;
// Bad stored values already reported this run, by key and value.
std::set<std::pair<std::string, int>> g_reported;

// The stored int when it lies in [low, high]; otherwise the fallback, reported once.
int ReadChecked(const char* key, int fallback, int low, int high) {
    const int value = engine::Prefs::GetInt(key, fallback);
    if (value >= low && value <= high) return value;
    // The insertion succeeds only the first time a pair is seen, which keeps a bad value from
    // being logged again at every redraw.
    if (g_reported.emplace(key, value).second)
        engine::Log::Warning("UIDaySign: stored \"", key, "\" is ", value, ", outside ", low, "..", high,
                             "; read as ", fallback);
    return fallback;
}

// Writes and reads back: the store logs its own failures but does not report them.
bool WriteChecked(const char* key, int value) {
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
    // The fallback is chosen to differ from the value: 1 when 0 was written, otherwise 0. A key
    // that was not stored therefore cannot pass for a successful write.
    return engine::Prefs::GetInt(key, value == 0 ? 1 : 0) == value;
}

// Only announces the reward; the balance was changed before, so a missing dialog costs the player
// nothing.
void ShowDiamonds(int amount) {
    engine::GameObject* dialog = DialogAlert::GetCustomUI("UIAlertTexture");
    if (!dialog) return;
    if (auto* texture = dialog->GetComponent<DialogTexture>())
        texture->AddInfo("钻石x" + std::to_string(amount), engine::Resources::Load<engine::Texture>("DialogDiamondIcon"));
    else
        engine::Log::Warning("UIDaySign: \"UIAlertTexture\" has no DialogTexture");
}

// Works on its own copy of the item, resetting its level and setting the quality before it is
// added. A negative result means it was not added, and then no dialog claims otherwise.
void GiveEquip(Equip item, EquipLevelType quality) {
    item.Level = 0;
    item.m_EquipLevelType = std::string(EquipLevelTypeName(quality));
    if (ReadWriteEquipsData::AddeEquipDataWhithUpdat(item) < 0) {
        engine::Log::Error("UIDaySign: the bonus item \"", item.Name, "\" could not be added to the inventory");
        return;
    }
    engine::GameObject* dialog = DialogAlert::GetCustomUI("UIAlertTextureEquip");
    if (!dialog) return;
    if (auto* texture = dialog->GetComponent<DialogTexture>())
        texture->AddInfo(EquipTitle(item), LoadEquipIcon(item), LoadEquipBackground(item));
    else
        engine::Log::Warning("UIDaySign: \"UIAlertTextureEquip\" has no DialogTexture");
}

} // namespace day_sign

DateTime UIDaySign::DateTimeNow;
engine::Event<> UIDaySign::ActionDaySignUpdate;

void UIDaySign::InitTime() {
    if (day_sign::g_timeStarted) return;
    GameDrive* drive = GameDrive::Instance();
    if (!drive) {
        engine::Log::Error("UIDaySign: no GameDrive to run the time query on");
        return;
    }
    // Set only once a GameDrive exists, so a call that came too early can be repeated, and set
    // before the sequence starts, so no second query can begin.
    day_sign::g_timeStarted = true;
    drive->StartSequence(kSequenceName, GetTimeFromNetwork::GetData(&UIDaySign::SetData));
}

void UIDaySign::RegisterStartHook(engine::Runtime& runtime) { runtime.AddStartHook(&UIDaySign::InitTime); }

void UIDaySign::SetData(DateTime dateTime) {
    // Stored before the event is raised, because the listeners read DateTimeNow and not an
    // argument.
    DateTimeNow = dateTime;
    ActionDaySignUpdate.Raise();
}

// -1 means no claim so far and matches no calendar day. A stored value outside -1 to 31, such as
// 45, also reads as -1.
int UIDaySign::CurrentDayFlag() { return day_sign::ReadChecked(UIDAYSIGN_LAST_DAY_FLAG, -1, -1, 31); }
void UIDaySign::SetCurrentDayFlag(int day) { engine::Prefs::SetInt(UIDAYSIGN_LAST_DAY_FLAG, day); }

int UIDaySign::CurrentRewardIndex() {
    return day_sign::ReadChecked(UIDAYSIGN_REWARD_INDEX, 0, 0, day_sign::kStepCount - 1);
}
void UIDaySign::SetCurrentRewardIndex(int index) { engine::Prefs::SetInt(UIDAYSIGN_REWARD_INDEX, index); }

// The stored sense is inverted: 0 or no entry means the equipment is still to be given, 1 that it
// has been.
bool UIDaySign::UIDAYSIGN_REWARD_EQUIPS() { return engine::Prefs::GetInt(UIDAYSIGN_REWARD_EQUIPS_KEY, 0) == 0; }
void UIDaySign::SetUIDAYSIGN_REWARD_EQUIPS(bool toGive) {
    engine::Prefs::SetInt(UIDAYSIGN_REWARD_EQUIPS_KEY, toGive ? 0 : 1);
}

// The year test keeps claims closed while the date is still the minimum (year 1), that is, before
// the query delivers or while offline.
bool UIDaySign::CanClaimToday() { return DateTimeNow.day != CurrentDayFlag() && DateTimeNow.year > 1998; }

// The date may arrive after the screen has opened, so the screen redraws on the event as well as
// when it is enabled.
void UIDaySign::Awake() { m_update = ActionDaySignUpdate.Subscribe(this, &UIDaySign::UpdateData); }

void UIDaySign::OnEnable() {
    m_placement.OnShown(*this);
    UpdateData();
}

void UIDaySign::UpdateData() {
    const int i = CurrentRewardIndex();
    engine::Log::Info("######", DateTimeNow.ToString());
    const bool canClaim = CanClaimToday();
    // k is the number of steps drawn as done. Index 2 marks steps 0 and 1. Claiming the last step
    // wraps the index to 0, so index 0 with no claim open marks the whole row instead of none of
    // it.
    const int k = canClaim || i != 0 ? i : day_sign::kStepCount;
    for (size_t n = 0; n < StepOverlays.size(); ++n)
        if (engine::GameObject* overlay = StepOverlays[n].Get()) overlay->SetActive(static_cast<int>(n) < k);
    for (size_t n = 0; n < TextRewards.size() && n < RewardDiamong.size(); ++n)
        if (engine::Text* text = TextRewards[n].Get()) text->SetText("x" + std::to_string(RewardDiamong[n]));

    const bool bonus = UIDAYSIGN_REWARD_EQUIPS();
    if (engine::GameObject* panel = RewardButtonUI.Get()) panel->SetActive(canClaim);
    if (engine::GameObject* equips = RewardEquipUI.Get()) equips->SetActive(bonus);
    // On the last step with the bonus pending, the equipment is the reward and the diamonds are
    // offered only for watching the video, which matches what RewardDiamond pays.
    if (engine::Text* today = TextToday.Get())
        today->SetText(i == day_sign::kStepCount - 1 && bonus
                           ? "装备大礼包 · 看视频再得x" + std::to_string(RewardDiamong.back())
                           : "今日奖励：钻石x" + std::to_string(RewardDiamong[static_cast<size_t>(i)]));
    if (engine::Text* status = TextStatus.Get()) {
        status->GetGameObject().SetActive(!canClaim);
        // A claim can be closed for two reasons, and the year tells them apart: a real date means
        // today is already claimed, the minimum date means none has arrived.
        status->SetText(DateTimeNow.year > 1998 ? day_sign::kClaimedToday : day_sign::kNoDate);
    }
}

// 1 asks for the video and pays only from its callback; 0 pays at once. Other values do nothing.
void UIDaySign::GetTodayReward(int point) {
    if (!CanClaimToday()) return;
    if (point == 1) AdvertisingAndAnalytics::ShowRewardedVideoAd(kAdName, &UIDaySign::GetTodayRewardAD);
    else if (point == 0) RewardDiamond(false);
}

void UIDaySign::GetTodayRewardAD(bool sccess) {
    // An unsuccessful video changes nothing, so today's claim stays open for another try.
    if (sccess) RewardDiamond(true);
}

// Grants today's claim. Day and step are read before anything is written, then all stored changes
// go into one transaction, and only after its commit come the dialogs, the equipment, the sound
// and the redraw.
void UIDaySign::RewardDiamond(bool AD) {
    // Checked again here: a video can end after today's claim was made another way.
    if (!CanClaimToday()) return;
    const int d = DateTimeNow.day;
    const int i = CurrentRewardIndex();
    int amount = RewardDiamong[static_cast<size_t>(i)];

    const int next = i + 1 > day_sign::kStepCount - 1 ? 0 : i + 1;
    const bool bonusStep = i == day_sign::kStepCount - 1 && UIDAYSIGN_REWARD_EQUIPS();
    // A video doubles an ordinary step, so 20 would become 40. On the bonus step it adds the plain
    // amount to the equipment, and without a video that step pays no diamonds.
    if (!bonusStep && AD) amount *= 2;
    const bool paysDiamonds = !bonusStep || AD;
    bool bonusMarked = false;
    {
        // The day, the next step, the bonus mark and the diamonds land in one commit:
        // a kill or a failed write leaves the claim either wholly made or still open.
        engine::PrefsTransaction claim;
        SetCurrentDayFlag(d);
        engine::Prefs::Save();
        // Reading the day back proves it was stored. Granting without it would let the same day be
        // claimed again, so this leaves the scope before Commit.
        if (CurrentDayFlag() != d) {
            engine::Log::Error("UIDaySign: the claim of day ", d, " could not be stored; nothing granted");
            return;
        }
        // A failure here does not stop the claim: the day is already marked, and the only effect
        // is that the same step is offered next time.
        if (!day_sign::WriteChecked(UIDAYSIGN_REWARD_INDEX, next))
            engine::Log::Error("UIDaySign: the next step could not be stored; this step comes again");
        if (bonusStep) bonusMarked = day_sign::WriteChecked(UIDAYSIGN_REWARD_EQUIPS_KEY, 1);
        // Must stay inside the transaction: PlayerData then registers a rollback handler that
        // reloads its cached balance and announces it if the claim is undone.
        if (paysDiamonds) PlayerData::ChangeDiamondCount(amount);
        if (!claim.Commit()) {
            engine::Log::Error("UIDaySign: the claim of day ", d, " could not be saved; nothing granted");
            return;
        }
    }
    if (paysDiamonds) day_sign::ShowDiamonds(amount);
    // The equipment goes to the inventory file, a write of its own, once the mark that it was given is stored.
    if (bonusStep) {
        // The mark comes first so that the equipment cannot be given twice; without it the items
        // are withheld.
        if (bonusMarked) {
            day_sign::GiveEquip(EquipFixedProperty::MotorcycleWheel(6), EquipLevelType::Rare);
            day_sign::GiveEquip(EquipFixedProperty::MotorcycleBody(0), EquipLevelType::Legend);
        } else {
            engine::Log::Error("UIDaySign: the equipment bonus could not be marked as given; it waits for the next cycle");
        }
    }
    SoundEmitter::PlayAudioClipSound("adddaysignreward");
    // Raised last, so that listeners see the stored day and step; an open screen then hides its
    // claim buttons.
    ActionDaySignUpdate.Raise();
}

void UIDaySign::CloseUI() {
    SoundEmitter::PlayAudioClipSound("button");
    engine::Destroy(&GetGameObject());
}

// Clears the state held in memory only; the stored day, step and bonus mark remain, as do the
// event's subscribers.
void UIDaySign::ResetForTests() {
    DateTimeNow = DateTime::MinValue();
    day_sign::g_timeStarted = false;
    day_sign::g_reported.clear();
}

} // namespace game
