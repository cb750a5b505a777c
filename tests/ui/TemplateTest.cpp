/*
 * Loads JSON templates into live objects and checks what was built, bound and logged. A template's
 * text is stored as a resource under the ui/ prefix, its name is registered, and instantiating
 * that name builds the node tree under the given parent. Component types, fields and operations
 * are looked up by the names that SetUp registers for Probe, so a name in the JSON must match one
 * there. Mistakes inside a template cost only the part they are in and leave a warning, while a
 * template that can't be read at all yields null. LogCapture objects see those warnings, so each
 * must exist before the call it watches.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTemplates.h"
#include "engine/ui/UiTypeRegistry.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;

namespace {

// A game component as templates see it: plain fields, references and an operation.
class Probe : public Component {
public:
    float speed = 0;
    std::string title;
    // References are written as node paths in the JSON. A handle to a GameObject takes the node
    // itself, while a handle to a Button takes that component from the node and fails with a
    // warning if the node has none.
    Handle<GameObject> panel;
    Handle<Button> ok;
    std::vector<Handle<GameObject>> pages;
    // What the fields held when Awake ran.
    float speedAtAwake = -1;
    bool okAtAwake = false;
    int hits = 0;
    // Records each argument in order, so a test can see both how often the operation ran and with
    // which values.
    std::vector<bool> flags;
    void Hit(int n) { hits += n; }
    void SetFlag(bool on) { flags.push_back(on); }

protected:
    // Copies the fields at the moment Awake runs, because reading them after loading couldn't show
    // whether they were set in time. speedAtAwake starts at -1, which differs from the default
    // speed of 0, so a missing Awake also shows.
    void Awake() override {
        speedAtAwake = speed;
        okAtAwake = static_cast<bool>(ok);
    }
};

class Templates : public ui_test::UiScene {
protected:
    Canvas* canvas = nullptr;
    // The strings given here are the keys and method names that templates use. A field left out of
    // this chain would be reported as unknown, even though the member exists.
    void SetUp() override {
        UiScene::SetUp();
        canvas = MakeCanvas("Canvas");
        UiTypeRegistry::Register<Probe>("Probe")
            .Field("speed", &Probe::speed)
            .Field("title", &Probe::title)
            .Field("panel", &Probe::panel)
            .Field("ok", &Probe::ok)
            .Field("pages", &Probe::pages)
            .Operation("Hit", &Probe::Hit)
            .Operation("SetFlag", &Probe::SetFlag);
    }
    // The type registry and the resources outlive a single scene, so whatever a test registered is
    // removed before the next one runs.
    void TearDown() override {
        UiTypeRegistry::Instance().Unregister("Probe");
        Resources::Clear();
    }
    // Goes through the full path: text first, then the name, then an instance under the canvas.
    // The result is null if the template can't be built. Calling it again with the same name must
    // use the new text, which the table of bad parts relies on.
    GameObject* Load(const std::string& name, const std::string& json) {
        Resources::RegisterText("ui/" + name, json);
        UiTemplates::Register(name);
        return Resources::Instantiate(name, &canvas->GetTransform());
    }
};

TEST_F(Templates, TheExampleDialogLoadsAndItsBindingsWork) {
    // Created before registration, so the zero warnings expected below cover registering as well
    // as building.
    LogCapture log;
    ASSERT_GE(UiTemplates::RegisterAll(), 1);
    GameObject* dialog = Resources::Instantiate("ExampleDialog", &canvas->GetTransform());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    auto* title = dialog->GetTransform().Find("Panel/Title")->GetGameObject().GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "每日签到");
    // The pointer is fetched while the icon is still shown, and is used again after the tap has
    // hidden it.
    GameObject* icon = GameObject::Find("Icon");
    ASSERT_NE(icon, nullptr);

    Tap({290, 820}); // the sound toggle's box: its change hides the icon (the toggle's value is passed on)
    EXPECT_FALSE(dialog->GetComponentInChildren<Toggle>()->IsOn());
    EXPECT_FALSE(icon->ActiveSelf());
    Tap({690, 715}); // the button closes the dialog
    EXPECT_FALSE(dialog->ActiveSelf());
}

TEST_F(Templates, FieldsAndReferencesAreSetBeforeAwake) {
    // Probe sits on the root but refers to nodes further down, and Body is inactive. The loader
    // therefore has to build the whole tree, resolve the paths and only then let Awake run. Paths
    // may start below the root, as in Body, or with the root's own name, as in Screen/Body/Ok.
    Resources::RegisterText("ui/Screen", R"({
        "name": "Screen",
        "components": [{"type": "Probe", "speed": 2.5, "title": "商店", "panel": "Body",
                        "ok": "Screen/Body/Ok", "pages": ["Body", "", "Body/Ok"]}],
        "children": [{"name": "Body", "active": false,
                      "children": [{"name": "Ok", "components": [{"type": "Button"}]}]}]
    })");
    UiTemplates::Register("Screen");
    // Both ways in: through the resource registry, and straight from the loader.
    GameObject* roots[] = {Resources::Instantiate("Screen", &canvas->GetTransform()),
                           UiTemplates::Instantiate("Screen", &canvas->GetTransform())};
    for (GameObject* root : roots) {
        ASSERT_NE(root, nullptr);
        auto* probe = root->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->speedAtAwake, 2.5f);
        EXPECT_TRUE(probe->okAtAwake) << "a reference to a node built after the component";
        EXPECT_EQ(probe->title, "商店");
        EXPECT_EQ(probe->panel.Get(), &root->GetTransform().Find("Body")->GetGameObject());
        EXPECT_FALSE(probe->panel->ActiveSelf());
        // Stops the test if the list is short, as the entries are read by index next.
        ASSERT_EQ(probe->pages.size(), 3u);
        EXPECT_EQ(probe->pages[1].Get(), root);
        EXPECT_EQ(probe->ok.Get(), root->GetTransform().Find("Body/Ok")->GetGameObject().GetComponent<Button>());
    }
}

TEST_F(Templates, ToggleBindingsPassTheNewValueOrTheirFixedArgument) {
    // The two bindings differ in one point: SetFlag has no arg and receives the toggle's new
    // value, while Hit has a fixed arg and gets 3 whatever the toggle says.
    GameObject* root = Load("Settings", R"({
        "name": "Settings", "components": [{"type": "Probe"}],
        "children": [{"name": "Music", "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true,
            "onValueChanged": [{"target": "", "component": "Probe", "method": "SetFlag"},
                               {"target": "", "component": "Probe", "method": "Hit", "arg": 3}]}]}]
    })");
    ASSERT_NE(root, nullptr);
    auto* probe = root->GetComponent<Probe>();
    auto* toggle = root->GetComponentInChildren<Toggle>();
    EXPECT_TRUE(probe->flags.empty()) << "setting isOn while loading is not a change";
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(probe->flags, (std::vector<bool>{false, true}));
    // Both changes, to off and back to on, call Hit with 3, so the sum is 6.
    EXPECT_EQ(probe->hits, 6);
}

TEST_F(Templates, BadPartsWarnAndTheRestLoads) {
    // The last image in each case uses this texture. It has to exist, or that image would add a
    // warning and a null sprite of its own.
    Resources::Register<Texture>("ui/star", Texture::Create(engine::Image(8, 8, Color::White())));
    struct Case {
        const char* name;
        const char* componentJson; // on node "Root/Child", next to a plain Image
        // All of them must occur in the same line, so two unrelated warnings can't satisfy a case
        // between them.
        std::vector<std::string> warning; // fragments of one warning line
    };
    const Case cases[] = {
        {"unknown component type", R"({"type": "Sparkle"})", {"node \"Root/Child\"", "unknown component type \"Sparkle\""}},
        {"unknown field", R"({"type": "Probe", "sped": 3})", {"key \"sped\"", "unknown field of Probe"}},
        {"wrong value type", R"({"type": "Probe", "speed": "fast"})", {"key \"speed\"", "bad value"}},
        {"bad reference path", R"({"type": "Probe", "panel": "Nowhere"})", {"key \"panel\"", "no node at path \"Nowhere\""}},
        {"reference to a node without the component", R"({"type": "Probe", "ok": "Child"})", {"key \"ok\"", "has no Button"}},
        {"unknown enumeration name", R"({"type": "Image", "imageType": "Radial"})", {"\"Radial\" is not one of Simple, Filled"}},
        {"missing texture", R"({"type": "RawImage", "texture": "ui/none"})", {"key \"texture\"", "no texture named \"ui/none\""}},
        {"unknown operation", R"({"type": "Button", "onClick": [{"target": "", "component": "Probe", "method": "Jump"}]})",
         {"key \"onClick\"", "Probe has no bindable operation \"Jump\""}},
        {"binding argument of the wrong kind", R"({"type": "Button", "onClick": [{"target": "", "component": "Probe", "method": "Hit", "arg": "two"}]})",
         {"Probe.Hit takes an int, the binding gives a string"}},
        {"binding without its argument", R"({"type": "Button", "onClick": [{"target": "", "component": "Probe", "method": "Hit"}]})",
         {"Probe.Hit needs an int"}},
        {"binding to a node without that component", R"({"type": "Button", "onClick": [{"target": "Child", "component": "Probe", "method": "Hit", "arg": 1}]})",
         {"has no Probe"}},
    };
    for (const Case& c : cases) {
        // The component under test is pasted between two valid images. The first shows that parts
        // before the mistake are kept, the second that loading goes on after it, and Sibling that
        // later nodes are still built.
        std::string json = std::string(R"({"name": "Root", "components": [{"type": "Probe", "speed": 1}],
            "children": [{"name": "Child", "components": [{"type": "Image", "color": "#FF0000"}, )") +
                           c.componentJson + R"(, {"type": "Image", "sprite": "ui/star"}]},
                         {"name": "Sibling"}]})";
        // A new capture for each case, so a warning from an earlier one can't count for this one.
        LogCapture log;
        GameObject* root = Load("Bad", json);
        ASSERT_NE(root, nullptr) << c.name;
        bool found = false;
        for (const auto& line : log.Lines()) {
            // The line must also name the template, so that someone reading the log can tell which
            // file to open.
            bool all = line.level == LogLevel::Warning && line.text.find("ui template \"Bad\"") != std::string::npos;
            for (const auto& fragment : c.warning) all = all && line.text.find(fragment) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << c.name << ": no warning with every expected fragment";
        // Everything else still loaded: the root's component, both images with their fields, the sibling.
        EXPECT_EQ(root->GetComponent<Probe>()->speed, 1) << c.name;
        auto images = root->GetTransform().Find("Child")->GetGameObject().GetComponents<UiImage>();
        // At least two and not exactly two, because the case with the bad imageType adds an image
        // of its own between them. front() and back() still give the two known ones.
        ASSERT_GE(images.size(), 2u) << c.name;
        EXPECT_EQ(images.front()->color, Color::Red()) << c.name;
        EXPECT_NE(images.back()->sprite, nullptr) << c.name;
        EXPECT_NE(root->GetTransform().Find("Sibling"), nullptr) << c.name;
        // Removes this case's tree before the next one is loaded with the same node names.
        Destroy(root);
        Frame();
    }
}

TEST_F(Templates, BadNodesAndRectsWarnByKey) {
    LogCapture log;
    // Five mistakes at different levels: an unknown node key, a rect value of the wrong type, an
    // unknown rect key, a child that is a number, and a flag given as text. Each must be reported
    // by itself, with a key that leads to it.
    GameObject* root = Load("Shapes", R"({
        "name": "Root", "colour": 1,
        "rect": {"anchorMin": "left", "sizeDelta": [300, 200], "spin": 5},
        "children": [7, {"name": "Kept", "active": "yes"}]
    })");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "node \"Root\", key \"colour\": unknown node key"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "key \"rect.anchorMin\": must be [x, y]"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "key \"rect.spin\": unknown rect key"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "key \"children\": a child must be an object"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "node \"Root/Kept\", key \"active\": must be a bool"));
    // The bad anchorMin beside it doesn't spoil the rest of the rect: sizeDelta is applied as
    // written.
    EXPECT_EQ(root->GetComponent<RectTransform>()->SizeDelta(), (Vector2{300, 200}));
    // The number before it in the list is skipped, and a bad active value doesn't cost the node
    // itself.
    EXPECT_NE(root->GetTransform().Find("Kept"), nullptr);
}

TEST_F(Templates, MalformedOrMissingTemplatesBuildNothing) {
    struct Case {
        const char* name;
        const char* text; // null: no such template
        const char* warning;
    };
    const Case cases[] = {
        {"Truncated", R"({"name": "Root", "children": [)", "ui template \"Truncated\" is not valid JSON"},
        {"NotAnObject", R"([{"name": "Root"}])", "the root must be an object"},
        {"Empty", "", "is not valid JSON"},
        {"Absent", nullptr, "ui template \"Absent\" not found"},
    };
    for (const Case& c : cases) {
        // A null text leaves the resource out while the name is still registered below. The
        // missing template thus comes to light only when it is instantiated.
        if (c.text) Resources::RegisterText(std::string("ui/") + c.name, c.text);
        UiTemplates::Register(c.name);
        // Counted before the attempt and compared after it, so a root or child left over from a
        // failed build would show.
        size_t objects = rt.Objects().size();
        // Starts after Register, so the expected warning has to come from Instantiate.
        LogCapture log;
        EXPECT_EQ(Resources::Instantiate(c.name, &canvas->GetTransform()), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.name;
        EXPECT_EQ(rt.Objects().size(), objects) << c.name << ": nothing half-built";
    }
    LogCapture log;
    // Unlike Absent, this name was never given to Register, so the lookup itself fails, and the
    // warning has to name what was asked for.
    EXPECT_EQ(Resources::Instantiate("NeverRegistered"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"NeverRegistered\""));
}

TEST_F(Templates, RegisterAllNamesFilesByTheirPathInTheFolder) {
    platform_test::TempDir dir;
    platform_test::WriteFile(dir / "ui" / "Toast.json", R"({"name": "Toast"})");
    // A file in a subfolder keeps the folder in its name, with forward slashes and without the
    // extension: ui/shop/Card.json becomes shop/Card.
    platform_test::WriteFile(dir / "ui" / "shop" / "Card.json", R"({"name": "Card"})");
    platform_test::WriteFile(dir / "ui" / "notes.txt", "not a template");
    // The asset root is shared by everything that loads resources, so the old one is kept here and
    // put back at the end.
    auto oldRoot = Resources::AssetRoot();
    Resources::SetAssetRoot(dir.Path());
    // Exactly two: both JSON files are found, the nested one included, and notes.txt is passed
    // over.
    EXPECT_EQ(UiTemplates::RegisterAll(), 2);
    EXPECT_TRUE(Resources::HasPrefab("Toast"));
    EXPECT_TRUE(Resources::HasPrefab("shop/Card"));
    GameObject* card = Resources::Instantiate("shop/Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Name(), "Card");
    // The template has no rect key, yet its node still gets a RectTransform and can be laid out.
    EXPECT_NE(card->GetComponent<RectTransform>(), nullptr);
    Resources::SetAssetRoot(oldRoot);
}

} // namespace
