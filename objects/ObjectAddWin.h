#pragma once
// TFormObjectAdd: where a new rectangle-based object goes and how large it is. The position
// and the size are each held in pixels and shown in pixels, cm or inch through the document's
// resolution; the position counts only for the preset "位置指定". The object panel reads the
// values after OK and adds the object itself.

#include <cstdint>
#include <string>

#include "forms/helpers/UnitSizeEdit.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormObjectAdd : public TForm {
 public:
  explicit TFormObjectAdd(TComponent* Owner);
  ~TFormObjectAdd() override;

  // Preset indices of ComboBoxPos.
  static constexpr int kPosGiven = 0;
  static constexpr int kPosViewCentre = 1;
  static constexpr int kPosCanvasCentre = 2;

  TPageControl* PageControl = nullptr;
  TTabSheet* TabSheet = nullptr;
  TComboBox* ComboBoxPos = nullptr;
  TLabel* LabelPos = nullptr;
  TLabel* LabelX = nullptr;
  TLabel* LabelY = nullptr;
  TEdit* EditX = nullptr;
  TEdit* EditY = nullptr;
  TComboBox* ComboBoxX = nullptr;
  TComboBox* ComboBoxY = nullptr;
  TLabel* LabelSize = nullptr;
  TLabel* LabelW = nullptr;
  TLabel* LabelH = nullptr;
  TEdit* EditW = nullptr;
  TEdit* EditH = nullptr;
  TComboBox* ComboBoxW = nullptr;
  TComboBox* ComboBoxH = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // Position (x, y) and size (width, height), each kept in pixels.
  CUnitSizeEdit posEdit;
  CUnitSizeEdit sizeEdit;
  // The document's resolution the units convert through.
  int resolution = 600;
  // The preset the user chose last; a caption translation that refills the list keeps it.
  int presetIndex = kPosViewCentre;

  // The page's caption names the kind of object; it outlasts the caption translation.
  void SetTabCaption(const std::wstring& caption);
  // Both unit edits show their values again in the new resolution.
  void SetResolution(int dpi);
  int PresetIndex() const { return ComboBoxPos->ItemIndex(); }
  double PosX() const { return posEdit.Width(); }
  double PosY() const { return posEdit.Height(); }
  double SizeW() const { return sizeEdit.Width(); }
  double SizeH() const { return sizeEdit.Height(); }
  // The position fields work only for the preset "位置指定".
  void UpdatePosEnabled();
  // The first number field that counts and does not hold a number; null when all do.
  TEdit* InvalidField() const;

  void FormActivate(TObject* Sender);
  void ComboBoxPosChange(TObject* Sender);
  // OK closes only when every field that counts holds a number; otherwise that field takes the
  // focus and the dialog stays.
  void BitBtnOkClick(TObject* Sender);

 private:
  std::wstring tabCaption_;
  bool translated_ = false;
};

extern TFormObjectAdd* FormObjectAdd;
