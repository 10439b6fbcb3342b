#pragma once
// Custom layer presets of the layer panel: CCustomLayer records the kind, blend mode, opacity,
// colour, draft flag, halftone and mask settings and the name of a layer, so that a layer with the
// same settings can be added in one step; TFormCustomLayer is the small dialog that stores the
// current layer's settings into one of the eight slots.

#include <cstdint>
#include <string>

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

namespace reru {
class CConfigFile;
class CMangaLayer;
}  // namespace reru

class CCustomLayer {
 public:
  // Preset types.
  enum : int { kType1bpp = 0, kType8bpp = 1, kType32bpp = 2, kTypeVector = 3, kTypeFolder = 4 };
  static constexpr int kModes = 20;
  // Mask settings.
  enum : int { kMaskNone = 0, kMaskMask = 1, kMaskStencil = 2 };

  std::uint8_t type = 0;
  std::uint8_t mode = 0;
  std::uint8_t alpha = 255;
  std::uint32_t colour = 0xFF000000u;  // 0xAARRGGBB
  bool draft = false;
  bool halftone = false;
  std::int32_t halftoneLine = 60;
  std::int32_t mask = 0;
  std::wstring name;

  CCustomLayer() { Reset(); }
  // Every field but the type back to its default.
  void Reset();
  bool IsEmpty() const { return name.empty(); }

  // The blend mode of a preset mode index (0 normal .. 19 exclusion); -1 outside the table.
  static int BlendModeOfIndex(int index);
  // The preset mode index of a blend mode (normal gives 0); 0 for a mode the table lacks.
  static int IndexOfBlendMode(int blendMode);
  // The preset type of a layer kind: 1 bpp 0, 8 bpp 1, 32 bpp 2, vector 3, folder 4; other kinds
  // (64 bpp, text) become 0.
  static int TypeOfKind(int kind);

  // The keys of slot `slot` of the section ("CustomLayerType0" ...). A value outside what its
  // field can hold keeps the default.
  void Read(const reru::CConfigFile& config, const char* section, int slot);
  // Nothing is written for an unnamed preset.
  void Write(reru::CConfigFile& config, const char* section, int slot) const;
  // Takes the layer's settings (the slot reset first); the name is the caller's.
  void TakeFrom(const reru::CMangaLayer& layer, const std::wstring& presetName);
};

class TFormCustomLayer : public TForm {
 public:
  explicit TFormCustomLayer(TComponent* Owner);
  ~TFormCustomLayer() override;

  TLabel* LabelUpdate = nullptr;
  TComboBox* ComboBox = nullptr;
  TLabel* LabelName = nullptr;
  TEdit* EditName = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;

  void FormActivate(TObject* Sender);
  void EditNameChange(TObject* Sender);
};

extern TFormCustomLayer* FormCustomLayer;
