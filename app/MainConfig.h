#pragma once
// CMainConfig: the application-wide settings of the main window, with the two settings files
// of the program, "config.xml" (section "MainWindow") and "label.xml" (the palette page names).
// Part of the section feeds the global settings object; the rest stays here for the shell.
// Plain C++: no toolkit header.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/ConfigFile.h"

namespace reru {
class CMangaSystem;
}

class CMainConfig {
 public:
  // The settings file's name in the settings folder.
  static constexpr const wchar_t* kConfigFileName = L"config.xml";
  static constexpr const char* kSection = "MainWindow";
  static constexpr const char* kLabelSection = "Palette";
  // The document windows' own state, apart from the main window's section and its fixed keys.
  static constexpr const char* kChildSection = "ChildWindow";
  static constexpr int kLayerNameCount = 14;
  static constexpr int kRecentFontCount = 10;
  static constexpr int kPaletteLabelCount = 6;
  // Width and height of new document windows until a placement is computed or fixed.
  static constexpr std::int32_t kUnplacedChildSize = 550;

  CMainConfig();

  // Reads section "MainWindow" of ConfigFile into the fields and the global settings. A key
  // that is missing or stored with another type keeps the value set just before reading.
  void Load(reru::CMangaSystem& system);
  // Reads LangIndex alone from ConfigFile, as Load does: what a start without a main window
  // needs to speak the chosen language.
  void LoadLangIndex();
  // Writes every key of the section into ConfigFile (in memory), in the order of the file. A run
  // that never placed a document window writes the placeholder placement, which Load reads back
  // as none; the document windows' state goes to section kChildSection.
  void Save(const reru::CMangaSystem& system);
  // Sets the six page labels to "--", "A" … "E", then reads those stored in LabelFile.
  void LoadPaletteLabels();
  void SavePaletteLabels();

  // Pen input through the tablet driver (TabletAPI 0 or 1), or through pointer events (0 or 2).
  bool UsesWinTab() const { return TabletAPI == 0 || TabletAPI == 1; }
  bool UsesPointerInput() const { return TabletAPI == 0 || TabletAPI == 2; }

  bool ChildPlacementUnset = true;
  std::wstring ConfigPath;
  reru::CConfigFile ConfigFile;
  std::wstring LabelPath;
  reru::CConfigFile LabelFile;
  std::int32_t LastOpenIndex = 0;
  std::wstring LastOpenFile;
  std::wstring LastSaveFile;
  std::int32_t LangIndex = 0;
  std::int32_t JpegQuality = 80;
  std::int32_t TransformFilter = 2;
  std::int32_t MeshFilter = 2;
  bool TransformCenter = true;
  bool ThumbSave = false;
  bool ThumbFolder = true;
  std::wstring ThumbFolderName = L"_thumb_";
  std::int32_t ThumbWidth = 256;
  bool TextSave = false;
  bool AutoBackup = false;
  std::wstring AutoBackupFolderName = L"_backup_";
  bool NaviHQ = true;
  bool DisplayFullPath = false;
  bool AutoSave = true;
  bool FontCaution = true;
  std::array<std::wstring, kPaletteLabelCount> PaletteLabel;
  // Entry n - 1 holds "LayerName" n.
  std::array<std::wstring, kLayerNameCount> LayerName;
  bool VoiceNotices = false;
  bool TabNavi = true, TabLayer = true, TabObject = true, TabBrush = true,
       TabBrushControl = true, TabColor = true, TabPalette = true, TabToolbar = true,
       TabControl = true, TabAlign = true, TabProject = true, TabUndo = true;
  std::int32_t TabletAPI = 0;
  std::int32_t TabletMode = 0;
  std::int32_t TailMode = 0;
  bool TabletHQ = true;
  // Newest first; entry n - 1 holds "RecentFont" n.
  std::array<std::wstring, kRecentFontCount> RecentFont;
  std::int32_t ChildLeft = 0;
  std::int32_t ChildTop = 0;
  std::int32_t ChildWidth = kUnplacedChildSize;
  std::int32_t ChildHeight = kUnplacedChildSize;
  // New document windows open maximised: the last document window that closed (or the active
  // one when the settings were gathered) was. Kept as "WindowState" of section "ChildWindow", 0
  // normal, 1 maximised.
  bool ChildMaximized = false;

 private:
  void SetDefaultsBeforeLoad();
};
