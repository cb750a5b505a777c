/*
 * Checks how the dialog components behave on the templates they ship in: reward offers, picture
 * pop-ups and the privacy dialog. The fixture provides a main canvas, and Open makes a template
 * through DialogAlert and hands back the component on its root. The tests then call the component
 * directly or tap the template's own controls, and watch listeners, handles, sounds, preferences
 * and the quit request. A closed dialog is only gone after a later frame, so tests that call a
 * component directly run a frame before expecting its handle to be empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/screens/DialogActionButton.h"
#include "game/screens/DialogServerPrivacy.h"
#include "game/screens/DialogTexture.h"
#include "tests/screens/ScreensTestSupport.h"

namespace screens_test {
namespace {

using game::DialogActionButton;
using game::DialogAlert;
using game::DialogServerPrivacy;
using game::DialogTexture;

class DialogFixture : public ScreensScene {
protected:
    void SetUp() override {
        ScreensScene::SetUp();
        // GetCustomUI returns null without a main canvas, so each test of this fixture needs this
        // one.
        MakeMainCanvas();
    }
    // Returns null both when the template could not be opened and when its root has no T. The
    // optional root is written in either case, so it must be checked through the returned
    // component before use.
    template <class T> T* Open(const std::string& name, GameObject** root = nullptr) {
        GameObject* dialog = DialogAlert::GetCustomUI(name);
        if (root) *root = dialog;
        return dialog ? dialog->GetComponent<T>() : nullptr;
    }
};

using DialogActionButtonOffer = DialogFixture;
using DialogTexturePopUp = DialogFixture;
using DialogServerPrivacyPages = DialogFixture;

// What a reward offer's owner hears, and whether the pop-up was still there then.
struct Heard {
    std::string text;
    // Sampled while the listener runs; after the call it would no longer tell whether the notice
    // came before the destruction.
    bool dialogAlive;
};

TEST_F(DialogActionButtonOffer, CloseReportsCloseUIFirstThenTheOfferGoes) {
    GameObject* root = nullptr;
    auto* offer = Open<DialogActionButton>("UIAlertRewardGold", &root);
    ASSERT_NE(offer, nullptr);
    Handle<GameObject> dialog(root);
    std::vector<Heard> heard;
    int rewardsAsked = 0; // a listener that only acts on "click", as the currency widgets do
    offer->ActionButton.Add([&](std::string s) { heard.push_back({s, dialog && dialog->IsAlive()}); });
    // Adds 1 only for "click", so a close that sent that text as well would be counted as a
    // reward.
    offer->ActionButton.Add([&](std::string s) { rewardsAsked += s == "click"; });

    offer->CloseButtonClick();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "CloseUI");
    EXPECT_TRUE(heard[0].dialogAlive);
    EXPECT_EQ(rewardsAsked, 0);
    Frame();
    EXPECT_FALSE(dialog);
}

TEST_F(DialogActionButtonOffer, TheTemplatesButtonsReportTheirTexts) {
    struct Case {
        const char* templateName;
        const char* button;
        std::vector<std::string> expected;
    };
    // The watch button reports twice, first "click" for the reward and then "CloseUI", while the
    // close button reports only the latter. The whole list is compared, so the order and any
    // repeated call matter too.
    const Case cases[] = {
        {"UIAlertRewardGold", "Panel/WatchButton", {"click", "CloseUI"}},
        {"UIAlertRewardGold", "Panel/CloseButton", {"CloseUI"}},
        {"UIAlertRewardDiamong", "Panel/WatchButton", {"click", "CloseUI"}},
        {"UIAlertRewardDiamong", "Panel/CloseButton", {"CloseUI"}},
    };
    for (const Case& c : cases) {
        GameObject* root = nullptr;
        auto* offer = Open<DialogActionButton>(c.templateName, &root);
        ASSERT_NE(offer, nullptr) << c.templateName;
        Handle<GameObject> dialog(root);
        std::vector<std::string> heard;
        offer->ActionButton.Add([&](std::string s) { heard.push_back(s); });
        offer->SetInfo("390");
        EXPECT_EQ(offer->TextInfo->text, "390");
        // No Frame call follows, yet the handle must already be empty: the tap itself carries the
        // dialog through to its removal.
        TapNode(*root, c.button);
        EXPECT_EQ(heard, c.expected) << c.templateName << " " << c.button;
        EXPECT_FALSE(dialog) << c.templateName << " " << c.button << ": the offer stays open";
    }
}

// Each call makes a separate texture. The tests compare pointers, so what counts is which texture
// is shown and not its colour.
std::shared_ptr<Texture> Picture(Color c) { return Texture::Create(Image(4, 4, c)); }

TEST_F(DialogTexturePopUp, AddInfoFillsTheCaptionThePictureAndOptionallyTheBackground) {
    auto* equip = Open<DialogTexture>("UIAlertTextureEquip");
    ASSERT_NE(equip, nullptr);
    // The background set by the template, kept to prove that the two-argument AddInfo leaves it
    // alone.
    auto slot = equip->RawImageBack->texture;
    auto icon = Picture(Color::Red()), back = Picture(Color::Blue());

    equip->AddInfo("金币+1120", icon);
    EXPECT_EQ(equip->TextName->text, "金币+1120");
    EXPECT_EQ(equip->RawImageIcon->texture, icon);
    EXPECT_EQ(equip->RawImageBack->texture, slot) << "the two-argument form leaves the background";

    equip->AddInfo("疾风轮(稀有)", icon, back);
    EXPECT_EQ(equip->TextName->text, "疾风轮(稀有)");
    EXPECT_EQ(equip->RawImageBack->texture, back);

    // A pop-up whose template wires nothing stays inert.
    auto* bare = GameObject::Create("Bare")->AddComponent<DialogTexture>();
    // No expectation follows; the point is that the call returns although caption and picture
    // fields were never wired.
    bare->AddInfo("x", icon, back);
}

TEST_F(DialogTexturePopUp, ClosingPlaysTheButtonSoundAndRemovesIt) {
    for (const char* name : {"UIAlertTexture", "UIAlertTextureEquip"}) {
        GameObject* root = nullptr;
        ASSERT_NE(Open<DialogTexture>(name, &root), nullptr) << name;
        Handle<GameObject> dialog(root);
        // Counted before the tap because plays add up over the loop; only the difference of one
        // belongs to this dialog.
        size_t clicks = Plays("button");
        TapNode(*root, "Panel/OkButton");
        EXPECT_FALSE(dialog) << name;
        EXPECT_EQ(Plays("button"), clicks + 1) << name;
    }
}

// A page number with the expected active state of the three texts, in the order of UIPages, and
// whether that number closes the dialog.
struct PageCase {
    int page;
    bool info, terms, privacy;
    bool closes;
};

TEST_F(DialogServerPrivacyPages, SetUIPageShowsOneTextOrCloses) {
    // Pages 0 and 1 close the dialog, 2 shows the terms and 3 the privacy text. The numbers
    // outside that range, 4 and -1, fall back to the information panel.
    const PageCase cases[] = {
        {0, false, false, false, true},  {1, false, false, false, true}, {2, false, true, false, false},
        {3, false, false, true, false},  {4, true, false, false, false}, {-1, true, false, false, false},
    };
    for (const PageCase& c : cases) {
        GameObject* root = nullptr;
        auto* privacy = Open<DialogServerPrivacy>("UIAlertServerPrivacy", &root);
        ASSERT_NE(privacy, nullptr);
        ASSERT_EQ(privacy->UIPages.size(), 3u);
        Handle<GameObject> dialog(root);
        privacy->SetUIPage(c.page);
        // Read before the frame runs, since a closing dialog still has its page objects here and
        // loses them in that frame.
        EXPECT_EQ(privacy->UIPages[0]->ActiveSelf(), c.info) << "page " << c.page;
        EXPECT_EQ(privacy->UIPages[1]->ActiveSelf(), c.terms) << "page " << c.page;
        EXPECT_EQ(privacy->UIPages[2]->ActiveSelf(), c.privacy) << "page " << c.page;
        Frame();
        EXPECT_EQ(!dialog, c.closes) << "page " << c.page;
        // Only the cases that stay open need this; it keeps their dialogs from piling up under the
        // next one.
        if (dialog) Destroy(dialog.Get());
        Frame();
    }
}

TEST_F(DialogServerPrivacyPages, AgreeingStoresTheConsentBeforeClosing) {
    GameObject* root = nullptr;
    auto* privacy = Open<DialogServerPrivacy>("UIAlertServerPrivacy", &root);
    ASSERT_NE(privacy, nullptr);
    Handle<GameObject> dialog(root);
    privacy->Agree(true);
    // Read straight after the call, before any frame: the consent must be stored by Agree itself.
    // The root can still be asked as well, because the destruction is only requested so far.
    EXPECT_EQ(Prefs::GetInt("UserAgreePrivacy", 0), 1);
    EXPECT_TRUE(root->DestroyRequested());
    EXPECT_FALSE(App::QuitRequested());
    Frame();
    EXPECT_FALSE(dialog);
}

TEST_F(DialogServerPrivacyPages, DecliningQuitsAndStoresNothing) {
    GameObject* root = nullptr;
    auto* privacy = Open<DialogServerPrivacy>("UIAlertServerPrivacy", &root);
    ASSERT_NE(privacy, nullptr);
    privacy->Agree(false);
    EXPECT_TRUE(App::QuitRequested());
    // Asks for the key and not its value, since a stored 0 would look just like the default of
    // GetInt.
    EXPECT_FALSE(Prefs::HasKey("UserAgreePrivacy"));
}

TEST_F(DialogServerPrivacyPages, TheInformationPanelsControlsWork) {
    struct Case {
        const char* control;
        bool terms, privacy, quits, agreed, closes;
    };
    const Case cases[] = {
        {"Info/TermsLink", true, false, false, false, false},
        {"Info/PrivacyLink", false, true, false, false, false},
        {"Info/AgreeButton", false, false, false, true, true},
        {"Info/DisagreeButton", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        // The quit request and the stored consent outlive a dialog, so both are reset for each
        // case; otherwise the consent given in the third case would be seen again in the fourth.
        App::Install(nullptr);
        Prefs::Install(nullptr);
        GameObject* root = nullptr;
        auto* privacy = Open<DialogServerPrivacy>("UIAlertServerPrivacy", &root);
        ASSERT_NE(privacy, nullptr);
        Handle<GameObject> dialog(root);
        TapNode(*root, c.control);
        EXPECT_EQ(App::QuitRequested(), c.quits) << c.control;
        EXPECT_EQ(Prefs::GetInt("UserAgreePrivacy", 0) == 1, c.agreed) << c.control;
        EXPECT_EQ(!dialog, c.closes) << c.control;
        // After agreeing, the dialog and its pages no longer exist, so the page checks below apply
        // only to the controls that leave it open.
        if (!dialog) continue;
        EXPECT_EQ(privacy->UIPages[1]->ActiveSelf(), c.terms) << c.control;
        EXPECT_EQ(privacy->UIPages[2]->ActiveSelf(), c.privacy) << c.control;
        Destroy(dialog.Get());
        Frame();
    }
}

TEST_F(DialogServerPrivacyPages, ThePagesShowTheGamesOwnTexts) {
    struct Case {
        int page; // -1: as opened
        const char* body;
        const char* asset;
        const char* mentions;
    };
    const Case cases[] = {
        {-1, "Info/Body", "text/PrivacyNotice", "同意"},
        {2, "Terms/Body", "text/ServiceTerms", "MotoDrum"},
        {3, "Privacy/Body", "text/PrivacyPolicy", "背包文件"},
    };
    for (const Case& c : cases) {
        GameObject* root = nullptr;
        auto* privacy = Open<DialogServerPrivacy>("UIAlertServerPrivacy", &root);
        ASSERT_NE(privacy, nullptr);
        privacy->SetUIPage(c.page);
        GameObject* body = Node(*root, c.body);
        ASSERT_NE(body, nullptr) << c.body;
        auto expected = Resources::LoadText(c.asset);
        ASSERT_TRUE(expected) << c.asset;
        // The caption must equal the whole asset. The separate search for a known phrase guards
        // against an asset that is empty or swapped with another, which equality alone would
        // accept.
        EXPECT_EQ(body->GetComponent<Text>()->text, *expected) << c.body;
        EXPECT_NE(expected->find(c.mentions), std::string::npos) << c.asset;
    }
}

} // namespace
} // namespace screens_test
