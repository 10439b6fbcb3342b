// The brush palette's files: the brush list and the size candidates in the settings folder, the
// default brush set built when no list can be read.

#include "brush/BrushFiles.h"
#include "brush/BuiltinScripts.h"
#include "brush/ScriptGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"
#include "panels/brush/BrushSizeListWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"

namespace {

// One brush of the default set: its name's row in the message table (50 is "Mix"; -5 is the
// edge pen's row followed by " 2"), kind, size, pressure to size and opacity, minimum width,
// opacity, taper and soft edge.
struct TDefaultBrush {
  int nameRow;
  int kind;
  double size;
  bool pressWidth;
  bool pressTrans;
  double minR;
  double alpha;
  bool iriNuki;
  bool softEdge;
};

constexpr int kEdgePen2Row = -5;

constexpr TDefaultBrush kDefaultBrushes[] = {
    {0, reru::BrushPen, 15, true, false, 0.0, 1.0, false, false},
    {1, reru::BrushPen, 15, true, false, 0.0, 1.0, true, false},
    {2, reru::BrushPen, 10, true, true, 0.3, 1.0, false, false},
    {3, reru::BrushAir, 50, true, true, 0.8, 1.0, false, false},
    {4, reru::BrushWatercolour, 40, true, true, 0.7, 1.0, false, true},
    {5, reru::BrushEdge, 20, true, false, 0.2, 1.0, false, false},
    {kEdgePen2Row, reru::BrushEdge2, 20, true, false, 0.2, 1.0, false, false},
    {6, reru::BrushBlur, 40, true, true, 0.7, 1.0, false, false},
    {7, reru::BrushFinger, 50, true, true, 0.0, 1.0, false, false},
    {50, reru::BrushMix, 100, true, true, 0.7, 0.3, false, false},
    {8, reru::BrushEraser, 8.5, true, true, 0.6, 1.0, false, false},
};

constexpr double kDefaultSizes[] = {1,   2,   3,   4,   5,   6,   7,   8,    9,    10,   12,   15,   20,   30,   40,
                                    50,  70,  100, 150, 200, 250, 300, 400,  500,  700,  1000, 1200, 1500, 1700, 2000};

}  // namespace

std::wstring TFormBrush::BrushListPath() const { return BrushWindowHost().SettingsFolder() + L"brush.xml"; }

std::wstring TFormBrush::BrushSizePath() const { return BrushWindowHost().SettingsFolder() + L"brush_size.xml"; }

bool TFormBrush::LoadBrushList(int& activeIndex) {
  activeIndex = 0;
  if (!listView || BrushWindowHost().SettingsFolder().empty()) return false;
  return reru::LoadBrushList(BrushListPath(), brushes, listView->Groups(), activeIndex);
}

void TFormBrush::SaveBrushList() {
  if (!listView || BrushWindowHost().SettingsFolder().empty()) return;
  if (brushes.empty()) {
    reru::RemoveFile(BrushListPath());
    return;
  }
  reru::SaveBrushList(BrushListPath(), brushes, listView->Groups(), listView->Selected());
}

void TFormBrush::LoadBrushSizes() {
  if (BrushWindowHost().SettingsFolder().empty()) return;
  // The reader replaces the list only when the file holds sizes.
  std::vector<double> read;
  if (reru::LoadBrushSizes(BrushSizePath(), read) && !read.empty()) sizes = std::move(read);
}

void TFormBrush::SaveBrushSizes() {
  if (BrushWindowHost().SettingsFolder().empty()) return;
  reru::SaveBrushSizes(BrushSizePath(), sizes);
}

void TFormBrush::SetDefaultSizes(std::vector<double>& list) {
  list.assign(std::begin(kDefaultSizes), std::end(kDefaultSizes));
}

void TFormBrush::CreateDefaultBrushes(std::vector<reru::CBrushInfo>& list) {
  for (const TDefaultBrush& d : kDefaultBrushes) {
    reru::CBrushInfo brush;
    brush.name = d.nameRow == kEdgePen2Row ? MessageTextU(5) + L" 2" : MessageTextU(d.nameRow);
    brush.SetKind(d.kind);
    brush.SetBasic(d.size, d.pressWidth, d.pressTrans, d.minR);
    brush.alpha = d.alpha;
    brush.iriNuki = d.iriNuki;
    brush.softEdge = d.softEdge;
    list.push_back(brush);
  }
  // Script brushes need their scripts written into the script folder; without one (no settings
  // folder) they would land wherever the program runs.
  if (!reru::ScriptGlobals().scriptFolder.empty()) {
    reru::WriteBuiltinScriptBrushes([](int row) { return MessageTextU(row); }, list);
  }
}

void TFormBrush::BrushSizeListItemClick(TObject*) {
  if (FormBrushSizeList == nullptr) return;
  FormBrushSizeList->LoadSizes(sizes);
  if (FormBrushSizeList->ShowModal() == mrOk) FormBrushSizeList->StoreSizes(sizes);
}
