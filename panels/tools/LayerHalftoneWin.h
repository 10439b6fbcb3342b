#pragma once
// TFormLayerHalftone: switches an 8-bit layer's halftone screen on or off and chooses its lines
// and pattern. Every change shows at once on the layer it was opened for (without resizing the
// screen plane) and in a sample strip; the layer panel's halftone command keeps the choice on OK
// and puts the old settings back otherwise.

#include <cstdint>

#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

struct THalftoneChoice;
namespace reru {
class CMangaLayer;
}

class TFormLayerHalftone : public TForm {
 public:
  explicit TFormLayerHalftone(TComponent* Owner);
  ~TFormLayerHalftone() override;

  TPaintBox* PaintBox = nullptr;
  TLabel* LabelHalftone = nullptr;
  TCheckBox* CheckBoxHalftone = nullptr;
  TComboBox* ComboBoxHalftoneLine = nullptr;
  TLabel* LabelLine = nullptr;
  TComboBox* ComboBoxHalftoneType = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The layer the live preview acts on; -1 outside the command: the current layer.
  int layerIndex = -1;
  reru::CImageViewWin32 preview{220, 69};

  // Shows the dialog modally for the choice's layer with the choice's controls; true on OK, with
  // the controls read back into the choice.
  bool Ask(THalftoneChoice& choice);
  // The controls onto the layer, without resizing its screen plane, the screen rendered into it so
  // that the page shows it; a line text that is no whole number does nothing.
  void ApplyToLayer();
  void DrawPreview();

  void FormActivate(TObject* Sender);
  void CheckBoxHalftoneClick(TObject* Sender);
  void ComboBoxHalftoneLineSelect(TObject* Sender);
  void ComboBoxHalftoneLineKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxHalftoneTypeSelect(TObject* Sender);

 private:
  reru::CMangaLayer* Layer() const;
  // The layer's halftone type the controls ask for: 0 off, else 1 .. 3 by pattern.
  int ChosenType() const;
};

extern TFormLayerHalftone* FormLayerHalftone;
