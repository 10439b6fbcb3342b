/*
 * Pins the defaults and setters of CMangaSystem, the way its values travel to and from a settings
 * file, and its link to the tool bar. LoadMangaSystem copies keys of the MainWindow section from a
 * CConfigFile into a CMangaSystem, and SaveMangaSystem writes them back. Loading is not a plain
 * copy: some values are forced before their keys are looked for, pitches are clamped and choose
 * the grid unit, and a key of the wrong type counts as missing. The tests therefore compare a
 * loaded object both with a new one and with what was stored. The last test drives
 * SelectToolButton, which keeps the tool and the selection pen mode in step.
 */
#include "imaging/MangaSystem.h"

#include "foundation/ConfigFile.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystemConfig.h"
#include "imaging/ToolButton.h"
#include "platform/SystemColors.h"
#include "tests/foundation/SettingsFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using reru::CConfigFile;
using reru::CMangaSystem;
using reru::TMangaGrid;

// The section the loader reads and the saver writes. It lives at namespace scope so that the
// captureless lambdas of the case table can use it.
const char* const kSection = "MainWindow";

// Leaves out GridShow on purpose: a new object shows the grid, while loading a file without that
// key hides it, so each caller checks it separately.
void ExpectDefaultGrid(const TMangaGrid& g)
{
    // Unit 1 means the centimetre pitch is in use, unit 0 the pixel pitch. Both pairs are kept at
    // the same time.
    EXPECT_EQ(g.GridUnit, 1);
    EXPECT_EQ(g.GridPixelX, 100);
    EXPECT_EQ(g.GridPixelY, 100);
    EXPECT_EQ(g.GridCmX, 1.0);
    EXPECT_EQ(g.GridCmY, 1.0);
    EXPECT_EQ(g.GridZoom, 8);
    EXPECT_TRUE(g.GridZoomEnabled);
}

