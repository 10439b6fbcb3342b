// The edit commands while a long command holds the busy flag: each is refused and changes nothing.
// Asked for by the user through that command's event pump (a menu, a key, a click that the
// progress window handed over), it tells them why, once; called by the program itself under the
// flag, it is refused without a word.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "edit/BucketFill.h"
#include "edit/GradientFill.h"
#include "edit/LayerExtend.h"
#include "edit/SelectAuto.h"
#include "edit/SelectCommands.h"
#include "edit/SelectionFill.h"
#include "edit/ShapeFill.h"
#include "platform/OperationPump.h"
#include "tests/edit/EditTestSupport.h"

using namespace reru;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

struct BusyRefusal : ::testing::Test {
    void SetUp() override
    {
        previous = plat::InstallRefusalNotice([this] { ++notices; });
        // A layer with a mark and a selected box: every command below has something to act on.
        layer = f.AddLayer(CMangaLayer::k32bpp);
        layer->GetTile32().FillRect(40, 40, 8, 8, 0xFF000000u);
        f.Selection().FillRect(10, 10, 30, 20, 255);
        f.engine.GetSelects().ActiveItem()->SetType(CMangaSelect::kPixels);
    }
    void TearDown() override
    {
        CMangaEngine::SetBusy(false);
        plat::InstallRefusalNotice(previous);
    }

    et::EditFixture f{120, 90};
    CMangaLayer* layer = nullptr;
    int notices = 0;
    plat::RefusalNotice previous;
};

TEST_F(BusyRefusal, EachCommandSaysWhyOnceWhenTheUserAskedThroughThePumpAndNothingOtherwise)
{
    struct Command {
        const char* name;
        std::function<void(IMangaInput*)> run;
    };
    const Command commands[] = {
        {"Select All", [](IMangaInput* e) { SelectAll(e); }},
        {"Select Inverse", [](IMangaInput* e) { SelectInverse(e); }},
        {"Select Extend", [](IMangaInput* e) { SelectExtend(e, 2, false, nullptr); }},
        {"Fill Selected", [](IMangaInput* e) { FillSelected(e, kRed); }},
        {"Fill Gradient", [](IMangaInput* e) { FillGradient(e, 0, 0, 100, 0, nullptr); }},
        {"Layer Extend", [](IMangaInput* e) { LayerExtend(e, 2, false, nullptr); }},
        {"Fill Rect", [](IMangaInput* e) { FillRect(e, 0, 0, 20, 20, 20, 20, kRed, 255); }},
        {"Bucket", [](IMangaInput* e) { BucketFill(e, 15, 15, kRed, nullptr); }},
        {"Magic wand", [](IMangaInput* e) { SelectAuto(e, 15, 15, 0, 0, nullptr); }},
    };
    const std::vector<uint8_t> selection = et::MaskPixels(f.Selection());
    CMangaEngine::SetBusy(true);
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        for (const bool pumping : {true, false}) {
            SCOPED_TRACE(pumping ? "asked through the pump" : "the program's own call");
            notices = 0;
            {
                std::optional<plat::COperationPump> pump;
                if (pumping) pump.emplace();
                c.run(&f.input);
            }
            EXPECT_EQ(notices, pumping ? 1 : 0);
            EXPECT_TRUE(CMangaEngine::IsBusy());
            EXPECT_EQ(f.undo.GetCount(), 0);
            EXPECT_EQ(et::MaskPixels(f.Selection()), selection);
            EXPECT_EQ(layer->GetTile32().GetPixel(15, 15), 0u);
            EXPECT_EQ(layer->GetTile32().GetPixel(40, 40), 0xFF000000u);
        }
    }
    // The same commands run once the flag is down, each its own step, and say nothing.
    CMangaEngine::SetBusy(false);
    notices = 0;
    {
        const plat::COperationPump pump;
        SelectAll(&f.input);
        FillRect(&f.input, 0, 0, 20, 20, 20, 20, kRed, 255);
    }
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(f.undo.GetCount(), 2);
    EXPECT_EQ(layer->GetTile32().GetPixel(15, 15), kRed);
}

} // namespace
