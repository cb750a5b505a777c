/*
 * Checks the dialog templates from the outside: what each one carries, and how its pictures and
 * texts measure once laid out. A fixture puts a main canvas in the scene, and each test then loads
 * templates by name through DialogAlert::GetCustomUI. The two measuring tests fill in text first,
 * run UiSystem::LayoutAll, and only then walk the node tree, because the bounds they read are
 * results of that layout. They destroy each dialog and run a frame before loading the next name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/screens/DialogActionButton.h"
#include "game/screens/DialogRewardAdvertising.h"
#include "game/screens/DialogServerPrivacy.h"
#include "game/screens/DialogTexture.h"
#include "game/screens/DialogWarning.h"
#include "tests/screens/ScreensTestSupport.h"

namespace screens_test {
namespace {

using game::DialogAlert;

class DialogTemplates : public ScreensScene {
protected:
    void SetUp() override {
        ScreensScene::SetUp();
        MakeMainCanvas();
    }
    // Every node of the tree, the root first.
    static void Walk(GameObject& node, const std::function<void(GameObject&)>& visit) {
        // Visits the node before its children, so the root comes first. The visitors in this
        // document only read the tree.
        visit(node);
        for (Transform* child : node.GetTransform().Children()) Walk(child->GetGameObject(), visit);
    }
};

TEST_F(DialogTemplates, EachLoadsWithoutAWarningAndCarriesItsDialog) {
    struct Case {
        const char* name;
        bool (*hasDialog)(const GameObject&);
    };
    const Case cases[] = {
        {"AlertDialog", [](const GameObject& o) { return o.GetComponent<game::DialogWarning>() != nullptr; }},
        {"UIAlertTexture", [](const GameObject& o) { return o.GetComponent<game::DialogTexture>() != nullptr; }},
        {"UIAlertTextureEquip",
         [](const GameObject& o) {
             auto* d = o.GetComponent<game::DialogTexture>();
             // The null check comes first, so a template without the component fails its
             // expectation instead of dereferencing null.
             return d && d->RawImageBack && d->RawImageIcon && d->TextName;
         }},
        {"UIAlertRewardGold",
         [](const GameObject& o) {
             return o.GetComponent<game::DialogActionButton>() && o.GetComponent<game::DialogRewardAdvertising>();
         }},
        {"UIAlertRewardDiamong",
         [](const GameObject& o) {
             return o.GetComponent<game::DialogActionButton>() && o.GetComponent<game::DialogRewardAdvertising>();
         }},
        {"UIAlertServerPrivacy",
         [](const GameObject& o) {
             auto* d = o.GetComponent<game::DialogServerPrivacy>();
             return d && d->UIPages.size() == 3 && d->UIPages[0] && d->UIPages[1] && d->UIPages[2];
         }},
    };
    // A template added to DialogTemplateNames() without a case here fails at once. Only the counts
    // are compared; a wrong name shows up when it is loaded.
    ASSERT_EQ(std::size(cases), DialogTemplateNames().size());
    for (const Case& c : cases) {
        // A new capture for each case, opened before loading, ties every logged line to the
        // template named in the failure. The Frame() below it adds whatever the dialog logs in its
        // first frame.
        LogCapture log;
        GameObject* dialog = DialogAlert::GetCustomUI(c.name);
        ASSERT_NE(dialog, nullptr) << c.name;
        Frame();
        for (const auto& line : log.Lines())
            if (line.level != LogLevel::Info) ADD_FAILURE() << c.name << ": " << line.text;
        EXPECT_TRUE(c.hasDialog(*dialog)) << c.name;
    }
}

// The panels, buttons and toast caps are painted at the size they are shown on
// the 1080 x 1920 reference screen; anything else blurs or bends their corners.
TEST_F(DialogTemplates, PaintedPicturesAreShownAtTheirPaintedSize) {
    int checked = 0;
    for (const std::string& name : DialogTemplateNames()) {
        GameObject* dialog = DialogAlert::GetCustomUI(name);
        ASSERT_NE(dialog, nullptr) << name;
        // The text goes in before the layout pass, since the toast's middle piece takes its width
        // from it.
        if (auto* toast = dialog->GetComponent<game::DialogWarning>()) toast->AddText("abcd");
        UiSystem::LayoutAll();
        Walk(*dialog, [&](GameObject& node) {
            auto* image = node.GetComponent<RawImage>();
            // rfind with position 0 is a "starts with" test: "Dialog/ToastMiddle" passes,
            // "Other/Dialog/" does not. Nodes without a RawImage or a texture are skipped.
            if (!image || !image->texture || image->texture->name.rfind("Dialog/", 0) != 0) return;
            Rect shown = node.GetComponent<RectTransform>()->ScreenBounds();
            const std::string& picture = image->texture->name;
            if (picture != "Dialog/ToastMiddle") { // stretches with the text on purpose
                EXPECT_FLOAT_EQ(shown.width, static_cast<float>(image->texture->Width())) << name << " " << node.Name();
            }
            EXPECT_FLOAT_EQ(shown.height, static_cast<float>(image->texture->Height())) << name << " " << node.Name();
            ++checked;
        });
        Destroy(dialog);
        Frame();
    }
    // Without this the test would pass even if no node matched the "Dialog/" prefix.
    EXPECT_GT(checked, 20);
}

// Captions stay on one line inside their boxes, and the long pages show every
// line at a readable size.
TEST_F(DialogTemplates, EveryTextFitsItsBox) {
    for (const std::string& name : DialogTemplateNames()) {
        GameObject* dialog = DialogAlert::GetCustomUI(name);
        ASSERT_NE(dialog, nullptr) << name;
        if (auto* toast = dialog->GetComponent<game::DialogWarning>()) toast->AddText("史诗级装备已是最高级");
        // Activates all the pages together, so that the text on each is laid out and measured, not
        // just the page shown first.
        if (auto* privacy = dialog->GetComponent<game::DialogServerPrivacy>())
            for (auto& page : privacy->UIPages) page->SetActive(true);
        UiSystem::LayoutAll();
        Walk(*dialog, [&](GameObject& node) {
            auto* text = node.GetComponent<Text>();
            if (!text || text->text.empty()) return;
            const TextLayout& layout = text->Layout();
            Rect box = node.GetComponent<RectTransform>()->Rect();
            std::string where = name + " " + node.Name();
            EXPECT_EQ(layout.VisibleLineCount(), layout.LineCount()) << where << ": lines cut off";
            // Half a unit is allowed for rounding: a box 400 wide accepts a preferred width of
            // 400.5.
            EXPECT_LE(text->PreferredWidth(), box.width + 0.5f) << where;
            if (text->horizontalOverflow == HorizontalOverflow::Overflow) {
                // Text that may run past its box horizontally has to be a single line; wrapping
                // text may have several.
                EXPECT_EQ(layout.LineCount(), 1) << where;
            }
            EXPECT_GE(layout.FontSize(), 30) << where << ": too small to read";
        });
        Destroy(dialog);
        Frame();
    }
}

} // namespace
} // namespace screens_test
