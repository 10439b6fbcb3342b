/*
 * Moves layer presets between a live layer, a CCustomLayer record and numbered keys of a settings
 * file, and builds the small dialog that asks for a slot and a name. TakeFrom fills the record
 * from a layer, Write stores it under keys ending in the slot number, and Read brings those keys
 * back. The blend mode travels as an index into a fixed table, with one lookup for each direction.
 * The name doubles as the mark of a used slot: an unnamed record counts as empty and is not
 * written, and the dialog keeps OK disabled while its name box is empty.
 */
#include "panels/tools/CustomLayerWin.h"

#include <string>

#include "document/MangaLayer.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"

// Set by the constructor and cleared by the destructor, so it is null until a dialog has been
// built.
TFormCustomLayer* FormCustomLayer = nullptr;

namespace {

// Preset mode index -> blend mode, in the order the presets have always stored them.
constexpr int kBlendOfIndex[CCustomLayer::kModes] = {1, 2, 3, 4, 6, 7, 0, 8, 9, 10,
                                                     12, 13, 14, 15, 16, 17, 18, 19, 5, 11};

// The slot number is appended without a separator: "CustomLayerMode" and slot 3 give
// "CustomLayerMode3". Changing this form would orphan the presets already stored.
std::string Key(const char* key, int slot) { return std::string(key) + std::to_string(slot); }

// Language 0 selects the Japanese texts; any other value gets the English ones.
bool Japanese() { return reru::GetLanguage() == 0; }
const wchar_t* Text(const wchar_t* ja, const wchar_t* en) { return Japanese() ? ja : en; }

// A number read only when it fits the field: a damaged settings file must not index past the
// mode table or wrap an opacity of 300 into 44.
bool ReadInRange(const reru::CConfigFile& config, const char* section, const std::string& key, int low,
                 int high, std::int32_t& out) {
  std::int32_t value = 0;
  // Leaves before out is touched, so the caller's variable keeps its old value when the key is
  // missing or the number is out of range.
  if (!config.GetNum(section, key, value) || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

void CCustomLayer::Reset() {
  mode = 0;
  alpha = 255;
  colour = 0xFF000000u;
  draft = false;
  // TakeFrom overwrites the two halftone fields only for an 8 bpp layer; for other kinds the
  // values set here are what ends up in the preset.
  halftone = false;
  halftoneLine = 60;
  mask = kMaskNone;
  name.clear();
}

int CCustomLayer::BlendModeOfIndex(int index) {
  // Index 4 gives blend mode 6 and index 18 gives 5. Failure has to be -1, because 0 is itself a
  // blend mode in the table (index 6).
  return index >= 0 && index < kModes ? kBlendOfIndex[index] : -1;
}

// Searches the table backwards from value to index, which is unambiguous because no blend mode
// occurs in it twice: 5 gives 18. A result of 0 can mean either blend mode 1 or a mode that was
// not found.
int CCustomLayer::IndexOfBlendMode(int blendMode) {
  for (int i = 0; i < kModes; ++i) {
    if (kBlendOfIndex[i] == blendMode) return i;
  }
  return 0;
}

int CCustomLayer::TypeOfKind(int kind) {
  switch (kind) {
    case reru::CMangaLayer::k8bpp: return kType8bpp;
    case reru::CMangaLayer::k32bpp: return kType32bpp;
    case reru::CMangaLayer::kVector: return kTypeVector;
    case reru::CMangaLayer::kFolder: return kTypeFolder;
    // 1 bpp has no case of its own and is handled here together with the kinds that presets do not
    // know.
    default: return kType1bpp;
  }
}

// Works on top of the record's present values and does not reset them first, so the defaults
// survive for missing keys only if the record is a fresh one.
void CCustomLayer::Read(const reru::CConfigFile& config, const char* section, int slot) {
  std::int32_t value = 0;
  if (ReadInRange(config, section, Key("CustomLayerType", slot), 0, 255, value)) type = std::uint8_t(value);
  if (ReadInRange(config, section, Key("CustomLayerMode", slot), 0, kModes - 1, value)) mode = std::uint8_t(value);
  if (ReadInRange(config, section, Key("CustomLayerAlpha", slot), 0, 255, value)) alpha = std::uint8_t(value);
  // The channels start from the present colour, so a missing or refused key affects only its own
  // channel: with 0xFF102030 and only a red of 255 readable, the result is 0xFFFF2030.
  std::uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  if (ReadInRange(config, section, Key("CustomLayerColorR", slot), 0, 255, value)) r = std::uint32_t(value);
  if (ReadInRange(config, section, Key("CustomLayerColorG", slot), 0, 255, value)) g = std::uint32_t(value);
  if (ReadInRange(config, section, Key("CustomLayerColorB", slot), 0, 255, value)) b = std::uint32_t(value);
  // The top byte has no key of its own and is set to opaque here.
  colour = 0xFF000000u | (r << 16) | (g << 8) | b;
  // Flags and the name go through locals, so that a field changes only when the read reports
  // success.
  bool flag = false;
  if (config.GetBool(section, Key("CustomLayerDraft", slot), flag)) draft = flag;
  if (config.GetBool(section, Key("CustomLayerHalftoneEnabled", slot), flag)) halftone = flag;
  if (config.GetNum(section, Key("CustomLayerHalftoneLine", slot), value)) halftoneLine = value;
  if (ReadInRange(config, section, Key("CustomLayerMask", slot), kMaskNone, kMaskStencil, value)) mask = value;
  std::wstring text;
  if (config.GetStr(section, Key("CustomLayerName", slot), text)) name = text;
}

void CCustomLayer::Write(reru::CConfigFile& config, const char* section, int slot) const {
  // Returns before any key is touched, so whatever the section already holds for this slot stays
  // there.
  if (name.empty()) return;
  config.SetNum(section, Key("CustomLayerType", slot), type);
  config.SetNum(section, Key("CustomLayerMode", slot), mode);
  config.SetNum(section, Key("CustomLayerAlpha", slot), alpha);
  config.SetNum(section, Key("CustomLayerColorR", slot), std::int32_t((colour >> 16) & 0xFF));
  config.SetNum(section, Key("CustomLayerColorG", slot), std::int32_t((colour >> 8) & 0xFF));
  config.SetNum(section, Key("CustomLayerColorB", slot), std::int32_t(colour & 0xFF));
  config.SetBool(section, Key("CustomLayerDraft", slot), draft);
  config.SetBool(section, Key("CustomLayerHalftoneEnabled", slot), halftone);
  config.SetNum(section, Key("CustomLayerHalftoneLine", slot), halftoneLine);
  config.SetNum(section, Key("CustomLayerMask", slot), mask);
  config.SetStr(section, Key("CustomLayerName", slot), name);
}

void CCustomLayer::TakeFrom(const reru::CMangaLayer& layer, const std::wstring& presetName) {
  // Clears leftovers of an earlier preset. presetName must not refer to this record's own name,
  // since that is emptied here before the copy below.
  Reset();
  name = presetName;
  type = std::uint8_t(TypeOfKind(layer.Type()));
  // A layer mode that the table lacks is stored as index 0.
  mode = std::uint8_t(IndexOfBlendMode(layer.GetMode()));
  alpha = layer.GetAlpha();
  draft = layer.IsDraft();
  colour = layer.GetColor();
  // A layer with masking switched off is stored as kMaskNone whatever its masking type says. With
  // masking on, type 1 becomes the stencil and any other type the plain mask.
  mask = !layer.IsMasking() ? kMaskNone : layer.GetMaskingType() == 1 ? kMaskStencil : kMaskMask;
  if (layer.Is8bpp()) {
    halftone = layer.GetHalftoneType() != 0;
    halftoneLine = layer.GetHalftoneLine();
  }
}

// --- The dialog ------------------------------------------------------------------------------------

TFormCustomLayer::TFormCustomLayer(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormCustomLayer = this;
  Name = L"FormCustomLayer";
  SetCaption(Text(L"カスタムレイヤー設定", L"Custom Layer Settings"));
  SetFont(L"Tahoma", 8);
  Position = poScreenCenter;
  SetClientSize(260, 111);

  // The single panel is as wide as the client area (260).
  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->AddPanel(260);
  StatusBar->SetAlign(alBottom);

  // Name, parent and position for each control below; left and top are relative to the form.
  auto place = [this](TControl* c, const wchar_t* name, int left, int top, int width, int height) {
    c->Name = name;
    c->SetParent(this);
    c->SetBounds(left, top, width, height);
  };
  LabelUpdate = new TLabel(this);
  place(LabelUpdate, L"LabelUpdate", 8, 12, 80, 13);
  LabelUpdate->SetCaption(Text(L"保存先", L"Save To"));
  ComboBox = new TComboBox(this);
  place(ComboBox, L"ComboBox", 92, 8, 157, 21);
  LabelName = new TLabel(this);
  place(LabelName, L"LabelName", 8, 38, 80, 13);
  LabelName->SetCaption(Text(L"名前", L"Name"));
  EditName = new TEdit(this);
  place(EditName, L"EditName", 92, 35, 157, 21);
  EditName->OnChange = [this](TObject* s) { EditNameChange(s); };
  BitBtnOk = new TBitBtn(this);
  place(BitBtnOk, L"BitBtnOk", 25, 62, 101, 25);
  BitBtnOk->SetCaption(L"OK");
  // A button with a modal result closes the dialog and hands that result to the code that showed
  // it, so neither button needs a click handler.
  BitBtnOk->ModalResult = mrOk;
  BitBtnOk->SetDefault(true);
  BitBtnCancel = new TBitBtn(this);
  place(BitBtnCancel, L"BitBtnCancel", 129, 62, 101, 25);
  BitBtnCancel->SetCaption(Text(L"キャンセル", L"Cancel"));
  BitBtnCancel->ModalResult = mrCancel;

  OnActivate = [this](TObject* s) { FormActivate(s); };
  // Run once by hand so that OK matches the name box from the start, before the user has typed
  // anything.
  EditNameChange(nullptr);
}

TFormCustomLayer::~TFormCustomLayer() {
  // A dialog built later may have taken over the global pointer, and destroying the older one must
  // not clear it.
  if (FormCustomLayer == this) FormCustomLayer = nullptr;
}

void TFormCustomLayer::FormActivate(TObject*) {
  EditName->SetFocus();
  // With the text selected, typing replaces a suggested name at once.
  EditName->SelectAll();
}

// Write skips a preset without a name, so OK must not be available for one. Only emptiness is
// tested; a single space counts as a name.
void TFormCustomLayer::EditNameChange(TObject*) { BitBtnOk->SetEnabled(!EditName->Text().empty()); }
