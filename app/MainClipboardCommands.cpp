// The Edit menu's cut, merged copy and paste, and the Select menu's free and mesh transforms of
// the selected area.

#include "app/MainCommandSupport.h"
#include "app/MenuHooks.h"
#include "app/PictureRefusal.h"
#include "app/RefreshMask.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "edit/ClipboardCommands.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "imaging/ClipboardImage.h"
#include "i18n/messages/MessageTables.h"
#include "input/MangaEvent.h"
#include "platform/MessageBox.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"

namespace {

// Message of the shared table shown for a cut on a locked layer.
constexpr int kMsgLayerLocked = 63;
// A paste also lays out the document window and refreshes the navigator picture.
constexpr std::uint32_t kPasteExtra = 0x220;

// Why the last paste put nothing into the document; the command body has no other way out.
reru::TPasteRefusal gPasteRefusal = reru::TPasteRefusal::kNone;

std::wstring AppTitle() { return Application != nullptr ? Application->Title() : L""; }

}  // namespace

void TMainForm::CutCommand() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  ShellHooks().childPanels->UpdateAfterEdit();
  const reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  if (layer != nullptr && layer->Locked()) {
    plat::MessageBox(reru::GetMessageText(kMsgLayerLocked), AppTitle(), plat::MsgIcon::Warning,
                     plat::MsgButtons::Ok);
    return;
  }
  // The objects of a vector layer are cut by the object panel.
  if (layer != nullptr && layer->IsVector()) {
    MenuWindows().CutObjects();
  } else {
    RunDocumentCommand([](TMDIChild& target) { return reru::CutSelection(&target.Event()); });
  }
  UpdateAfterCommand();
}

void TMainForm::CopyMergedCommand() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  ShellHooks().childPanels->UpdateAfterEdit();
  RunDocumentCommand([](TMDIChild& target) -> std::uint32_t {
    reru::ClearClipboard();
    // Objects cut before are no longer what a paste brings back.
    MenuWindows().RefreshCutMarks();
    reru::CopyMerged(&target.Event());
    return 0;
  });
  UpdateAfterCommand();
}

void TMainForm::PasteCommand() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  ShellHooks().childPanels->UpdateAfterEdit();
  const reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  // Without a picture on the clipboard a vector layer takes objects, from the object panel.
  gPasteRefusal = reru::TPasteRefusal::kNone;
  if (reru::HasClipboardImage() || layer == nullptr || !layer->IsVector()) {
    RunDocumentCommand([](TMDIChild& target) -> std::uint32_t {
      const std::uint32_t mask = reru::PasteClipboard(&target.Event(), nullptr, &gPasteRefusal);
      return mask != 0 ? mask | kPasteExtra : 0;
    });
  } else {
    MenuWindows().PasteObjects();
  }
  ShellHooks().childPanels->RefreshUndoButtons();
  UpdateAfterCommand();
  // A refused paste leaves the canvas as it was; without a word the command seems broken.
  const int row = PictureRefusalRow(gPasteRefusal, TPictureOrigin::kClipboard);
  gPasteRefusal = reru::TPasteRefusal::kNone;
  if (row >= 0)
    plat::MessageBox(MessageTextU(row), AppTitle(), plat::MsgIcon::Warning, plat::MsgButtons::Ok);
}

void TMainForm::TransformCommand(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr || child->Event().IsDrawing() || reru::CMangaEngine::IsBusy() ||
      child->View().GetFilter()->IsPreviewing())
    return;
  if (ShellHooks().floating->IsActive(child->View())) {
    ResolveFloating();
  } else {
    BeginTransform(kind);
  }
  UpdateAfterCommand();
}

void TMainForm::BeginTransform(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  child->CommitPendingMove();
  {
    reru::CWaitCursorScope wait;
    reru::CMangaViewFloating& floating = *child->View().GetFloating();
    if (kind == 0) {
      floating.BeginFreeTransform();
      floating.SetCentreScaling(FConfig.TransformCenter);
    } else {
      floating.BeginMesh();
    }
    child->ShowTransformPanel(kind != 0);
  }
  child->LayoutView(false);
}

bool TMainForm::ResolveFloating() {
  TMDIChild* child = DocumentWindow(*this);
  return child == nullptr || child->ResolvePendingTransform();
}

void TMainForm::ActionEditCutExecute(TObject*) { CutCommand(); }
void TMainForm::ActionEditCopyMergedExecute(TObject*) { CopyMergedCommand(); }
void TMainForm::ActionEditPasteExecute(TObject*) { PasteCommand(); }
void TMainForm::ActionSelectTransformExecute(TObject*) { TransformCommand(0); }
void TMainForm::ActionSelectMeshExecute(TObject*) { TransformCommand(1); }
