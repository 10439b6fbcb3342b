// The brush picked in the palette becomes the brush the canvas draws with, and the commands that
// change the picked brush without the mouse: previous, next, larger, smaller.

#include <cmath>
#include <limits>

#include "brush/ScriptParameters.h"
#include "document/MangaAlign.h"
#include "foundation/PathParts.h"
#include "input/state/MangaControl.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "view/MangaView.h"

reru::CBrushInfo* TFormBrush::SelectedBrush() {
  if (!listView) return nullptr;
  const int selected = listView->Selected();
  return selected >= 0 && selected < static_cast<int>(brushes.size()) ? &brushes[static_cast<std::size_t>(selected)]
                                                                        : nullptr;
}

void TFormBrush::ApplyBrush() {
  IBrushWindowHost& host = BrushWindowHost();
  reru::CMangaControl& control = host.Control();
  if (reru::CBrushInfo* brush = SelectedBrush()) {
    // The tool state refers into the vector, so it is renewed after every change of the vector.
    control.SetBrushInfo(brush);
    if (brush->IsImageKind()) {
      // The stored name is a file of the picture folder; a path in it never leads elsewhere.
      LoadBrushImage(host.SettingsFolder() + L"brush_bitmap/" + reru::GetFileNamePart(brush->imageFile),
                     brush->Type());
      brush->materials = &material;
      FormResize(this);
    }
    // A script may have changed since it was read: its slots are asked again (other kinds are left
    // alone).
    reru::ReadScriptParameters(*brush, false);
  } else {
    control.SetBrushInfo(&control.brushInfo);
  }

  if (FormBrushControl != nullptr) {
    FormBrushControl->SyncFromTool();
    FormBrushControl->Redraw();
    FormBrushControl->ShowStatus(0);
  }
  // A script brush that draws about a base point starts without one.
  if (reru::CMangaAlign* align = host.Align()) align->ResetBrushBase();
  if (reru::CMangaView* view = host.View()) {
    view->SetBrushCentre(false);
    host.RedrawDocument();
  }
  host.RefreshToolPanel();
}

void TFormBrush::SelectNextBrush() {
  if (!listView) return;
  const int b = listView->NextBrush();
  if (b == -1) return;
  listView->Select(b);
  ApplyBrush();
  Redraw();
}

void TFormBrush::SelectPrevBrush() {
  if (!listView) return;
  const int b = listView->PrevBrush();
  if (b == -1) return;
  listView->Select(b);
  ApplyBrush();
  Redraw();
}

int TFormBrush::NearestSizeIndex(double size) const {
  int best = -1;
  double distance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const double d = std::fabs(sizes[i] - size);
    if (d < distance) {
      distance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// The next candidate in the direction of the step, whatever the list's order: the smallest one
// above the size (larger) or the largest one below it (smaller). Stepping through the nearest
// candidate's neighbour instead would shrink a size beyond the list's end, or jump back and forth
// in a list that is not sorted.
void TFormBrush::BrushLarge() {
  reru::CBrushInfo* brush = SelectedBrush();
  if (brush == nullptr || sizes.empty()) return;
  const double current = brush->size;
  double taken = std::numeric_limits<double>::infinity();
  for (double candidate : sizes) {
    if (candidate > current && candidate < taken) taken = candidate;
  }
  if (!std::isfinite(taken)) return;
  brush->SetSize(taken);
  ApplyBrush();
  FormResize(this);
}

void TFormBrush::BrushSmall() {
  reru::CBrushInfo* brush = SelectedBrush();
  if (brush == nullptr || sizes.empty()) return;
  const double current = brush->size;
  double taken = -std::numeric_limits<double>::infinity();
  for (double candidate : sizes) {
    if (candidate < current && candidate > taken) taken = candidate;
  }
  if (!std::isfinite(taken)) return;
  brush->SetSize(taken);
  ApplyBrush();
  FormResize(this);
}
