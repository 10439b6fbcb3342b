// The Edit and Layer actions that run an edit command on the active document. The Layer actions
// run the layer panel's own commands, as its buttons and menus do; only a shell without the panel
// reaches the edit commands directly.

#include "app/RefreshMask.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "edit/CanvasRotate.h"
#include "edit/CopySelection.h"
#include "edit/LayerCommands.h"
#include "edit/LayerMerge.h"
#include "foundation/WaitCursor.h"
#include "imaging/ClipboardImage.h"
#include "input/MangaEvent.h"
#include "panels/tools/LayerWin.h"

namespace {

// The panels a change of the layer list touches: the list and its layout, the navigator
// picture and the document window.
constexpr std::uint32_t kLayerListChanged =
    refresh::kLayerList | refresh::kNaviLayout | refresh::kDocument | refresh::kLayerLayout;

template <void (*Command)(reru::IMangaInput*)>
std::uint32_t LayerCommand(TMDIChild& child) {
  Command(&child.Event());
  return kLayerListChanged;
}

template <int Kind>
std::uint32_t AddLayerOf(TMDIChild& child) {
  reru::AddLayer(&child.Event(), Kind);
  return kLayerListChanged;
}

// Runs a layer panel command for the active ready document after the pending edits are fixed;
// false when there is no panel to run it.
template <class Command>
bool LayerPanelCommand(Command command) {
  if (FormLayer == nullptr || MainForm == nullptr) return false;
  TMDIChild* child = MainForm->ActiveReadyChild();
  if (child == nullptr || child->Document() == nullptr || child->Event().IsDrawing()) return true;
  ShellHooks().childPanels->UpdateAfterEdit();
  command(*FormLayer);
  ShellHooks().childPanels->UpdateAfterCommand();
  return true;
}

template <int Kind>
void AddFromPanel(TFormLayer& panel) {
  panel.AddLayer(Kind);
}

}  // namespace

void TMainForm::RunDocumentCommand(std::uint32_t (*command)(TMDIChild& child)) {
  TMDIChild* child = ActiveReadyChild();
  if (child == nullptr || child->Document() == nullptr || child->Event().IsDrawing()) return;
  std::uint32_t mask = 0;
  {
    reru::CWaitCursorScope wait;
    mask = command(*child);
  }
  // Every command here may change the picture; the document window redraws in any case.
  UpdateForms(mask | refresh::kDocument);
  ShellHooks().childPanels->UpdateAfterCommand();
}

void TMainForm::ActionEditCopyExecute(TObject*) { CopyCommand(); }

// Fill, clear and the canvas turns go through the frame's command bodies, which own their
// refreshes; the action adds the one after every command.
void TMainForm::ActionEditFillExecute(TObject*) {
  FillCommand(0);
  UpdateAfterCommand();
}

void TMainForm::ActionEditClearExecute(TObject*) {
  ClearCommand();
  UpdateAfterCommand();
}

void TMainForm::ActionEditRotateRightExecute(TObject*) {
  RotateCanvas(reru::kRotateRight);
  UpdateAfterCommand();
}

void TMainForm::ActionEditRotateLeftExecute(TObject*) {
  RotateCanvas(reru::kRotateLeft);
  UpdateAfterCommand();
}

void TMainForm::ActionEditRotateMirrorExecute(TObject*) {
  RotateCanvas(reru::kRotateMirror);
  UpdateAfterCommand();
}

void TMainForm::ActionEditRotateUpsideExecute(TObject*) {
  RotateCanvas(reru::kRotateUpsideDown);
  UpdateAfterCommand();
}

void TMainForm::ActionEditRotate180Execute(TObject*) {
  RotateCanvas(reru::kRotate180);
  UpdateAfterCommand();
}

void TMainForm::ActionEditDeleteDraftExecute(TObject*) {
  RunDocumentCommand([](TMDIChild& child) { return reru::DeleteDraftLayers(&child.Event()); });
}

