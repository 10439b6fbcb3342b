// The layer panel's Convert menu: the current layer to 1, 8 or 32 bits, its halftone screen
// written into its pixels, its transparent areas made white, and its brightness made the opacity of
// the foreground colour. Each asks first, naming the layer, and records one undo step.

#include <cstdint>
#include <functional>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/LayerCommands.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/Progress.h"
#include "foundation/WaitCursor.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/MenuItems.h"

namespace {

// These go to MsgBox and are compared with its result, so they must match what it accepts and
// returns.
constexpr int kIconInformation = 1;
constexpr int kButtonsOkCancel = 1;
constexpr int kButtonsYesNo = 2;
constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 3;
// Message numbers for Text(). Confirm takes one of them, while kMsgApplyColour goes straight to
// its own Yes/No box.
constexpr int kMsgTo1bpp = 0;
constexpr int kMsgTo8bpp = 1;
constexpr int kMsgApplyColour = 2;
constexpr int kMsgTo32bpp = 3;
constexpr int kMsgOpaque = 4;
constexpr int kMsgLineArt = 5;
constexpr int kMsgFixHalftone = 6;

bool Japanese() { return reru::GetLanguage() == 0; }
// Picks one of two captions by the language at the moment of the call, so a menu keeps the
// language it was built in.
const wchar_t* T(const wchar_t* ja, const wchar_t* en) { return Japanese() ? ja : en; }

// A null click suits separators and submenu heads, which run nothing themselves or get their
// OnClick set afterwards.
TMenuItem* Item(TFormLayer& form, TMenuItem* parent, const wchar_t* name, const wchar_t* caption,
                std::function<void()> click = nullptr) {
  return AddMenuItem(&form, parent, name, caption, std::move(click));
}

// The question of the message, with the current layer's name for "%0"; true on OK.
bool Confirm(TFormLayer& form, int message) {
  // With no document or no current layer this returns false without showing a box. A true result
  // therefore also tells the caller that a current layer existed when the question was asked.
  const reru::CMangaEngine* document = ToolWindowHost().Document();
  const reru::CMangaLayer* layer = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (layer == nullptr) return false;
  // The argument has to be in place before Text() and MsgBox run, or the question would carry the
  // name left by an earlier message.
  reru::SetMessageArg(0, layer->GetName());
  return reru::MsgBox(form.Widget(), TFormLayer::Text(message), kIconInformation, kButtonsOkCancel) == kAnswerOk;
}

// The pixel operations keep to one refresh after them: the document window re-laid out.
void Refresh() { ToolWindowHost().RelayoutAfterResize(); }

}  // namespace

void TFormLayer::BuildConvertMenu(TMenuItem* root) {
  ConvertItem = Item(*this, root, L"ConvertItem", T(L"変換(&C)", L"&Convert"));
  // Set by hand because this handler takes the sender. It works out which of the items below are
  // enabled. The item handlers capture the form as a bare pointer, so they must not fire after the
  // form is gone.
  ConvertItem->OnClick = [this](TObject* s) { ConvertItemClick(s); };
  Convert1bppItem = Item(*this, ConvertItem, L"Convert1bppItem", T(L"1bpp レイヤーに変換...", L"To 1bpp Layer..."),
                         [this] { Convert1bppItemClick(this); });
  Convert8bppItem = Item(*this, ConvertItem, L"Convert8bppItem", T(L"8bpp レイヤーに変換...", L"To 8bpp Layer..."),
                         [this] { Convert8bppItemClick(this); });
  Convert32bppItem = Item(*this, ConvertItem, L"Convert32bppItem", T(L"カラーレイヤーに変換...", L"To Color Layer..."),
                          [this] { Convert32bppItemClick(this); });
  Item(*this, ConvertItem, L"", L"-");
  ConvertHalftoneItem = Item(*this, ConvertItem, L"ConvertHalftoneItem", T(L"網点を定着...", L"Fixing Halftone..."),
                             [this] { ConvertHalftoneItemClick(this); });
  ConvertAlphaItem = Item(*this, ConvertItem, L"ConvertAlphaItem", T(L"不透明化...", L"Opaque..."),
                          [this] { ConvertAlphaItemClick(this); });
  ConvertBrightItem = Item(*this, ConvertItem, L"ConvertBrightItem", T(L"線画に変換...", L"Convert to Lineart..."),
                           [this] { ConvertBrightItemClick(this); });
}

void TFormLayer::ConvertItemClick(TObject*) {
  // Runs before any state is read, so the enabling below judges the layer as it stands after the
  // edit.
  ToolWindowHost().UpdateAfterEdit();
  TMenuItem* const items[] = {Convert1bppItem,     Convert8bppItem,  Convert32bppItem,
                              ConvertHalftoneItem, ConvertAlphaItem, ConvertBrightItem};
  // Everything starts disabled and each early return leaves it so. The branches below only ever
  // switch items on.
  for (TMenuItem* item : items) item->SetEnabled(false);
  reru::CMangaEngine* document = Document();
  // Conversion works on one layer, so zero or several selected layers leave the whole menu grey.
  // The document is used without a null test here, which relies on CanEditLayers() having refused
  // when there is none.
  if (!CanEditLayers() || document->GetLayers().SelectedCount() != 1) return;
  const reru::CMangaLayer* current = document->GetCurrentLayer();
  if (current == nullptr || current->Locked()) return;
  // The layer's own depth is never offered as a target. An 8-bit layer with halftone type 0 gets
  // just the 1-bit and 32-bit items; with any other type it gets the halftone item too.
  if (current->Is1bpp()) {
    Convert8bppItem->SetEnabled(true);
    Convert32bppItem->SetEnabled(true);
  } else if (current->Is8bpp()) {
    Convert1bppItem->SetEnabled(true);
    Convert32bppItem->SetEnabled(true);
    ConvertHalftoneItem->SetEnabled(current->GetHalftoneType() != 0);
  } else if (current->Is32bpp()) {
    Convert1bppItem->SetEnabled(true);
    Convert8bppItem->SetEnabled(true);
    ConvertAlphaItem->SetEnabled(true);
    ConvertBrightItem->SetEnabled(true);
  } else if (current->IsText()) {
    Convert32bppItem->SetEnabled(true);
  }
}

