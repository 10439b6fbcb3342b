// The layer panel's eight custom layer presets: adding a layer from one, storing the current
// layer's settings into one, their menu captions and their keys in "LayerWindow".

#include <QCursor>

#include <algorithm>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ToolWindowHost.h"

namespace {

// The settings section that both ReadPresets and WritePresets pass on, along with the slot number;
// changing it cuts the panel off from presets already stored.
constexpr const char* kSection = "LayerWindow";

// The status line of the preset dialog: "8bpp 50% [Screen] ...".
std::wstring PresetStatus(const reru::CMangaLayer& layer) {
  std::wstring kind;
  switch (layer.Type()) {
    case reru::CMangaLayer::k1bpp: kind = L"1bpp "; break;
    case reru::CMangaLayer::k8bpp: kind = L"8bpp "; break;
    case reru::CMangaLayer::k32bpp: kind = L"32bpp "; break;
    case reru::CMangaLayer::kVector: kind = L"Vector "; break;
    case reru::CMangaLayer::kFolder: kind = L"Folder "; break;
    default: break;
  }
  // The blend name comes from the message table, mode 3 from entry 105. A mode outside 0 to 19
  // leaves the brackets empty instead of fetching an unrelated message.
  const int mode = layer.GetMode();
  const std::wstring blend = mode >= 0 && mode < 20 ? reru::GetMessageText(102 + mode) : L"";
  return kind + TFormLayer::OpacityText(layer.GetAlpha()) + L" [" + blend + L"]" + L" ...";
}

}  // namespace

// An empty slot is numbered from 0 and a filled one from 1: slot 2 reads "Undefined2" while empty
// and "&3 " plus its name once stored, the ampersand making the digit the menu's shortcut key. An
// index out of range gives an empty caption.
std::wstring TFormLayer::PresetCaption(int index) const {
  if (index < 0 || index >= kPresets) return L"";
  const CCustomLayer& preset = customPresets[size_t(index)];
  if (preset.IsEmpty()) return L"Undefined" + std::to_wstring(index);
  return L"&" + std::to_wstring(index + 1) + L" " + preset.name;
}

// Without settings the presets keep the values they already hold.
void TFormLayer::ReadPresets() {
  const reru::CConfigFile* settings = ToolWindowHost().Settings();
  for (int i = 0; i < kPresets; ++i) {
    if (settings != nullptr) customPresets[size_t(i)].Read(*settings, kSection, i);
  }
}

void TFormLayer::WritePresets() {
  reru::CConfigFile* settings = ToolWindowHost().Settings();
  if (settings == nullptr) return;
  for (int i = 0; i < kPresets; ++i) customPresets[size_t(i)].Write(*settings, kSection, i);
}

// Pending edits are settled before the menu opens, and it stays closed if they are unresolved or
// layers can't be edited. Captions and enabled states are rebuilt at each opening, so a preset
// stored a moment ago shows up and empty slots can't be picked.
void TFormLayer::SpeedButtonAddCustomClick(TObject*) {
  ToolWindowHost().UpdateAfterEdit();
  if (!PendingEditResolved() || !CanEditLayers()) return;
  for (int i = 0; i < kPresets; ++i) {
    customItems[size_t(i)]->SetCaption(PresetCaption(i));
    customItems[size_t(i)]->SetEnabled(!customPresets[size_t(i)].IsEmpty());
  }
  const QPoint at = QCursor::pos();
  PopupMenuCustom->Popup(at.x(), at.y());
}

// Creates the layer by the preset's type, records the undo step, then applies the settings. An
// unknown type or a failed add leaves the layer null: nothing is recorded or marked modified, but
// the panel is still refreshed.
void TFormLayer::AddCustomLayer(int index) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (index < 0 || index >= kPresets || document == nullptr) return;
  const CCustomLayer& preset = customPresets[size_t(index)];
  int at = 0;
  reru::CMangaLayer* layer = nullptr;
  switch (preset.type) {
    case CCustomLayer::kType1bpp: layer = document->AddLayer1(at, true); break;
    case CCustomLayer::kType8bpp: layer = document->AddLayer8(at, true, 0); break;
    case CCustomLayer::kType32bpp: layer = document->AddLayer32(at, true); break;
    case CCustomLayer::kTypeVector: layer = document->AddVectorLayer(at, true); break;
    case CCustomLayer::kTypeFolder: layer = document->AddFolder(at, true); break;
    default: break;
  }
  if (layer != nullptr) {
    if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayerAdd(at, "Layer Add");
    // The preset holds a list index, not a blend mode, so it is translated first. Index 0, or one
    // that translates to a negative value, leaves the new layer's own mode in place.
    if (preset.mode != 0) {
      const int mode = CCustomLayer::BlendModeOfIndex(preset.mode);
      if (mode >= 0) layer->SetMode(mode);
    }
    layer->SetName(preset.name);
    layer->SetAlpha(preset.alpha);
    layer->SetDraft(preset.draft);
    // A stencil is masking plus masking type 1; a plain mask leaves the type as the new layer has
    // it.
    if (preset.mask == CCustomLayer::kMaskMask || preset.mask == CCustomLayer::kMaskStencil) {
      layer->SetMasking(true);
      if (preset.mask == CCustomLayer::kMaskStencil) layer->SetMaskingType(1);
    }
    if (preset.type == CCustomLayer::kType1bpp || preset.type == CCustomLayer::kType8bpp) {
      layer->SetColor(preset.colour);
    }
    if (preset.type == CCustomLayer::kType8bpp && preset.halftone) {
      // The line value is held to at least 5: a stored 0 becomes 5, while 60 stays 60.
      layer->SetHalftone(1, std::max(preset.halftoneLine, 5), true);
    }
    document->SetModified();
  }
  RefreshAfterStructureChange();
}

// Fills the dialog from the current layer and stores the result only on OK, with a valid slot and
// a name that isn't empty. The change is made in memory; WritePresets carries it to the settings.
void TFormLayer::LayerAddCustomCurrentItemClick(TObject*) {
  reru::CMangaEngine* document = Document();
  const reru::CMangaLayer* current = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (current == nullptr || FormCustomLayer == nullptr) return;
  TFormCustomLayer& dialog = *FormCustomLayer;
  dialog.EditName->SetText(current->GetName());
  dialog.ComboBox->Clear();
  int proposed = -1;
  // Items are added in slot order, so the combo box index is the slot number. The first empty slot
  // is proposed: with 0 and 1 filled that is 2, and with all filled it is 0, to be overwritten.
  for (int i = 0; i < kPresets; ++i) {
    const CCustomLayer& preset = customPresets[size_t(i)];
    dialog.ComboBox->AddItem(preset.IsEmpty() ? L"Undefined" + std::to_wstring(i) : preset.name);
    if (proposed == -1 && preset.IsEmpty()) proposed = i;
  }
  dialog.ComboBox->SetItemIndex(proposed == -1 ? 0 : proposed);
  dialog.StatusBar->SetPanelText(0, PresetStatus(*current));
  if (dialog.ShowModal() != mrOk) return;
  const int slot = dialog.ComboBox->ItemIndex();
  if (slot < 0 || slot >= kPresets || dialog.EditName->Text().empty()) return;
  customPresets[size_t(slot)].TakeFrom(*current, dialog.EditName->Text());
}
