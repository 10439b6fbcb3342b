/*
 * Holds the program's settings as plain fields and moves them to and from two key stores,
 * ConfigFile and LabelFile. Load first sets the defaults, then lets each stored key replace its
 * field, so a sparse settings file still gives usable values. Save goes the other way and writes
 * keys in a fixed sequence, because the order of the calls decides the order of newly added keys.
 * Both share the main section with the global settings object, whose keys are read and written by
 * its own functions in the middle of Load and near the end of Save. The palette page names take a
 * separate path through LabelFile.
 */
#include "app/MainConfig.h"

#include <algorithm>
#include <utility>

#include "imaging/MangaSystem.h"
#include "imaging/MangaSystemConfig.h"

namespace {

// The twelve Tab switches by key, in the order of the file.
std::array<std::pair<const char*, bool CMainConfig::*>, 12> TabKeys() {
  // Defaults, Load and Save all walk this one table through member pointers, so a new switch needs
  // its entry here and a larger array size. A size larger than the number of entries would leave
  // null member pointers, which those loops would then dereference.
  return {{{"TabNavi", &CMainConfig::TabNavi},
           {"TabLayer", &CMainConfig::TabLayer},
           {"TabObject", &CMainConfig::TabObject},
           {"TabBrush", &CMainConfig::TabBrush},
           {"TabBrushControl", &CMainConfig::TabBrushControl},
           {"TabColor", &CMainConfig::TabColor},
           {"TabPalette", &CMainConfig::TabPalette},
           {"TabToolbar", &CMainConfig::TabToolbar},
           {"TabControl", &CMainConfig::TabControl},
           {"TabAlign", &CMainConfig::TabAlign},
           {"TabProject", &CMainConfig::TabProject},
           {"TabUndo", &CMainConfig::TabUndo}}};
}

// Runs parallel to kPaletteDefaults: entry i is the stored key of the page whose default label is
// entry i there. Only the first pair differs, "__" against "--".
constexpr const char* kPaletteKeys[CMainConfig::kPaletteLabelCount] = {"__", "A", "B", "C", "D", "E"};
constexpr const wchar_t* kPaletteDefaults[CMainConfig::kPaletteLabelCount] = {L"--", L"A", L"B",
                                                                              L"C",  L"D", L"E"};

// Keys of the global settings inside the section, by type, for Save's ordering.
enum class KeyType { Num, Real, Bool };

// The interface scale the layer thumbnails are multiplied by.
constexpr double kInterfaceScale = 1.0;
// The product with the scale is truncated to a whole number: 36 * 1.0 gives 36.
constexpr std::int32_t kLayerThumbBase = 36;

// Stored numbers start at 1 while the arrays start at 0, so Numbered("LayerName", 3) gives
// "LayerName3", which belongs to LayerName[2].
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

CMainConfig::CMainConfig() { SetDefaultsBeforeLoad(); }

// Leaves the document window placement and state, the recent fonts and the palette labels alone.
// For those, a key missing in Load keeps whatever the field held before, at first the initial
// value from the class.
void CMainConfig::SetDefaultsBeforeLoad() {
  LastOpenIndex = 0;
  LastOpenFile.clear();
  LastSaveFile.clear();
  LangIndex = 0;
  JpegQuality = 80;
  TransformFilter = 2;
  MeshFilter = 2;
  TransformCenter = true;
  ThumbSave = false;
  ThumbFolder = true;
  ThumbFolderName = L"_thumb_";
  ThumbWidth = 256;
  TextSave = false;
  AutoBackup = false;
  AutoBackupFolderName = L"_backup_";
  for (int n = 1; n <= kLayerNameCount; ++n) LayerName[n - 1] = L"Undefined " + std::to_wstring(n);
  TabletAPI = 0;
  TabletMode = 0;
  TailMode = 0;
  TabletHQ = true;
  NaviHQ = true;
  DisplayFullPath = false;
  AutoSave = true;
  FontCaution = true;
  VoiceNotices = false;
  for (const auto& [key, field] : TabKeys()) this->*field = true;
}

void CMainConfig::Load(reru::CMangaSystem& system) {
  const reru::CConfigFile& c = ConfigFile;
  const char* s = kSection;
  SetDefaultsBeforeLoad();

  c.GetNum(s, "ChildLeft", ChildLeft);
  c.GetNum(s, "ChildTop", ChildTop);
  // The width stands for the whole placement: finding it marks the placement as set, and the other
  // three keys have no say. The check below can still take that back, but only when all four
  // values match, so a window at 0, 0 sized 800 by 600 counts as placed.
  if (c.GetNum(s, "ChildWidth", ChildWidth)) ChildPlacementUnset = false;
  c.GetNum(s, "ChildHeight", ChildHeight);
  // A run that placed no document window stores the placeholder; nobody chose it, and taking it
  // as a placement would give every new window that small size for good.
  if (ChildLeft == 0 && ChildTop == 0 && ChildWidth == kUnplacedChildSize &&
      ChildHeight == kUnplacedChildSize) {
    ChildPlacementUnset = true;
  }
  std::int32_t childState = 0;
  // Any stored number other than 1 means a normal window; a missing key leaves the field as it
  // was.
  if (c.GetNum(kChildSection, "WindowState", childState)) ChildMaximized = childState == 1;

  // The global settings' keys (display switches, grid, selection and quick-mask colours, frame
  // gaps, rotation step, zoom and eyedropper behaviour) with their clamps and forced defaults.
  reru::LoadMangaSystem(c, system);
  // Set after the global settings are loaded, so that this computed size is the one that stands.
  system.SetLayerThumbSize(static_cast<std::int32_t>(kLayerThumbBase * kInterfaceScale));

  c.GetNum(s, "LastOpenIndex", LastOpenIndex);
  c.GetStr(s, "LastOpenFile", LastOpenFile);
  c.GetStr(s, "LastSaveFile", LastSaveFile);
  LoadLangIndex();
  c.GetNum(s, "JpegQuality", JpegQuality);
  c.GetNum(s, "TransformFilter", TransformFilter);
  c.GetNum(s, "MeshFilter", MeshFilter);
  // A stored 0 is not kept for either filter: it becomes 2, and the next Save writes that 2 back.
  if (TransformFilter == 0) TransformFilter = 2;
  if (MeshFilter == 0) MeshFilter = 2;
  c.GetBool(s, "TransformCenter", TransformCenter);
  c.GetBool(s, "ThumbSave", ThumbSave);
  c.GetBool(s, "ThumbFolder", ThumbFolder);
  c.GetStr(s, "ThumbFolderName", ThumbFolderName);
  c.GetNum(s, "ThumbWidth", ThumbWidth);
  c.GetBool(s, "TextSave", TextSave);
  c.GetBool(s, "AutoBackup", AutoBackup);
  c.GetStr(s, "AutoBackupFolderName", AutoBackupFolderName);
  for (int n = 1; n <= kLayerNameCount; ++n) c.GetStr(s, Numbered("LayerName", n), LayerName[n - 1]);
  for (int n = 1; n <= kRecentFontCount; ++n) c.GetStr(s, Numbered("RecentFont", n), RecentFont[n - 1]);
  c.GetNum(s, "TabletAPI", TabletAPI);
  // Outside 0 to 2, both UsesWinTab and UsesPointerInput would be false and the pen would have no
  // input path. A stored 7 becomes 2 and a stored -1 becomes 0.
  TabletAPI = std::clamp(TabletAPI, 0, 2);
  c.GetNum(s, "TabletMode", TabletMode);
  TabletMode = std::clamp(TabletMode, 0, 1);
  c.GetNum(s, "TailMode", TailMode);
  c.GetBool(s, "TabletHQ", TabletHQ);
  c.GetBool(s, "NaviHQ", NaviHQ);
  c.GetBool(s, "DisplayFullPath", DisplayFullPath);
  c.GetBool(s, "AutoSave", AutoSave);
  c.GetBool(s, "FontCaution", FontCaution);
  // Not a stored setting: no key is read here and Save writes none, so each Load turns it off.
  VoiceNotices = false;
  for (const auto& [key, field] : TabKeys()) c.GetBool(s, key, this->*field);
}

// Resets the field itself, so a missing key gives 0 even when this runs without Load.
void CMainConfig::LoadLangIndex() {
  LangIndex = 0;
  ConfigFile.GetNum(kSection, "LangIndex", LangIndex);
}

void CMainConfig::Save(const reru::CMangaSystem& system) {
  reru::CConfigFile& c = ConfigFile;
  const char* s = kSection;
  // The global settings write their own keys as one block; keys keep the place of their first
  // addition, so each of those keys is given its place here first and its value by the block.
  auto place = [&](const char* key, KeyType type) {
    // A key already present keeps both its place and its value; only a missing one gets a zero or
    // false, which holds the place until the global settings write theirs.
    if (c.GetValue(s, key) != nullptr) return;
    switch (type) {
      case KeyType::Num: c.SetNum(s, key, 0); break;
      case KeyType::Real: c.SetReal(s, key, 0.0); break;
      case KeyType::Bool: c.SetBool(s, key, false); break;
    }
  };

  // An unplaced run writes the placeholder, which the next start reads back as no placement.
  c.SetNum(s, "ChildLeft", ChildLeft);
  c.SetNum(s, "ChildTop", ChildTop);
  c.SetNum(s, "ChildWidth", ChildWidth);
  c.SetNum(s, "ChildHeight", ChildHeight);
  // The sequence of this list is the sequence of the keys in a newly made section, between
  // ChildHeight and LastOpenIndex.
  for (const auto& [key, type] : std::initializer_list<std::pair<const char*, KeyType>>{
           {"GridShow", KeyType::Bool},        {"GridZoom", KeyType::Num},
           {"GridZoomEnabled", KeyType::Bool}, {"GridUnit", KeyType::Num},
           {"GridPixelX", KeyType::Num},       {"GridPixelY", KeyType::Num},
           {"GridCmX", KeyType::Real},         {"GridCmY", KeyType::Real},
           {"RulerShow", KeyType::Bool},       {"BrushsizeShow", KeyType::Bool},
           {"SkipGrid", KeyType::Bool},        {"FitZoom", KeyType::Bool},
           {"LayerPreview", KeyType::Bool},    {"SelectAnts", KeyType::Bool},
           {"SelectColor", KeyType::Bool},     {"SelectColorAlpha", KeyType::Num},
           {"SelectColorValue", KeyType::Num}, {"QuickMaskAlpha", KeyType::Num},
           {"QuickMaskColor", KeyType::Num}}) {
    place(key, type);
  }
  c.SetNum(s, "LastOpenIndex", LastOpenIndex);
  c.SetNum(s, "TabletAPI", TabletAPI);
  c.SetNum(s, "TabletMode", TabletMode);
  c.SetNum(s, "TailMode", TailMode);
  c.SetBool(s, "TabletHQ", TabletHQ);
  // These too belong to the global settings, and are placed here so that they fall between
  // TabletHQ and LangIndex.
  place("FrameMarginX", KeyType::Num);
  place("FrameMarginY", KeyType::Num);
  place("FrameMarginUnit", KeyType::Num);
  c.SetNum(s, "LangIndex", LangIndex);
  c.SetNum(s, "JpegQuality", JpegQuality);
  c.SetNum(s, "TransformFilter", TransformFilter);
  c.SetNum(s, "MeshFilter", MeshFilter);
  c.SetBool(s, "TransformCenter", TransformCenter);
  c.SetBool(s, "ThumbSave", ThumbSave);
  c.SetBool(s, "ThumbFolder", ThumbFolder);
  c.SetStr(s, "ThumbFolderName", ThumbFolderName);
  c.SetNum(s, "ThumbWidth", ThumbWidth);
  c.SetBool(s, "TextSave", TextSave);
  c.SetBool(s, "AutoBackup", AutoBackup);
  c.SetStr(s, "AutoBackupFolderName", AutoBackupFolderName);
  c.SetBool(s, "NaviHQ", NaviHQ);
  c.SetBool(s, "DisplayFullPath", DisplayFullPath);
  c.SetBool(s, "AutoSave", AutoSave);
  c.SetBool(s, "FontCaution", FontCaution);
  place("ViewRotDeg", KeyType::Num);
  place("ZoomCenter", KeyType::Bool);
  place("DragZoomType", KeyType::Num);
  place("DragZoomDir", KeyType::Num);
  place("RightSpoit", KeyType::Bool);
  c.SetStr(s, "LastOpenFile", LastOpenFile);
  c.SetStr(s, "LastSaveFile", LastSaveFile);
  for (const auto& [key, field] : TabKeys()) c.SetBool(s, key, this->*field);
  for (int n = 1; n <= kLayerNameCount; ++n) c.SetStr(s, Numbered("LayerName", n), LayerName[n - 1]);
  for (int n = 1; n <= kRecentFontCount; ++n) c.SetStr(s, Numbered("RecentFont", n), RecentFont[n - 1]);
  // Must follow every place call. Run earlier, it would add its missing keys in its own order, and
  // place would then find them present and do nothing.
  reru::SaveMangaSystem(c, system);
  c.SetNum(kChildSection, "WindowState", ChildMaximized ? 1 : 0);
}

// Each label is reset before its key is read, so a page missing from LabelFile shows its default
// and not a name from an earlier load.
void CMainConfig::LoadPaletteLabels() {
  for (int i = 0; i < kPaletteLabelCount; ++i) {
    PaletteLabel[i] = kPaletteDefaults[i];
    LabelFile.GetStr(kLabelSection, kPaletteKeys[i], PaletteLabel[i]);
  }
}

// Writes all the labels, unchanged defaults included.
void CMainConfig::SavePaletteLabels() {
  for (int i = 0; i < kPaletteLabelCount; ++i) {
    LabelFile.SetStr(kLabelSection, kPaletteKeys[i], PaletteLabel[i]);
  }
}
