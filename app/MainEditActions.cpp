// The Edit menu's undo, redo and copy, and the Select menu's own commands: select all, deselect,
// invert, the selection display and its colours.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/MainCommandSupport.h"
#include "app/MenuHooks.h"
#include "app/RefreshMask.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/UndoData.h"
#include "edit/CopySelection.h"
#include "edit/SelectCommands.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "platform/Keys.h"

namespace {

// Voice notices of an undo and a redo.
constexpr int kNoticeUndo = 4;
constexpr int kNoticeRedo = 5;
// The opacities the selection display dialog may store.
constexpr int kMinOverlayAlpha = 16;
constexpr int kMaxOverlayAlpha = 240;

// A bar's value truncated and kept in range; a value that is no number keeps the old one.
std::uint8_t OverlayAlpha(double value, std::uint8_t old) {
  if (!std::isfinite(value)) return old;
  const double clamped = std::clamp(std::trunc(value), double(kMinOverlayAlpha), double(kMaxOverlayAlpha));
  return static_cast<std::uint8_t>(clamped);
}

}  // namespace

// --- Undo and redo -----------------------------------------------------------------------------------

bool TMainForm::CommitPendingEdit() {
  TMDIChild* child = ActiveChild();
  if (child == nullptr) return true;
  if (child->Document() != nullptr) child->Event().GetAnchor().Reset();
  ShellHooks().childPanels->UpdateAfterEdit();
  // A floating transform is applied or dropped as the user says; Cancel keeps it and stops the
  // command.
  return ResolveFloating();
}

void TMainForm::UndoRedo(int kind) {
  TMDIChild* child = ActiveReadyChild();
  if (child == nullptr || child->Document() == nullptr) return;
  // An operation in progress (its progress window pumping messages) is still changing the
  // document: stepping through the history now would tear it apart.
  if (reru::CMangaEngine::IsBusy()) return;
  if (reru::IsKeyDown(plat::kVkSpace) || child->Event().HandDragMode() != 0) return;
  if (!CommitPendingEdit()) return;
  const bool redo = kind == 1;
  const reru::CMangaUndo* undo = child->Event().GetUndo();
  const reru::TUndoData* next = undo == nullptr ? nullptr : redo ? undo->NextRedo() : undo->NextUndo();
  const int recordKind = next != nullptr ? next->kind : -1;
  // The step refreshes the windows its mask names.
  const bool applied = child->UndoStep(redo);
  ShellHooks().childPanels->RefreshUndoButtons();
  UpdateAfterCommand();
  VoiceNotice(redo ? kNoticeRedo : kNoticeUndo);
  CElapsedLog::Plain((redo ? L"Redo: " : L"Undo: ") + std::to_wstring(applied ? recordKind : -1));
}

void TMainForm::ActionEditUndoExecute(TObject*) { UndoRedo(0); }
void TMainForm::ActionEditRedoExecute(TObject*) { UndoRedo(1); }

// --- Copy ----------------------------------------------------------------------------------------------

void TMainForm::CopyCommand() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  const reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  if (layer != nullptr && layer->IsVector()) {
    MenuWindows().CopyObjects();
  } else {
    RunDocumentCommand([](TMDIChild& target) -> std::uint32_t {
      reru::ClearClipboard();
      // Objects cut before are no longer what a paste brings back.
      MenuWindows().RefreshCutMarks();
      reru::CopySelection(&target.Event());
      return 0;
    });
  }
  UpdateAfterCommand();
}

// --- Selection -----------------------------------------------------------------------------------------

void TMainForm::SelectCommand(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr || child->Event().IsDrawing() || ShellHooks().floating->IsActive(child->View())) return;
  {
    reru::CWaitCursorScope wait;
    switch (kind) {
      case 0: reru::SelectAll(&child->Event()); break;
      case 1: reru::SelectClear(&child->Event()); break;
      case 2: reru::SelectInverse(&child->Event()); break;
      default: return;
    }
  }
  UpdateAfterCommand();
  child->LayoutView(false);
}

void TMainForm::ActionSelectAllExecute(TObject*) { SelectCommand(0); }
void TMainForm::ActionSelectClearExecute(TObject*) { SelectCommand(1); }
void TMainForm::ActionSelectInverseExecute(TObject*) { SelectCommand(2); }

int TMainForm::NextSelectDisplay(int mode, bool ants) {
  switch (mode) {
    case reru::CMangaSystem::kSelectAnts: return ants ? reru::CMangaSystem::kSelectColor : reru::CMangaSystem::kSelectBoth;
    case reru::CMangaSystem::kSelectColor: return ants ? reru::CMangaSystem::kSelectBoth : reru::CMangaSystem::kSelectAnts;
    case reru::CMangaSystem::kSelectBoth: return ants ? reru::CMangaSystem::kSelectColor : reru::CMangaSystem::kSelectAnts;
    default: return mode;
  }
}

void TMainForm::ActionSelectAntsExecute(TObject*) {
  reru::CMangaSystem& system = *ShellHooks().system;
  system.SetSelectDisplay(NextSelectDisplay(system.GetSelectDisplay(), true));
  UpdateAfterCommand();
}

void TMainForm::ActionSelectColorExecute(TObject*) {
  reru::CMangaSystem& system = *ShellHooks().system;
  system.SetSelectDisplay(NextSelectDisplay(system.GetSelectDisplay(), false));
  UpdateAfterCommand();
}

void TMainForm::ActionSelectSettingsExecute(TObject*) {
  reru::CMangaSystem& system = *ShellHooks().system;
  TSelectModeRequest request;
  request.maskColor = system.GetSelectColorValue();
  request.maskAlpha = system.GetSelectColorAlpha();
  request.quickColor = system.GetQuickMaskColor();
  request.quickAlpha = system.GetQuickMaskAlpha();
  if (MenuDialogs().SelectMode(request)) {
    system.SetSelectColorValue(request.maskColor);
    system.SetSelectColorAlpha(OverlayAlpha(request.maskAlpha, system.GetSelectColorAlpha()));
    system.SetQuickMaskColor(request.quickColor);
    system.SetQuickMaskAlpha(OverlayAlpha(request.quickAlpha, system.GetQuickMaskAlpha()));
    if (TMDIChild* child = ActiveChild()) child->LayoutView(false);
  }
  UpdateAfterCommand();
}
