// The store and a box result drawn through the real window path (SDL's
// offscreen driver) at 1080 x 1920 over the menu backdrop, saved as PNGs in the
// build folder and checked in their named regions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/progress/StoreTestSupport.h"
#include "tests/screens/ScreenshotSupport.h"

namespace store_test {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

class UIStoreScreenshot : public screens_test::WithScreenshots<StoreScene> {
protected:
    void SetUp() override {
        StoreScene::SetUp();
        if (auto why = OpenWindow("store", kWidth, kHeight)) GTEST_SKIP() << *why;
    }

    static int Count(const Image& image, Rect r, const std::function<bool(Color)>& wanted) {
        int count = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                count += wanted(At(image, static_cast<float>(x), static_cast<float>(y)));
        return count;
    }
    static std::string Describe(Color c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
    static bool White(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
    static bool Brown(Color c) { return c.r < 0.6f && c.r > c.b + 0.1f && c.g < 0.45f; }
    static bool Cream(Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.7f; }
    static bool Orange(Color c) { return c.r > 0.8f && c.g > 0.3f && c.g < 0.7f && c.b < 0.35f; }

    // Every drawn node of the screen lies on the screen: nothing is cut off at the edges.
    static void ExpectOnScreen(GameObject& node, const std::string& path) {
        if (node.GetComponent<Text>() || node.GetComponent<RawImage>()) {
            Rect r = node.GetComponent<RectTransform>()->ScreenBounds();
            EXPECT_GE(r.x, 0) << path;
            EXPECT_GE(r.y, 0) << path;
            EXPECT_LE(r.x + r.width, kWidth) << path;
            EXPECT_LE(r.y + r.height, kHeight) << path;
        }
        for (Transform* child : node.GetTransform().Children())
            ExpectOnScreen(child->GetGameObject(), path + "/" + child->GetGameObject().Name());
    }
};

TEST_F(UIStoreScreenshot, TheStoreShowsEveryPackAndBoxWithReadablePrices) {
    SetCounters(0, 1234, 567);
    GameObject* store = OpenStore();
    ASSERT_NE(store, nullptr);
    Image shot = Shoot("store.png");
    ASSERT_EQ(shot.Width(), kWidth);

    ExpectOnScreen(*Node(*store, "StorePanel"), "StorePanel");
    ExpectOnScreen(*Node(*store, "UIPlayerData"), "UIPlayerData");

    // The cream body clear of the cards, and the orange header beside the title.
    Rect panel = Bounds(*store, "StorePanel");
    const Vector2 centre = panel.Center();
    EXPECT_TRUE(Cream(At(shot, panel.x + 40, panel.y + 60))) << Describe(At(shot, panel.x + 40, panel.y + 60));
    const Color betweenRows = At(shot, centre.x + 430, centre.y + 165);
    EXPECT_TRUE(Cream(betweenRows)) << Describe(betweenRows);
    const Color header = At(shot, panel.x + 150, panel.y + panel.height - 60);
    EXPECT_TRUE(Orange(header)) << Describe(header);
    EXPECT_GT(Count(shot, Bounds(*store, "StorePanel/Title"), White), 1500) << "商店";

    for (const char* pack : {"Pack0", "Pack1", "Pack2"}) {
        const std::string path = std::string("StorePanel/Packs/") + pack;
        EXPECT_GT(Count(shot, Bounds(*store, path + "/GoldCount"), Brown), 400) << path << " gold";
        EXPECT_GT(Count(shot, Bounds(*store, path + "/BuyButton/Price"), White), 300) << path << " price";
    }
    for (const char* box : {"Box0/VideoButton", "Box1/BuyButton", "Box2/BuyButton", "Box3/BuyButton", "Box4/BuyButton"}) {
        const std::string path = std::string("StorePanel/Boxes/") + box;
        EXPECT_GT(Count(shot, Bounds(*store, path + "/Price"), White), 300) << path;
    }
    // The diamond pill in the store's own top bar shows the balance in white.
    EXPECT_GT(Count(shot, Bounds(*store, "UIPlayerData/UIElementDiamond/Count"), White), 300);
}

TEST_F(UIStoreScreenshot, ABoxResultShowsTheItemOnItsQualityBackground) {
    SetCounters(0, 0, 230);
    GameObject* store = OpenStore();
    TapNode(*store, "StorePanel/Boxes/Box3/BuyButton");
    ASSERT_EQ(Open(UIStore::kEquipResult).size(), 1u);
    GameObject* result = Open(UIStore::kEquipResult)[0];
    Image shot = Shoot("store-box-result.png");

    EXPECT_GT(Count(shot, Bounds(*result, "Panel/Name"), Brown), 800) << "the item's title";
    // The quality background shows around the icon, in its quality's colour family (blue or purple).
    Rect back = Bounds(*result, "Panel/Back");
    const Color corner = At(shot, back.x + 14, back.y + back.height / 2);
    EXPECT_GT(corner.b, corner.g) << "a rare or legend background";
    EXPECT_TRUE(Cream(At(shot, Bounds(*result, "Panel").x + 60, Bounds(*result, "Panel").y + 60)));
}

} // namespace
} // namespace store_test
