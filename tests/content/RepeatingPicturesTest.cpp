// The game's large pictures stored narrow: each one's slices must give back exactly
// what its painter paints (a painter changed so that its middle no longer repeats
// would otherwise show a wrong picture), and the big panels must really be narrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/PictureSlices.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/hud/HudPictures.h"
#include "game/content/menu/MenuPictures.h"
#include "game/content/pictures/PictureBook.h"
#include "game/content/progress/DaySignPictures.h"

namespace {

TEST(RepeatingPictures, EachStoredPictureExpandsToExactlyWhatItsPainterPaints) {
    game::RegisterDialogPictures();
    game::RegisterDaySignPictures();
    game::RegisterMenuPictures();
    game::RegisterHudPictures();
    // The book is process-wide: other suites' pictures (painters that count into their
    // own locals) may be in it too, so only these modules' pictures are painted.
    auto ours = [](const std::string& name) {
        for (const char* prefix : {"Dialog", "DaySign/", "Menu/", "Hud/"})
            if (name.rfind(prefix, 0) == 0) return true;
        return false;
    };
    const std::vector<std::string> names = game::PictureBook::Names();
    int sliced = 0;
    for (const std::string& name : names) {
        if (!ours(name)) continue;
        SCOPED_TRACE(name);
        const std::optional<engine::Image> stored = game::PictureBook::PaintFresh(name);
        ASSERT_TRUE(stored);
        if (!stored->Slices()) continue;
        ++sliced;
        const std::optional<engine::Image> whole = game::PictureBook::PaintWhole(name);
        ASSERT_TRUE(whole);
        const engine::Image back = engine::ExpandSlices(*stored);
        ASSERT_EQ(back.Width(), whole->Width());
        ASSERT_EQ(back.Height(), whole->Height());
        EXPECT_EQ(std::memcmp(back.Data(), whole->Data(), whole->ByteSize()), 0);
    }
    EXPECT_GT(sliced, 0);
    // The pictures the issue is about, with the share of their whole they may keep.
    struct Narrow {
        const char* name;
        double share;
    };
    for (Narrow n : {Narrow{"Dialog/PanelPrivacyInfo", 0.35}, Narrow{"Dialog/PanelPrivacyPage", 0.35},
                     Narrow{"Dialog/PanelReward", 0.35}, Narrow{"Dialog/PageTextBox", 0.01},
                     Narrow{"DaySign/CardSpecial", 0.1}}) {
        SCOPED_TRACE(n.name);
        ASSERT_NE(std::find(names.begin(), names.end(), n.name), names.end());
        const std::optional<engine::Image> stored = game::PictureBook::PaintFresh(n.name);
        ASSERT_TRUE(stored && stored->Slices());
        const double whole = static_cast<double>(stored->Slices()->x.whole) * stored->Slices()->y.whole * 4;
        EXPECT_LT(static_cast<double>(stored->ByteSize()), n.share * whole);
    }
}

} // namespace