void TMainForm::ActionLayerAdd1Execute(TObject*) {
  if (!LayerPanelCommand(AddFromPanel<reru::kAdd1bpp>)) RunDocumentCommand(AddLayerOf<reru::kAdd1bpp>);
}
void TMainForm::ActionLayerAdd8Execute(TObject*) {
  if (!LayerPanelCommand(AddFromPanel<reru::kAdd8bpp>)) RunDocumentCommand(AddLayerOf<reru::kAdd8bpp>);
}
void TMainForm::ActionLayerAdd32Execute(TObject*) {
  if (!LayerPanelCommand(AddFromPanel<reru::kAdd32bpp>)) RunDocumentCommand(AddLayerOf<reru::kAdd32bpp>);
}
void TMainForm::ActionLayerAdd64Execute(TObject*) {
  if (!LayerPanelCommand(AddFromPanel<reru::kAdd64bpp>)) RunDocumentCommand(AddLayerOf<reru::kAdd64bpp>);
}
void TMainForm::ActionLayerAddVectorExecute(TObject*) {
  if (!LayerPanelCommand(AddFromPanel<reru::kAddVector>)) RunDocumentCommand(AddLayerOf<reru::kAddVector>);
}
void TMainForm::ActionLayerAddFolderExecute(TObject*) {
  if (!LayerPanelCommand(AddFromPanel<reru::kAddFolder>)) RunDocumentCommand(AddLayerOf<reru::kAddFolder>);
}
void TMainForm::ActionLayerAddMaskExecute(TObject*) {
  if (!LayerPanelCommand(AddFromPanel<reru::kAddMask>)) RunDocumentCommand(AddLayerOf<reru::kAddMask>);
}
void TMainForm::ActionLayerAddStencilExecute(TObject*) {
  if (!LayerPanelCommand(AddFromPanel<reru::kAddStencil>)) RunDocumentCommand(AddLayerOf<reru::kAddStencil>);
}
void TMainForm::ActionLayerDupExecute(TObject*) {
  if (!LayerPanelCommand([](TFormLayer& panel) { panel.DuplicateLayer(); })) {
    RunDocumentCommand(LayerCommand<reru::DuplicateLayerCommand>);
  }
}
void TMainForm::ActionLayerDeleteExecute(TObject*) {
  if (!LayerPanelCommand([](TFormLayer& panel) { panel.DeleteLayer(); })) {
    RunDocumentCommand(LayerCommand<reru::DeleteLayerCommand>);
  }
}
void TMainForm::ActionLayerMergeDownExecute(TObject*) {
  if (!LayerPanelCommand([](TFormLayer& panel) { panel.MergeDown(); })) {
    RunDocumentCommand(LayerCommand<reru::MergeDown>);
  }
}
void TMainForm::ActionLayerMergeFolderExecute(TObject*) {
  if (!LayerPanelCommand([](TFormLayer& panel) { panel.MergeFolder(); })) {
    RunDocumentCommand(LayerCommand<reru::MergeFolder>);
  }
}
void TMainForm::ActionLayerCombineFolderExecute(TObject*) {
  if (!LayerPanelCommand([](TFormLayer& panel) { panel.CombineInFolder(); })) {
    RunDocumentCommand(LayerCommand<reru::CombineInFolder>);
  }
}
void TMainForm::ActionLayerProtectAlphaExecute(TObject*) {
  if (!LayerPanelCommand([](TFormLayer& panel) { panel.ToggleProtectAlpha(); })) {
    RunDocumentCommand(LayerCommand<reru::ToggleProtectAlpha>);
  }
}
void TMainForm::ActionLayerClippingExecute(TObject*) {
  if (!LayerPanelCommand([](TFormLayer& panel) { panel.ToggleClipping(); })) {
    RunDocumentCommand(LayerCommand<reru::ToggleClipping>);
  }
}
void TMainForm::ActionLayerLockExecute(TObject*) {
  if (!LayerPanelCommand([](TFormLayer& panel) { panel.ToggleLocked(); })) {
    RunDocumentCommand(LayerCommand<reru::ToggleLocked>);
  }
}
