/*
 * Checks how the program's settings are read from and written to their key store. Load takes the
 * stored values, puts right those out of range and spreads them over the config object and the
 * CMangaSystem passed in; Save gathers them from both and writes them back. The tests work on the
 * stores in memory: they put keys in before Load, or copy a saved store into a second config to
 * play the next start of the program. The palette labels follow the same pattern in a store of
 * their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainConfig.h"
#include "imaging/MangaSystem.h"

namespace {

// Gives the keys in the order the store holds them, which the order checks below rely on. A
// missing section gives an empty list, the same as a section without keys.
std::vector<std::string> KeysOf(const reru::CConfigFile& store, const std::string& section) {
  std::vector<std::string> keys;
  int index = 0;
  if (!store.FindSection(section, index)) return keys;
  for (const reru::CConfigValue& v : store.Sections()[static_cast<std::size_t>(index)]) {
    keys.push_back(v.key);
  }
  return keys;
}

// Nothing is put into the store, so each value here is what Load falls back to. The cases below
// lean on these defaults, such as centimetres for the grid unit and 80 for the JPEG quality.
TEST(MainConfig, AnEmptyFileGivesTheDefaults) {
  CMainConfig config;
  reru::CMangaSystem system;
  config.Load(system);
  const reru::TMangaGrid& grid = system.GetGrid();
  EXPECT_FALSE(grid.GridShow);
  EXPECT_EQ(grid.GridUnit, reru::TMangaGrid::kUnitCm);
  EXPECT_DOUBLE_EQ(grid.GridCmX, 1.0);
  EXPECT_DOUBLE_EQ(grid.GridCmY, 1.0);
  EXPECT_TRUE(grid.GridZoomEnabled);
  EXPECT_EQ(grid.GridZoom, 8);
  EXPECT_EQ(system.GetSelectDisplay(), 3);
  EXPECT_TRUE(system.FitZoom());
  EXPECT_EQ(system.GetDragZoomType(), 1);
  EXPECT_EQ(system.LayerThumbSize(), 36);
  EXPECT_EQ(config.JpegQuality, 80);
  EXPECT_EQ(config.TransformFilter, 2);
  EXPECT_EQ(config.MeshFilter, 2);
  EXPECT_FALSE(config.ThumbSave);
  EXPECT_EQ(config.ThumbFolderName, L"_thumb_");
  EXPECT_EQ(config.ThumbWidth, 256);
  EXPECT_EQ(config.AutoBackupFolderName, L"_backup_");
  EXPECT_TRUE(config.AutoSave);
  EXPECT_EQ(config.LangIndex, 0);
  // Array indexes start at 0 but the names count from 1, so index 13 is called "Undefined 14".
  EXPECT_EQ(config.LayerName[0], L"Undefined 1");
  EXPECT_EQ(config.LayerName[13], L"Undefined 14");
  EXPECT_TRUE(config.TabNavi && config.TabLayer && config.TabObject && config.TabBrush &&
              config.TabBrushControl && config.TabColor && config.TabPalette &&
              config.TabToolbar && config.TabControl && config.TabAlign && config.TabProject &&
              config.TabUndo);
  EXPECT_EQ(config.ChildWidth, 550);
  EXPECT_EQ(config.ChildHeight, 550);
  // The 550 by 550 size is only a placeholder; this flag tells it apart from a size that a window
  // really had.
  EXPECT_TRUE(config.ChildPlacementUnset);
  EXPECT_TRUE(config.UsesWinTab());
  EXPECT_TRUE(config.UsesPointerInput());
}

// One stored key, and what the settings make of it.
struct StoredCase {
  // Used as the trace text, so a failure inside a shared check says which case it belongs to.
  const char* what;
  // Runs before Load and check after it. Both are plain function pointers, so the lambdas given
  // for them cannot capture anything.
  void (*store)(reru::CConfigFile&);
  void (*check)(const CMainConfig&, const reru::CMangaSystem&);
};

// Lives at namespace scope so that the captureless lambdas in the table can use it.
const char* const S = CMainConfig::kSection;

TEST(MainConfig, StoredValuesAreClampedOrReplacedWhereTheyMustBe) {
  const StoredCase cases[] = {
      {"pixel pitch below 5", [](reru::CConfigFile& c) { c.SetNum(S, "GridPixelX", 3); },
       [](const CMainConfig&, const reru::CMangaSystem& s) {
         // The pitch of 3 is raised to 5. Storing a pixel pitch alone also moves the unit away
         // from its default of centimetres.
         EXPECT_EQ(s.GetGrid().GridPixelX, 5);
         EXPECT_EQ(s.GetGrid().GridUnit, reru::TMangaGrid::kUnitPixel);
       }},
      {"centimetre pitch above 100", [](reru::CConfigFile& c) { c.SetReal(S, "GridCmY", 250.0); },
       [](const CMainConfig&, const reru::CMangaSystem& s) {
         // Centimetre pitches have an upper bound too: 250 comes back as 100.
         EXPECT_DOUBLE_EQ(s.GetGrid().GridCmY, 100.0);
       }},
      {"unit read after the pitches",
       [](reru::CConfigFile& c) {
         c.SetReal(S, "GridCmX", 2.0);
         c.SetReal(S, "GridCmY", 3.0);
         // The stored unit must win over the pitches. Both pitches here are in centimetres, yet
         // unit 0 has to give pixels, so the unit must be applied last.
         c.SetNum(S, "GridUnit", 0);
       },
       [](const CMainConfig&, const reru::CMangaSystem& s) {
         EXPECT_EQ(s.GetGrid().GridUnit, reru::TMangaGrid::kUnitPixel);
       }},
      {"tablet interface 7", [](reru::CConfigFile& c) { c.SetNum(S, "TabletAPI", 7); },
       [](const CMainConfig& m, const reru::CMangaSystem&) {
         // The unknown value 7 ends up as 2, a setting that leaves WinTab out, whereas an empty
         // file leaves it in use.
         EXPECT_EQ(m.TabletAPI, 2);
         EXPECT_FALSE(m.UsesWinTab());
       }},
      {"tablet mode -3", [](reru::CConfigFile& c) { c.SetNum(S, "TabletMode", -3); },
       [](const CMainConfig& m, const reru::CMangaSystem&) { EXPECT_EQ(m.TabletMode, 0); }},
      {"tablet mode 4", [](reru::CConfigFile& c) { c.SetNum(S, "TabletMode", 4); },
       [](const CMainConfig& m, const reru::CMangaSystem&) { EXPECT_EQ(m.TabletMode, 1); }},
      {"selection colour without alpha",
       [](reru::CConfigFile& c) { c.SetNum(S, "SelectColorValue", 0x000000FF); },
       [](const CMainConfig&, const reru::CMangaSystem& s) {
         // The alpha byte is forced to full and the lower 24 bits are kept: 0x000000FF becomes
         // 0xFF0000FF. With an alpha of 0 the colour would be fully transparent.
         EXPECT_EQ(s.GetSelectColorValue(), 0xFF0000FFu);
       }},
      {"neither ants nor colour",
       [](reru::CConfigFile& c) {
         // With both switched off the selection would have no display left, so the result is 1
         // instead of the usual 3.
         c.SetBool(S, "SelectAnts", false);
         c.SetBool(S, "SelectColor", false);
       },
       [](const CMainConfig&, const reru::CMangaSystem& s) { EXPECT_EQ(s.GetSelectDisplay(), 1); }},
      {"drag zoom 5 and direction 5",
       [](reru::CConfigFile& c) {
         c.SetNum(S, "DragZoomType", 5);
         c.SetNum(S, "DragZoomDir", 5);
       },
       [](const CMainConfig&, const reru::CMangaSystem& s) {
         // Both numbers are out of range and come back as 1 and 0. The direction is replaced
         // rather than cut to the nearest bound, which would not turn 5 into 0.
         EXPECT_EQ(s.GetDragZoomType(), 1);
         EXPECT_EQ(s.GetDragZoomDir(), 0);
       }},
      {"transform filter 0", [](reru::CConfigFile& c) { c.SetNum(S, "TransformFilter", 0); },
       [](const CMainConfig& m, const reru::CMangaSystem&) { EXPECT_EQ(m.TransformFilter, 2); }},
      {"a key stored with another type",
       [](reru::CConfigFile& c) { c.SetStr(S, "JpegQuality", L"95"); },
       [](const CMainConfig& m, const reru::CMangaSystem&) { EXPECT_EQ(m.JpegQuality, 80); }},
      {"child width clears the unset flag", [](reru::CConfigFile& c) { c.SetNum(S, "ChildWidth", 700); },
       [](const CMainConfig& m, const reru::CMangaSystem&) {
         // One stored size is enough to count as a real placement, even with no position beside
         // it.
         EXPECT_EQ(m.ChildWidth, 700);
         EXPECT_FALSE(m.ChildPlacementUnset);
       }},
      {"child left alone keeps it set", [](reru::CConfigFile& c) { c.SetNum(S, "ChildLeft", 40); },
       [](const CMainConfig& m, const reru::CMangaSystem&) {
         // A position alone is still read, but it does not make a placement, so ChildLeft can hold
         // a stored value while the flag says unset.
         EXPECT_EQ(m.ChildLeft, 40);
         EXPECT_TRUE(m.ChildPlacementUnset);
       }},
      {"the placeholder placement stored by earlier runs is none",
       [](reru::CConfigFile& c) {
         // These four values are what Save writes while no window has been placed. Taken at face
         // value, they would turn the placeholder into a real placement at the next start.
         for (const char* key : {"ChildLeft", "ChildTop"}) c.SetNum(S, key, 0);
         for (const char* key : {"ChildWidth", "ChildHeight"}) c.SetNum(S, key, 550);
       },
       [](const CMainConfig& m, const reru::CMangaSystem&) { EXPECT_TRUE(m.ChildPlacementUnset); }},
      {"a placement of the placeholder's size elsewhere is kept",
       [](reru::CConfigFile& c) {
         c.SetNum(S, "ChildLeft", 0);
         // Only the top differs from the placeholder, 1 instead of 0. All four values must match
         // before a placement is thrown away.
         c.SetNum(S, "ChildTop", 1);
         for (const char* key : {"ChildWidth", "ChildHeight"}) c.SetNum(S, key, 550);
       },
       [](const CMainConfig& m, const reru::CMangaSystem&) {
         EXPECT_FALSE(m.ChildPlacementUnset);
         EXPECT_EQ(m.ChildTop, 1);
       }},
      {"window state 1 is maximised", [](reru::CConfigFile& c) { c.SetNum(CMainConfig::kChildSection, "WindowState", 1); },
       [](const CMainConfig& m, const reru::CMangaSystem&) { EXPECT_TRUE(m.ChildMaximized); }},
      {"any other window state is normal", [](reru::CConfigFile& c) { c.SetNum(CMainConfig::kChildSection, "WindowState", 2); },
       [](const CMainConfig& m, const reru::CMangaSystem&) { EXPECT_FALSE(m.ChildMaximized); }},
      {"a window state stored as text is not read",
       [](reru::CConfigFile& c) { c.SetStr(CMainConfig::kChildSection, "WindowState", L"1"); },
       [](const CMainConfig& m, const reru::CMangaSystem&) { EXPECT_FALSE(m.ChildMaximized); }},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh pair of objects, so no value carries over from the one before. The
    // keys must be stored before Load, which is what reads them.
    CMainConfig config;
    reru::CMangaSystem system;
    c.store(config.ConfigFile);
    config.Load(system);
    c.check(config, system);
  }
}

// Compares the whole key list, so a key that is missing, added or moved fails. The store starts
// empty, which makes the order that of the writes; a key already present would keep its old place,
// as the palette test shows.
TEST(MainConfig, SaveWritesEveryKeyInTheOrderOfTheFile) {
  CMainConfig config;
  reru::CMangaSystem system;
  config.Load(system);
  config.ChildPlacementUnset = false;
  config.Save(system);
  std::vector<std::string> expected = {
      "ChildLeft", "ChildTop", "ChildWidth", "ChildHeight", "GridShow", "GridZoom",
      "GridZoomEnabled", "GridUnit", "GridPixelX", "GridPixelY", "GridCmX", "GridCmY",
      "RulerShow", "BrushsizeShow", "SkipGrid", "FitZoom", "LayerPreview", "SelectAnts",
      "SelectColor", "SelectColorAlpha", "SelectColorValue", "QuickMaskAlpha", "QuickMaskColor",
      "LastOpenIndex", "TabletAPI", "TabletMode", "TailMode", "TabletHQ", "FrameMarginX",
      "FrameMarginY", "FrameMarginUnit", "LangIndex", "JpegQuality", "TransformFilter",
      "MeshFilter", "TransformCenter", "ThumbSave", "ThumbFolder", "ThumbFolderName",
      "ThumbWidth", "TextSave", "AutoBackup", "AutoBackupFolderName", "NaviHQ",
      "DisplayFullPath", "AutoSave", "FontCaution", "ViewRotDeg", "ZoomCenter", "DragZoomType",
      "DragZoomDir", "RightSpoit", "LastOpenFile", "LastSaveFile", "TabNavi", "TabLayer",
      "TabObject", "TabBrush", "TabBrushControl", "TabColor", "TabPalette", "TabToolbar",
      "TabControl", "TabAlign", "TabProject", "TabUndo"};
  // The numbered keys count from 1 and follow their number, not the alphabet: RecentFont10 comes
  // after RecentFont9.
  for (int n = 1; n <= 14; ++n) expected.push_back("LayerName" + std::to_string(n));
  for (int n = 1; n <= 10; ++n) expected.push_back("RecentFont" + std::to_string(n));
  EXPECT_EQ(KeysOf(config.ConfigFile, S), expected);

  // The global settings' values arrive in their places, not the placeholders.
  const reru::CConfigValue* colour = config.ConfigFile.GetValue(S, "SelectColorValue");
  ASSERT_NE(colour, nullptr);
  // The cast compares the 32 bits as they are; with full alpha the top bit is set, so the value
  // could otherwise read as negative.
  EXPECT_EQ(static_cast<std::uint32_t>(colour->numValue), 0xFF0000FFu);
  const reru::CConfigValue* rot = config.ConfigFile.GetValue(S, "ViewRotDeg");
  ASSERT_NE(rot, nullptr);
  EXPECT_EQ(rot->numValue, 30);
  // The type matters as much as the value, because Load passes over a key stored with another
  // type, as the text "95" for JpegQuality shows above.
  EXPECT_EQ(config.ConfigFile.GetValue(S, "GridCmX")->type, reru::ConfigReal);
}

// Until a window has been placed there is no placement to keep: the placeholder is written in
// the keys' places and reads back as no placement. The window state is kept apart, either way.
TEST(MainConfig, AnUnsetPlacementReadsBackUnsetAndTheWindowStateIsKeptApart) {
  for (const bool maximised : {false, true}) {
    CMainConfig config;
    reru::CMangaSystem system;
    config.Load(system);
    // The rest proves something only if the flag starts out set, so the test stops here if it does
    // not.
    ASSERT_TRUE(config.ChildPlacementUnset);
    config.ChildMaximized = maximised;
    config.Save(system);
    const std::vector<std::string> keys = KeysOf(config.ConfigFile, S);
    // Guards begin() + 4 below, which would run past the end of a shorter list.
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
              (std::vector<std::string>{"ChildLeft", "ChildTop", "ChildWidth", "ChildHeight"}));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "ChildWindowState"), 0);
    // The window state has a section to itself and is written even though no placement is known.
    EXPECT_EQ(KeysOf(config.ConfigFile, CMainConfig::kChildSection), std::vector<std::string>{"WindowState"});

    CMainConfig back;
    back.ConfigFile = config.ConfigFile;
    reru::CMangaSystem backSystem;
    back.Load(backSystem);
    EXPECT_TRUE(back.ChildPlacementUnset);
    EXPECT_EQ(back.ChildMaximized, maximised);
  }
}

// The changed values differ from what an empty file gives, such as 93 against 80 for the JPEG
// quality, so a field left out by Save or Load shows up as its default.
TEST(MainConfig, WhatIsSavedLoadsBackTheSame) {
  CMainConfig config;
  reru::CMangaSystem system;
  config.Load(system);
  config.JpegQuality = 93;
  // Holds a character beyond ASCII and a space, so the path must get through the store unaltered.
  config.LastOpenFile = L"/home/u/\u3042 page.tvp";
  config.TabUndo = false;
  config.LayerName[4] = L"Ink";
  config.RecentFont[0] = L"IPAGothic";
  config.TabletMode = 1;
  system.SetViewRotDeg(45);
  system.GetGrid().SetPixelPitch(20, 30);
  config.Save(system);

  CMainConfig back;
  back.ConfigFile = config.ConfigFile;
  reru::CMangaSystem backSystem;
  back.Load(backSystem);
  EXPECT_EQ(back.JpegQuality, 93);
  EXPECT_EQ(back.LastOpenFile, config.LastOpenFile);
  EXPECT_FALSE(back.TabUndo);
  EXPECT_EQ(back.LayerName[4], L"Ink");
  EXPECT_EQ(back.RecentFont[0], L"IPAGothic");
  EXPECT_EQ(back.TabletMode, 1);
  EXPECT_EQ(backSystem.GetViewRotDeg(), 45);
  EXPECT_EQ(backSystem.GetGrid().GridPixelY, 30);
  // Save writes the pixel and the centimetre pitches side by side, so the unit has to come from
  // its own key and cannot be told from which pitches are present.
  EXPECT_EQ(backSystem.GetGrid().GridUnit, reru::TMangaGrid::kUnitPixel);
}

// Only "C" is stored, and the other five labels must each fall back to their own default instead
// of the whole set being replaced.
TEST(MainConfig, PaletteLabelsFallBackOneByOne) {
  CMainConfig config;
  config.LabelFile.SetStr(CMainConfig::kLabelSection, "C", L"Skin");
  config.LoadPaletteLabels();
  const std::array<std::wstring, 6> expected = {L"--", L"A", L"B", L"Skin", L"D", L"E"};
  EXPECT_EQ(config.PaletteLabel, expected);
  config.PaletteLabel[0] = L"Base";
  config.SavePaletteLabels();
  // "C" was in the store already and keeps its place; the others are appended in label order. The
  // first label, shown as "--", is kept under the key "__".
  EXPECT_EQ(KeysOf(config.LabelFile, CMainConfig::kLabelSection),
            (std::vector<std::string>{"C", "__", "A", "B", "D", "E"}));
  std::wstring first;
  ASSERT_TRUE(config.LabelFile.GetStr(CMainConfig::kLabelSection, "__", first));
  EXPECT_EQ(first, L"Base");
}

}  // namespace
