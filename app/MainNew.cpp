// File > New: the new-image dialog, then a document window with the chosen page, or the chosen
// template opened as an untitled document.

#include <memory>

#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "input/MangaEvent.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "foundation/MsgBox.h"
#include "project/NewWin.h"

namespace {

// The main window's names of the four comic guide styles, and of the layer that holds the guide.
constexpr int kComicStyleNameRows[] = {14, 15, 16, 17};
constexpr int kGuideLayerNameRow = 31;
const wchar_t* const kFailedToCreate = L"Failed to create the document";

// A vector layer at the bottom of the stack with the comic guide of the style; the first layer,
// now above it, stays current.
void AddComicGuide(reru::CMangaEngine& document, int style) {
  int index = -1;
  reru::CMangaLayer* layer = document.AddVectorLayer(index, false);
  if (layer == nullptr) return;
  layer->SetName(MainMessageText(kGuideLayerNameRow));
  int objectIndex = -1;
  reru::CMangaVector* guide = layer->GetVectors().Add(objectIndex);
  if (guide != nullptr) {
    guide->SetEngine(&document);
    reru::TMangaVectorProp& prop = guide->GetProp();
    if (style == 0 || style == 2)
      prop.SetComicPresetA();
    else
      prop.SetComicPresetB();
    prop.comic.open = style >= 2;
    guide->SetComicTemplate(MainMessageText(kComicStyleNameRows[style]));
    guide->ResetThumbnail();
    guide->UpdateThumbnail();
  }
  if (document.GetLayers().Count() > 1) {
    document.GetLayers().Move(0, document.GetLayers().ActiveIndex());
    document.SetCurrentLayer(1);
  }
}

}  // namespace

void TMainForm::ActionFileNewExecute(TObject*) {
  if (!FReady || FormNew == nullptr) return;
  TFormNew& dialog = *FormNew;
  dialog.FillStyleList();
  dialog.ComboBoxType->SetItemIndex(-1);
  dialog.ButtonDelete->SetEnabled(false);
  if (dialog.ShowModal() != mrOk) {
    UpdateAfterCommand();
    return;
  }
  if (dialog.PageControl->ActivePage() == dialog.TabSheetSize) {
    TNewDocumentChoice choice;
    if (dialog.TakeSizeChoice(choice)) {
      TMDIChild* child = NewDocument(choice.width, choice.height, choice.dpi, choice.layerKind,
                                     choice.fill, choice.color, choice.preset);
      if (child != nullptr && child->Document() != nullptr &&
          dialog.ApplyProfiles(*child->Document())) {
        child->ClearAndRedraw();
      }
    }
  } else {
    // The choice made at OK: the dialog's list may have been rebuilt since. A template that
    // went away meanwhile gets the open's own message.
    const std::wstring path = dialog.ChosenTemplatePath();
    if (!path.empty() && OpenFile(path, false)) {
      // Saving asks for a new name, and the first save stamps the document anew.
      if (TMDIChild* child = ActiveChild(); child != nullptr && child->Document() != nullptr) {
        reru::CMangaEngine& document = *child->Document();
        document.SetName(L"Untitled");
        document.SetCreateTime(0);
        document.SetRevision(0);
        child->UpdateCaption();
      }
    }
  }
  UpdateAfterCommand();
}

TMDIChild* TMainForm::NewDocument(int width, int height, int dpi, int layerKind, bool fill,
                                  std::uint32_t color, int preset) {
  TShellHooks& hooks = ShellHooks();
  auto document = std::make_unique<reru::CMangaEngine>(hooks.align, hooks.system);
  if (!document->NewDocument(width, height, layerKind)) {
    reru::MsgBox(this, kFailedToCreate, 2, 0);
    return nullptr;
  }
  document->SetDpi(dpi);
  if (fill) {
    document->SetCheckerBG(false);
    document->BgColor() = color | 0xFF000000u;
  }
  if (preset >= 0 && preset <= 3) AddComicGuide(*document, preset);
  document->ClearModified();
  TMDIChild* child = NewDocumentWindow(L"");
  child->SetEngine(document.release());
  // A new page starts with nothing to undo.
  if (reru::CMangaUndo* undo = child->Event().GetUndo()) undo->Clear();
  FitNewDocument(child);
  child->LayoutView(false);
  return child;
}