TEST(MangaSystem, Defaults)
{
    CMangaSystem sys;
    // Values other than 0 beforehand show that the call writes both outputs even when no copy has
    // been made.
    int32_t x = -1, y = -1;
    sys.GetCopyOrigin(0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(sys.GetCopyResolution(), 600);
    EXPECT_EQ(sys.GetCopySource(), 0u);
    EXPECT_TRUE(sys.AntsShow());
    EXPECT_FALSE(sys.FitZoom());
    EXPECT_FALSE(sys.LayerPreview());
    EXPECT_FALSE(sys.DirtyOverlay());
    EXPECT_FALSE(sys.SelectPenMode());
    EXPECT_EQ(sys.GetSelectPenErase(), 0);
    EXPECT_EQ(sys.GetQuickMaskColor(), 0xFFFF0000u);
    EXPECT_EQ(sys.GetQuickMaskAlpha(), 0x60);
    // The two low bits name what is shown: 1 is the ants, 2 the colour, 3 both.
    EXPECT_EQ(sys.GetSelectDisplay(), 1);
    EXPECT_EQ(sys.GetSelectColorValue(), 0xFF0000FFu);
    EXPECT_EQ(sys.GetSelectColorAlpha(), 0x60);
    EXPECT_TRUE(sys.RulerShow());
    EXPECT_EQ(sys.GetOverlayTextOff(), 0);
    ExpectDefaultGrid(sys.GetGrid());
    EXPECT_TRUE(sys.GetGrid().GridShow);
    EXPECT_TRUE(sys.GuideShow());
    EXPECT_FALSE(sys.BrushsizeShow());
    EXPECT_FALSE(sys.SkipGrid());
    EXPECT_TRUE(sys.SecondViewBuffer());
    EXPECT_EQ(sys.GetViewRotDeg(), 30);
    EXPECT_EQ(sys.GetFrameMarginX(), 2);
    EXPECT_EQ(sys.GetFrameMarginY(), 6);
    EXPECT_EQ(sys.GetFrameMarginUnit(), 0);
    EXPECT_EQ(sys.LayerThumbSize(), 36);
    EXPECT_FALSE(sys.ZoomCenter());
    EXPECT_FALSE(sys.ReverseDragZoom());
    EXPECT_EQ(sys.GetDragZoomType(), 0);
    EXPECT_EQ(sys.GetDragZoomDir(), 0);
    EXPECT_FALSE(sys.RightSpoit());
    EXPECT_FALSE(sys.LargeRenderBuffer());
    EXPECT_FALSE(sys.ScrollCache());
    EXPECT_FALSE(sys.TileCache());
    EXPECT_TRUE(sys.RenderAfterZoomDrag());
    EXPECT_FALSE(sys.UseInputThread());
    EXPECT_EQ(sys.GetOutsideColor(), 0xFF707070u);
    EXPECT_EQ(sys.GetCheckerColor1(), 0xFFF8F8F8u);
    EXPECT_EQ(sys.GetCheckerColor2(), 0xFFE8E8E8u);
    EXPECT_EQ(sys.GetCheckerSize(), 16);
    EXPECT_EQ(sys.GetDither().Mode(), reru::CDither::kHalftone);
}

TEST(MangaSystem, ZoomLevels)
{
    CMangaSystem sys;
    const std::vector<double>& z = sys.ZoomLevels();
    ASSERT_EQ(z.size(), 25u);
    // Below 1 the checked steps fit powers of two and 1.33 times those: 0.015625 * 1.33 =
    // 0.02078125, and 0.5 * 1.33 = 0.665. The comparisons are exact, so a table computed with
    // other rounding would fail.
    EXPECT_EQ(z.front(), 0.015625);
    EXPECT_EQ(z[1], 0.02078125);
    EXPECT_EQ(z[11], 0.665);
    EXPECT_EQ(z[12], 1.0);
    EXPECT_EQ(z.back(), 64.0);
    EXPECT_EQ(sys.MaxZoom(), 64.0);
    // Strictly rising, so no level occurs twice.
    for (size_t i = 1; i < z.size(); ++i)
        EXPECT_LT(z[i - 1], z[i]) << i;
    // Level 1.0 sits at index 12; the 12 levels below it and these 13 make up the 25.
    const std::vector<double> above = {1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};
    EXPECT_EQ(std::vector<double>(z.begin() + 12, z.end()), above);
}

TEST(MangaSystem, GridPitchSettersClampAndChooseTheUnit)
{
    TMangaGrid g;
    // Pixel pitches are held within 5 to 1000, so 3 becomes 5 and 2000 becomes 1000. Calling the
    // setter also switches the unit to pixels.
    g.SetPixelPitch(3, 2000);
    EXPECT_EQ(g.GridPixelX, 5);
    EXPECT_EQ(g.GridPixelY, 1000);
    EXPECT_EQ(g.GridUnit, 0);
    // Centimetre pitches are held within 0.1 to 100, and this setter switches the unit to 1.
    g.SetCmPitch(0.01, 250.0);
    EXPECT_EQ(g.GridCmX, 0.1);
    EXPECT_EQ(g.GridCmY, 100.0);
    EXPECT_EQ(g.GridUnit, 1);
    // The other pair keeps its values across the unit change.
    EXPECT_EQ(g.GridPixelX, 5);
    EXPECT_EQ(g.GridPixelY, 1000);
    g.SetPixelPitch(40, 60);
    EXPECT_EQ(g.GridCmX, 0.1);
    EXPECT_EQ(g.GridCmY, 100.0);
    EXPECT_EQ(g.GridPixelX, 40);
    EXPECT_EQ(g.GridPixelY, 60);

    // A NaN must not get into the grid: it compares false with every number, so a clamp made of
    // plain comparisons can let it through. It reads back as the lower bound, 0.1.
    g.SetCmPitch(std::nan(""), 2.5);
    EXPECT_EQ(g.GridCmX, 0.1);
    EXPECT_EQ(g.GridCmY, 2.5);
    // Infinities end at the nearer bound, 100 and 0.1.
    g.SetCmPitch(HUGE_VAL, -HUGE_VAL);
    EXPECT_EQ(g.GridCmX, 100.0);
    EXPECT_EQ(g.GridCmY, 0.1);
}

TEST(MangaSystem, CopyOriginOnlyForTheDocumentItCameFrom)
{
    CMangaSystem sys;
    const uint64_t docA = 7;
    const uint64_t docB = 8;
    // The origin is tied to this document number: asking with 7 returns the stored point, asking
    // with 8 returns 0, 0.
    sys.SetCopySource(docA);
    sys.SetCopyOrigin(120, -40);
    int32_t x = 0, y = 0;
    sys.GetCopyOrigin(docA, x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, -40);
    sys.GetCopyOrigin(docB, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // 0 names no document: it never matches, also while no copy has been made.
    sys.SetCopySource(0);
    // The call before left zeros behind, so both are reset to make sure that the next zeros are
    // newly written.
    x = y = -1;
    sys.GetCopyOrigin(0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    sys.SetCopyResolution(350);
    EXPECT_EQ(sys.GetCopyResolution(), 350);
    // A resolution of 0 is not kept; it reads back as the default of 600.
    sys.SetCopyResolution(0);
    EXPECT_EQ(sys.GetCopyResolution(), 600);
}

TEST(MangaSystem, PanelColorIsTheOpaqueMenuBarColor)
{
    CMangaSystem sys;
    // Without a provider (tests run before this one in the process may have installed Qt's).
    plat::SetMenuBarColorProvider(nullptr);
    EXPECT_EQ(sys.PanelColor(), 0xFFF0F0F0u);
    // The top byte 0xAB is replaced by 0xFF. The same sys sees the change at once, so the colour
    // is asked for at each call and not remembered.
    plat::SetMenuBarColorProvider([] { return std::uint32_t(0xAB123456u); });
    EXPECT_EQ(sys.PanelColor(), 0xFF123456u);
    // Taking the lambda out again also keeps it from reaching tests that run later in the process.
    plat::SetMenuBarColorProvider(nullptr);
    EXPECT_EQ(sys.PanelColor(), 0xFFF0F0F0u);
}

// --- Settings file ---------------------------------------------------------

TEST(MangaSystemConfig, FileWithoutGridKeysHidesTheDefaultGrid)
{
    // The folder outlives both the writing and the loading of the file in it.
    tvtest::TempFolder dir;
    tvtest::WriteBytes(dir.Path("config.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                       "<Config>\n"
                       "    <MainWindow>\n"
                       "        <ChildLeft type=\"num\" value=\"10\" />\n"
                       "        <RulerShow type=\"bool\" value=\"false\" />\n"
                       "    </MainWindow>\n"
                       "</Config>\n");
    CConfigFile config;
    ASSERT_TRUE(config.Load(dir.WPath("config.xml")));
    CMangaSystem sys;
    // RightSpoit is set against what the loader forces, so the checks below can tell a forced
    // value from one that was merely left alone.
    sys.SetDragZoomType(0);
    sys.SetRightSpoit(true);
    reru::LoadMangaSystem(config, sys);

    ExpectDefaultGrid(sys.GetGrid());
    // A new object shows the grid, so this false comes from the missing GridShow key.
    EXPECT_FALSE(sys.GetGrid().GridShow);
    EXPECT_FALSE(sys.RulerShow());
    // Forced before their keys are looked for.
    EXPECT_TRUE(sys.FitZoom());
    // The drag zoom kind goes from 0 to 1 although the file has no DragZoomType, and the right
    // button setting falls back to false in the same way.
    EXPECT_EQ(sys.GetDragZoomType(), 1);
    EXPECT_FALSE(sys.RightSpoit());
    // Missing selection keys count as true, which shows both.
    EXPECT_EQ(sys.GetSelectDisplay(), 3);
    // Everything else keeps its value.
    EXPECT_EQ(sys.GetViewRotDeg(), 30);
    EXPECT_EQ(sys.GetQuickMaskColor(), 0xFFFF0000u);
}

TEST(MangaSystemConfig, LoaderRules)
{
    // One loader rule per entry: store fills an empty config, the loader runs on a new
    // CMangaSystem, and check looks at the result. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    struct Case {
        const char* name;
        void (*store)(CConfigFile&);
        void (*check)(const CMangaSystem&);
    };
    const Case cases[] = {
        {"pixel pitch clamped, sets the pixel unit",
         [](CConfigFile& c) { c.SetNum(kSection, "GridPixelX", 3); },
         [](const CMangaSystem& s) {
             // Only the X key is stored: 3 is raised to 5, Y keeps its 100, and the presence of a
             // single pixel key is enough to change the unit from 1 to 0.
             EXPECT_EQ(s.GetGrid().GridPixelX, 5);
             EXPECT_EQ(s.GetGrid().GridPixelY, 100);
             EXPECT_EQ(s.GetGrid().GridUnit, 0);
         }},
        {"centimetre pitch clamped, sets the centimetre unit",
         [](CConfigFile& c) {
             // With pitches of both kinds stored, the centimetre one decides the unit. The pixel
             // value is still taken, with 2500 lowered to 1000.
             c.SetNum(kSection, "GridPixelY", 2500);
             c.SetReal(kSection, "GridCmY", 250.0);
         },
         [](const CMangaSystem& s) {
             EXPECT_EQ(s.GetGrid().GridPixelY, 1000);
             EXPECT_EQ(s.GetGrid().GridCmX, 1.0);
             EXPECT_EQ(s.GetGrid().GridCmY, 100.0);
             EXPECT_EQ(s.GetGrid().GridUnit, 1);
         }},
        {"stored unit decides",
         [](CConfigFile& c) {
             c.SetReal(kSection, "GridCmX", 2.0);
             // GridCmX alone would select unit 1; the stored GridUnit has the last word and gives
             // 0, while the pitch of 2.0 is kept.
             c.SetNum(kSection, "GridUnit", 0);
             c.SetBool(kSection, "GridShow", true);
             c.SetNum(kSection, "GridZoom", 4);
             c.SetBool(kSection, "GridZoomEnabled", false);
         },
         [](const CMangaSystem& s) {
             EXPECT_EQ(s.GetGrid().GridUnit, 0);
             EXPECT_EQ(s.GetGrid().GridCmX, 2.0);
             EXPECT_TRUE(s.GetGrid().GridShow);
             EXPECT_EQ(s.GetGrid().GridZoom, 4);
             EXPECT_FALSE(s.GetGrid().GridZoomEnabled);
         }},
        {"no selection display keeps the mode",
         [](CConfigFile& c) {
             // Both off would leave a selection with no display at all, so this pair is ignored
             // and the mode stays at its default of 1.
             c.SetBool(kSection, "SelectAnts", false);
             c.SetBool(kSection, "SelectColor", false);
         },
         [](const CMangaSystem& s) { EXPECT_EQ(s.GetSelectDisplay(), 1); }},
        {"colour display only",
         [](CConfigFile& c) { c.SetBool(kSection, "SelectAnts", false); },
         [](const CMangaSystem& s) { EXPECT_EQ(s.GetSelectDisplay(), 2); }},
        {"ants only",
         [](CConfigFile& c) { c.SetBool(kSection, "SelectColor", false); },
         [](const CMangaSystem& s) { EXPECT_EQ(s.GetSelectDisplay(), 1); }},
        {"colours made opaque, opacities take the low byte",
         [](CConfigFile& c) {
             // Colours are stored without a meaningful top byte: 0x12345678 loads as 0xFF345678,
             // with the alpha replaced.
             c.SetNum(kSection, "QuickMaskColor", 0x000000FF);
             c.SetNum(kSection, "SelectColorValue", 0x12345678);
             // Opacities are cut to 8 bits and not clamped: 0x1234 becomes 0x34, and -1, all bits
             // set, becomes 0xFF.
             c.SetNum(kSection, "QuickMaskAlpha", 0x1234);
             c.SetNum(kSection, "SelectColorAlpha", -1);
         },
         [](const CMangaSystem& s) {
             EXPECT_EQ(s.GetQuickMaskColor(), 0xFF0000FFu);
             EXPECT_EQ(s.GetSelectColorValue(), 0xFF345678u);
             EXPECT_EQ(s.GetQuickMaskAlpha(), 0x34);
             EXPECT_EQ(s.GetSelectColorAlpha(), 0xFF);
         }},
        {"drag zoom kind outside 0 and 1 stays smooth; direction takes only 1",
         [](CConfigFile& c) {
             // 7 is dropped, which leaves the 1 forced before the key was read. A direction of 5
             // is dropped too and leaves the default 0.
             c.SetNum(kSection, "DragZoomType", 7);
             c.SetNum(kSection, "DragZoomDir", 5);
         },
         [](const CMangaSystem& s) {
             EXPECT_EQ(s.GetDragZoomType(), 1);
             EXPECT_EQ(s.GetDragZoomDir(), 0);
         }},
        {"drag zoom stored values",
         [](CConfigFile& c) {
             // A stored 0 does replace the forced 1, and the same goes for the other two forced
             // values, RightSpoit and FitZoom.
             c.SetNum(kSection, "DragZoomType", 0);
             c.SetNum(kSection, "DragZoomDir", 1);
             c.SetBool(kSection, "RightSpoit", true);
             c.SetBool(kSection, "FitZoom", false);
         },
         [](const CMangaSystem& s) {
             EXPECT_EQ(s.GetDragZoomType(), 0);
             EXPECT_EQ(s.GetDragZoomDir(), 1);
             EXPECT_TRUE(s.RightSpoit());
             EXPECT_FALSE(s.FitZoom());
         }},
        {"margins and rotation step without range checks",
         [](CConfigFile& c) {
             // These go through as stored, so code that uses the margins or the step must cope
             // with negative and very large numbers.
             c.SetNum(kSection, "FrameMarginX", -3);
             c.SetNum(kSection, "FrameMarginY", 4000);
             c.SetNum(kSection, "FrameMarginUnit", 1);
             c.SetNum(kSection, "ViewRotDeg", 15);
         },
         [](const CMangaSystem& s) {
             EXPECT_EQ(s.GetFrameMarginX(), -3);
             EXPECT_EQ(s.GetFrameMarginY(), 4000);
             EXPECT_EQ(s.GetFrameMarginUnit(), 1);
             EXPECT_EQ(s.GetViewRotDeg(), 15);
         }},
        {"keys stored with another type count as missing",
         [](CConfigFile& c) {
             // No conversion takes place between types: a real 50.0 is not read as a pixel pitch,
             // nor a number 0 as a false RulerShow. Keys ignored like this do not touch the unit
             // either, which stays at 1.
             c.SetReal(kSection, "GridPixelX", 50.0);
             c.SetNum(kSection, "GridCmX", 3);
             c.SetNum(kSection, "RulerShow", 0);
             c.SetBool(kSection, "ViewRotDeg", true);
             c.SetNum(kSection, "GridZoom", 2);  // another section's key below
             // The same name in another section must not stand in for the mistyped key, so the
             // step stays at 30 and does not become 90.
             c.SetNum("Other", "ViewRotDeg", 90);
         },
         [](const CMangaSystem& s) {
             EXPECT_EQ(s.GetGrid().GridPixelX, 100);
             EXPECT_EQ(s.GetGrid().GridCmX, 1.0);
             EXPECT_EQ(s.GetGrid().GridUnit, 1);
             EXPECT_TRUE(s.RulerShow());
             EXPECT_EQ(s.GetViewRotDeg(), 30);
             EXPECT_EQ(s.GetGrid().GridZoom, 2);
         }},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure reported from inside the check function.
        SCOPED_TRACE(c.name);
        CConfigFile config;
        c.store(config);
        // A new object for each case, so that no value carries over from the one before.
        CMangaSystem sys;
        reru::LoadMangaSystem(config, sys);
        c.check(sys);
    }

    // A stored 0 does not take back a direction already set.
    CConfigFile config;
    // Unlike the drag zoom kind, the direction is not reset before its key is read, and a stored 1
    // is the sole value that changes it.
    config.SetNum(kSection, "DragZoomDir", 0);
    CMangaSystem sys;
    sys.SetDragZoomDir(1);
    reru::LoadMangaSystem(config, sys);
    EXPECT_EQ(sys.GetDragZoomDir(), 1);
}

TEST(MangaSystemConfig, MalformedNumberIsSkippedAndTheRestKept)
{
    tvtest::TempFolder dir;
    tvtest::WriteBytes(dir.Path("config.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                       "<Config>\n"
                       "    <MainWindow>\n"
                       "        <GridPixelX type=\"num\" value=\"12x\" />\n"
                       "        <GridCmX type=\"real\" value=\"2.5\" />\n"
                       "        <GridCmY type=\"real\" value=\"1,5\" />\n"
                       "        <ViewRotDeg type=\"num\" value=\"45\" />\n"
                       "        <GridShow type=\"bool\" value=\"true\" />\n"
                       "    </MainWindow>\n"
                       "</Config>\n");
    CConfigFile config;
    // Load returns false for a file with bad entries yet keeps the readable ones, including those
    // after the bad ones. The result is therefore not a sign that config is empty.
    EXPECT_FALSE(config.Load(dir.WPath("config.xml")));
    CMangaSystem sys;
    reru::LoadMangaSystem(config, sys);
    // "12x" is not cut down to 12; the whole entry is dropped and the default stays.
    EXPECT_EQ(sys.GetGrid().GridPixelX, 100);
    EXPECT_EQ(sys.GetGrid().GridCmX, 2.5);
    // A decimal comma is not accepted, so Y keeps 1.0 while X takes its 2.5.
    EXPECT_EQ(sys.GetGrid().GridCmY, 1.0);
    EXPECT_EQ(sys.GetGrid().GridUnit, 1);
    EXPECT_TRUE(sys.GetGrid().GridShow);
    EXPECT_EQ(sys.GetViewRotDeg(), 45);
}

TEST(MangaSystemConfig, SavedKeysLoadBackInTheirOrderAndTypes)
{
    CMangaSystem sys;
    TMangaGrid& g = sys.GetGrid();
    // The order matters: each pitch setter chooses its own unit, so the pixel call has to come
    // last to leave unit 0.
    g.SetCmPitch(2.54, 0.5);
    g.SetPixelPitch(64, 32);  // unit 0, centimetre pitch kept
    g.GridShow = true;
    g.GridZoom = 5;
    g.GridZoomEnabled = false;
    sys.SetRulerShow(false);
    sys.SetBrushsizeShow(true);
    sys.SetSkipGrid(true);
    // For values that the loader forces, the opposite is saved: FitZoom false, and further down
    // drag zoom kind 0 and RightSpoit true. If one of these keys were lost, the forced value would
    // show up in the checks.
    sys.SetFitZoom(false);
    sys.SetLayerPreview(true);
    // Mode 2 is written as two keys, SelectAnts false and SelectColor true, and put together again
    // on loading.
    sys.SetSelectDisplay(2);
    sys.SetSelectColorAlpha(0x80);
    sys.SetSelectColorValue(0xFF00FF00u);
    sys.SetQuickMaskAlpha(0x20);
    sys.SetQuickMaskColor(0xFF123456u);
    sys.SetFrameMarginX(7);
    sys.SetFrameMarginY(9);
    sys.SetFrameMarginUnit(1);
    sys.SetViewRotDeg(45);
    sys.SetZoomCenter(true);
    sys.SetDragZoomType(0);
    sys.SetDragZoomDir(1);
    sys.SetRightSpoit(true);

    tvtest::TempFolder dir;
    CConfigFile out;
    // Put in before the save to show that SaveMangaSystem adds to the section and does not clear
    // it; it stays first in the list below.
    out.SetNum(kSection, "ChildLeft", 0);  // the shell's own keys stay beside them
    reru::SaveMangaSystem(out, sys);
    ASSERT_TRUE(out.Save(dir.WPath("config.xml")));

    CConfigFile in;
    ASSERT_TRUE(in.Load(dir.WPath("config.xml")));
    int sectionIndex = -1;
    ASSERT_TRUE(in.FindSection(kSection, sectionIndex));
    // Name and type are compared in file order, so a key that moves, goes missing or changes its
    // type fails here.
    std::vector<std::pair<std::string, int>> keys;
    for (const reru::CConfigValue& v : in.Sections()[sectionIndex])
        keys.push_back({v.key, v.type});
    using reru::ConfigBool;
    using reru::ConfigNum;
    using reru::ConfigReal;
    const std::vector<std::pair<std::string, int>> expected = {
        {"ChildLeft", ConfigNum},        {"GridShow", ConfigBool},       {"GridZoom", ConfigNum},
        {"GridZoomEnabled", ConfigBool}, {"GridUnit", ConfigNum},        {"GridPixelX", ConfigNum},
        {"GridPixelY", ConfigNum},       {"GridCmX", ConfigReal},        {"GridCmY", ConfigReal},
        {"RulerShow", ConfigBool},       {"BrushsizeShow", ConfigBool},  {"SkipGrid", ConfigBool},
        {"FitZoom", ConfigBool},         {"LayerPreview", ConfigBool},   {"SelectAnts", ConfigBool},
        {"SelectColor", ConfigBool},     {"SelectColorAlpha", ConfigNum}, {"SelectColorValue", ConfigNum},
        {"QuickMaskAlpha", ConfigNum},   {"QuickMaskColor", ConfigNum},  {"FrameMarginX", ConfigNum},
        {"FrameMarginY", ConfigNum},     {"FrameMarginUnit", ConfigNum}, {"ViewRotDeg", ConfigNum},
        {"ZoomCenter", ConfigBool},      {"DragZoomType", ConfigNum},    {"DragZoomDir", ConfigNum},
        {"RightSpoit", ConfigBool},
    };
    EXPECT_EQ(keys, expected);
    int32_t colour = 0;
    ASSERT_TRUE(in.GetNum(kSection, "QuickMaskColor", colour));
    // Numbers are stored as signed 32-bit values, so this colour is held as -15584170 and gets its
    // bits back through the cast.
    EXPECT_EQ(static_cast<uint32_t>(colour), 0xFF123456u);

    CMangaSystem back;
    reru::LoadMangaSystem(in, back);
    const TMangaGrid& h = back.GetGrid();
    // GridUnit stands before the pitches in the file, yet the centimetre keys that follow do not
    // switch the unit back to 1: the stored unit wins wherever it stands.
    EXPECT_EQ(h.GridUnit, 0);
    EXPECT_EQ(h.GridPixelX, 64);
    EXPECT_EQ(h.GridPixelY, 32);
    // An exact comparison, so the text in the file must carry enough digits to give back the same
    // double.
    EXPECT_EQ(h.GridCmX, 2.54);
    EXPECT_EQ(h.GridCmY, 0.5);
    EXPECT_TRUE(h.GridShow);
    EXPECT_EQ(h.GridZoom, 5);
    EXPECT_FALSE(h.GridZoomEnabled);
    EXPECT_FALSE(back.RulerShow());
    EXPECT_TRUE(back.BrushsizeShow());
    EXPECT_TRUE(back.SkipGrid());
    EXPECT_FALSE(back.FitZoom());
    EXPECT_TRUE(back.LayerPreview());
    EXPECT_EQ(back.GetSelectDisplay(), 2);
    EXPECT_EQ(back.GetSelectColorAlpha(), 0x80);
    EXPECT_EQ(back.GetSelectColorValue(), 0xFF00FF00u);
    EXPECT_EQ(back.GetQuickMaskAlpha(), 0x20);
    EXPECT_EQ(back.GetQuickMaskColor(), 0xFF123456u);
    EXPECT_EQ(back.GetFrameMarginX(), 7);
    EXPECT_EQ(back.GetFrameMarginY(), 9);
    EXPECT_EQ(back.GetFrameMarginUnit(), 1);
    EXPECT_EQ(back.GetViewRotDeg(), 45);
    EXPECT_TRUE(back.ZoomCenter());
    EXPECT_EQ(back.GetDragZoomType(), 0);
    EXPECT_EQ(back.GetDragZoomDir(), 1);
    EXPECT_TRUE(back.RightSpoit());
}

// --- Tool bar ----------------------------------------------------------------

TEST(ToolButton, SelectPenModeFollowsTheSelectionPenButton)
{
    reru::CMangaTool tool;
    CMangaSystem sys;
    // The call changes two objects together: the tool takes the button, and sys gets the matching
    // pen mode.
    ASSERT_TRUE(reru::SelectToolButton(tool, sys, reru::CMangaTool::kSelectPenButton));
    EXPECT_TRUE(tool.IsSelectPen());
    EXPECT_TRUE(sys.SelectPenMode());

    // Out of the bar: nothing changes.
    EXPECT_FALSE(reru::SelectToolButton(tool, sys, 26));
    EXPECT_FALSE(reru::SelectToolButton(tool, sys, -1));
    EXPECT_TRUE(tool.IsSelectPen());
    EXPECT_TRUE(sys.SelectPenMode());

    // Goes through the whole bar, so the mode is seen switching on at 21, the selection pen's
    // button, and off again at the next one.
    for (int b = 0; b < reru::CMangaTool::kToolButtonCount; ++b) {
        ASSERT_TRUE(reru::SelectToolButton(tool, sys, b));
        EXPECT_EQ(sys.SelectPenMode(), b == 21) << b;
    }
    // The loop ends on the last button of the bar, which is the hand rotation tool.
    EXPECT_TRUE(tool.IsHandRot());
}

} // namespace