// --- Depth ------------------------------------------------------------------------------------------

void TFormLayer::ConvertTo1bpp() {
  // Asks nothing itself; the question belongs to the click handler. The guard is tested again
  // because the handler's test was made before its modal box.
  if (!CanEditLayers()) return;
  reru::ConvertLayerTo1(ToolWindowHost().Event());
  UpdateControls();
}

void TFormLayer::ConvertTo8bpp(bool applyColour) {
  // applyColour is handed on as given. The click handler decides it, and it can be true there just
  // for a 1-bit layer.
  if (!CanEditLayers()) return;
  reru::ConvertLayerTo8(ToolWindowHost().Event(), applyColour);
  UpdateControls();
}

void TFormLayer::ConvertTo32bpp() {
  if (!CanEditLayers()) return;
  reru::ConvertLayerTo32(ToolWindowHost().Event());
  UpdateControls();
}

void TFormLayer::Convert1bppItemClick(TObject*) {
  if (!CanEditLayers() || !Confirm(*this, kMsgTo1bpp)) return;
  ConvertTo1bpp();
  Refresh();
}

void TFormLayer::Convert8bppItemClick(TObject*) {
  if (!CanEditLayers() || !Confirm(*this, kMsgTo8bpp)) return;
  // Confirm has returned true, so a current layer was found. It is read before the conversion,
  // while its depth and colour are still the old ones.
  const reru::CMangaLayer* current = Document()->GetCurrentLayer();
  bool applyColour = false;
  // The second question comes up just for a 1-bit layer whose colour is not opaque black. A layer
  // coloured 0xFFFF0000 asks, one coloured 0xFF000000 goes straight on with false.
  if (current->Is1bpp() && current->GetColor() != 0xFF000000u) {
    // An answer other than Yes still converts, but without applying the colour. It does not cancel
    // the conversion.
    applyColour = reru::MsgBox(Widget(), Text(kMsgApplyColour), kIconInformation, kButtonsYesNo) == kAnswerYes;
  }
  ConvertTo8bpp(applyColour);
  Refresh();
}

void TFormLayer::Convert32bppItemClick(TObject*) {
  if (!CanEditLayers() || !Confirm(*this, kMsgTo32bpp)) return;
  ConvertTo32bpp();
  Refresh();
}

// --- Pixel rewrites ---------------------------------------------------------------------------------

namespace {

// Records the current layer whole under the label and runs the operation, without a cancel.
template <class Operation>
void RewriteCurrent(const char* label, Operation operation) {
  // Callers must have checked that a current layer exists and has the right depth, since neither
  // the document nor the layer is tested here.
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = document->GetCurrentLayer();
  reru::CWaitCursorScope wait;
  reru::BeginProgress(false);
  // The layer has to be recorded before the operation overwrites its pixels, or undo would restore
  // the changed ones. With no undo object the operation still runs, just without a step.
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayer(*layer, document->GetLayers().ActiveIndex(), label);
  operation(*document);
  document->SetModified();
  reru::EndProgress();
}

}  // namespace

void TFormLayer::FixHalftone() {
  // Can be called without the question. It checks the depth itself and does nothing for a layer
  // that is not 8-bit.
  if (!CanEditLayers()) return;
  const reru::CMangaLayer* layer = Document()->GetCurrentLayer();
  if (layer == nullptr || !layer->Is8bpp()) return;
  RewriteCurrent("Layer (fix)", [](reru::CMangaEngine& d) { d.FixHalftone(reru::GetProgressCallback()); });
  UpdateControls();
}

void TFormLayer::ConvertHalftoneItemClick(TObject*) {
  if (!CanEditLayers() || !Confirm(*this, kMsgFixHalftone)) return;
  FixHalftone();
  Refresh();
}

void TFormLayer::ConvertAlphaItemClick(TObject*) {
  if (!CanEditLayers() || !Confirm(*this, kMsgOpaque)) return;
  const reru::CMangaLayer* layer = Document()->GetCurrentLayer();
  // Checked after the question, so a layer of another depth ends here with no undo step and no
  // refresh.
  if (!layer->Is32bpp()) return;
  RewriteCurrent("Layer (Opaque)", [](reru::CMangaEngine& d) { d.MakeOpaque(reru::GetProgressCallback()); });
  Refresh();
}

void TFormLayer::ConvertBrightItemClick(TObject*) {
  if (!CanEditLayers() || !Confirm(*this, kMsgLineArt)) return;
  const reru::CMangaLayer* layer = Document()->GetCurrentLayer();
  if (!layer->Is32bpp()) return;
  // Forces the alpha byte to full, so 0x00336699 becomes 0xFF336699. The colour is read once and
  // captured by value, so the operation works with one fixed colour.
  const std::uint32_t colour = ToolWindowHost().Control().GetForeColor() | 0xFF000000u;
  RewriteCurrent("Layer (Lineart)",
                 [colour](reru::CMangaEngine& d) { d.ExtractLineArt(colour, reru::GetProgressCallback()); });
  Refresh();
}
