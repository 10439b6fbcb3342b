// The snap presets of a document: the current snap saved under a name (newest first, at most
// ten), chosen again from the Snap menu, where the ten items show kind and name.

#include "app/RefreshMask.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/SnapData.h"
#include "foundation/MessageTable.h"

namespace {

constexpr int kMsgNoSettings = 39;
constexpr std::size_t kMaxPresets = 10;

// Texts of the engine's message table naming each preset kind.
std::wstring KindText(int kind) {
  switch (kind) {
    case reru::CSnapData::kParallel: return reru::GetMessageText(87);
    case reru::CSnapData::kRadial: return reru::GetMessageText(90);
    case reru::CSnapData::kConcentric: return reru::GetMessageText(91);
    case reru::CSnapData::kCurve: return reru::GetMessageText(92);
    case reru::CSnapData::kVanishing: return reru::GetMessageText(93);
    default: return L"";
  }
}

// The snap kinds whose geometry a preset can keep.
bool SavableSnapKind(int kind) {
  return kind == reru::SnapParallel || kind == reru::SnapVanishing || kind == reru::SnapRadial ||
         kind == reru::SnapConcentric || kind == reru::SnapCurve;
}

}  // namespace

std::wstring TMainForm::SnapPresetCaption(int index, const reru::CSnapData& preset) {
  const int n = index < 9 ? index + 1 : 0;
  return L"&" + std::to_wstring(n) + L" " + KindText(preset.kind) + L" : " + preset.name;
}

void TMainForm::RefreshSnapPresetItems() {
  TMDIChild* child = ActiveChild();
  reru::CMangaEngine* document = child != nullptr ? child->Document() : nullptr;
  for (std::size_t i = 0; i < FSnapItems.size(); ++i) {
    TMenuItem* item = FSnapItems[i];
    if (item == nullptr) continue;
    const bool shown = document != nullptr && document->GetSnaps().size() > i;
    if (shown) item->SetCaption(SnapPresetCaption(static_cast<int>(i), document->GetSnaps()[i]));
    item->SetVisible(shown);
  }
  const reru::CMangaAlign& align = *ShellHooks().align;
  if (TMenuItem* save = FindMenuItem(L"SnapAddItem")) {
    save->SetEnabled(!align.IsEditMode() && document != nullptr && SavableSnapKind(align.GetSnapMode()));
  }
}

void TMainForm::SaveSnapPreset() {
  TMDIChild* child = ActiveChild();
  reru::CMangaEngine* document = child != nullptr ? child->Document() : nullptr;
  if (document == nullptr) return;
  TShellHooks& hooks = ShellHooks();
  std::wstring name = MessageTextU(kMsgNoSettings);
  if (!hooks.frame->AskName(name)) return;
  reru::CSnapData preset;
  preset.Store(*hooks.align);
  preset.name = name;
  std::vector<reru::CSnapData>& presets = document->GetSnaps();
  presets.insert(presets.begin(), preset);
  if (presets.size() > kMaxPresets) presets.erase(presets.begin() + kMaxPresets, presets.end());
}

void TMainForm::SelectSnapPreset(int index) {
  TMDIChild* child = ActiveChild();
  reru::CMangaEngine* document = child != nullptr ? child->Document() : nullptr;
  if (document == nullptr) return;
  std::vector<reru::CSnapData>& presets = document->GetSnaps();
  if (index < 0 || index >= static_cast<int>(presets.size())) return;
  const reru::CSnapData chosen = presets[index];
  if (index != 0) {
    presets.erase(presets.begin() + index);
    presets.insert(presets.begin(), chosen);
  }
  chosen.Restore(*ShellHooks().align);
  // The canvas shows the snap's guide lines: they move with the preset.
  UpdateForms(refresh::kSnap | refresh::kDocument);
}

void TMainForm::ActionSnapSaveExecute(TObject*) { SaveSnapPreset(); }
