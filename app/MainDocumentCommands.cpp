// The Edit and Layer actions that run an edit command on the active document. The layer panel
// and its own menus are still to come; until then these actions reach the commands directly
// (the Layer actions by their shortcut keys).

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
#include "foundation/imaging/ClipboardImage.h"
#include "input/MangaEvent.h"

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

void TMainForm::ActionLayerAdd1Execute(TObject*) { RunDocumentCommand(AddLayerOf<reru::kAdd1bpp>); }
void TMainForm::ActionLayerAdd8Execute(TObject*) { RunDocumentCommand(AddLayerOf<reru::kAdd8bpp>); }
void TMainForm::ActionLayerAdd32Execute(TObject*) { RunDocumentCommand(AddLayerOf<reru::kAdd32bpp>); }
void TMainForm::ActionLayerAdd64Execute(TObject*) { RunDocumentCommand(AddLayerOf<reru::kAdd64bpp>); }
void TMainForm::ActionLayerAddVectorExecute(TObject*) { RunDocumentCommand(AddLayerOf<reru::kAddVector>); }
void TMainForm::ActionLayerAddFolderExecute(TObject*) { RunDocumentCommand(AddLayerOf<reru::kAddFolder>); }
void TMainForm::ActionLayerAddMaskExecute(TObject*) { RunDocumentCommand(AddLayerOf<reru::kAddMask>); }
void TMainForm::ActionLayerAddStencilExecute(TObject*) { RunDocumentCommand(AddLayerOf<reru::kAddStencil>); }
void TMainForm::ActionLayerDupExecute(TObject*) { RunDocumentCommand(LayerCommand<reru::DuplicateLayerCommand>); }
void TMainForm::ActionLayerDeleteExecute(TObject*) { RunDocumentCommand(LayerCommand<reru::DeleteLayerCommand>); }
void TMainForm::ActionLayerMergeDownExecute(TObject*) { RunDocumentCommand(LayerCommand<reru::MergeDown>); }
void TMainForm::ActionLayerMergeFolderExecute(TObject*) { RunDocumentCommand(LayerCommand<reru::MergeFolder>); }
void TMainForm::ActionLayerCombineFolderExecute(TObject*) {
  RunDocumentCommand(LayerCommand<reru::CombineInFolder>);
}
void TMainForm::ActionLayerProtectAlphaExecute(TObject*) {
  RunDocumentCommand(LayerCommand<reru::ToggleProtectAlpha>);
}
void TMainForm::ActionLayerClippingExecute(TObject*) { RunDocumentCommand(LayerCommand<reru::ToggleClipping>); }
void TMainForm::ActionLayerLockExecute(TObject*) { RunDocumentCommand(LayerCommand<reru::ToggleLocked>); }
