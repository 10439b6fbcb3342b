#pragma once
// TFormObjectComic: the guide frames of a comic guide object (the inner safe area, the finished
// page, the bleed beyond it and the two-page spread). The sizes stay in centimetres; the bleed
// and the spread offset are shown in millimetres and stored in centimetres. The object panel
// shows it to add a guide and to edit one; the dialog itself reads and writes only a property
// block.
//
// Every number is read before anything is written: a field that holds no number keeps OK from
// closing the dialog (that field takes the focus), and StoreProp refuses to write a part of the
// block.

#include <array>

#include "document/MangaVectorProp.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaVector;
}

class TFormObjectComic : public TForm {
 public:
  // Wide enough for the template list's longest English entry ("Doujin Manga (2-Page Spread)").
  static constexpr int kClientWidth = 304;
  static constexpr int kClientHeight = 321;
  static constexpr int kPresetCount = 4;

  explicit TFormObjectComic(TComponent* Owner);
  ~TFormObjectComic() override;

  TLabel* LabelName = nullptr;
  TEdit* EditName = nullptr;
  TLabel* LabelTemplate = nullptr;
  TComboBox* ComboBoxTemplate = nullptr;
  TLabel* LabelInner = nullptr;
  TLabel* LabelInnerWidth = nullptr;
  TEdit* EditInnerWidth = nullptr;
  TLabel* LabelInnerHeight = nullptr;
  TEdit* EditInnerHeight = nullptr;
  TLabel* LabelOuter = nullptr;
  TLabel* LabelOuterWidth = nullptr;
  TEdit* EditOuterWidth = nullptr;
  TLabel* LabelOuterHeight = nullptr;
  TEdit* EditOuterHeight = nullptr;
  TLabel* LabelBleed = nullptr;
  TEdit* EditCut = nullptr;
  TUpDown* UpDownCut = nullptr;
  TCheckBox* CheckBoxOpen = nullptr;
  TLabel* LabelOpenOffset = nullptr;
  TEdit* EditOpen = nullptr;
  TUpDown* UpDownOpen = nullptr;
  TLabel* LabelOpenMm = nullptr;
  TStatusBar* StatusBar = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The edited object's properties as they were before the dialog, kept by the object panel to
  // put back on cancel.
  reru::TMangaVectorProp prop;

  // The boxes show the object's guide: sizes with two decimals, bleed and offset in whole
  // millimetres (rounded half away from zero); no preset is shown as chosen. The object panel
  // sets EditName itself.
  void LoadProp(const reru::CMangaVector& object);
  // The guide fields of the block from the boxes; false, with the block untouched, when a box
  // holds no number.
  bool StoreProp(reru::TMangaVectorProp& target);
  // The guide the boxes hold; null when all of them hold numbers, else the first box that does
  // not (the guide is then untouched).
  TControl* ReadGuide(reru::TComicTemplate& guide) const;
  // The offset label, box, buttons and "mm" work only for a spread.
  void UpdateSpreadControls();

  void ComboBoxTemplateSelect(TObject* Sender);
  void SizeKeyUp(TObject* Sender);
  void CheckBoxOpenClick(TObject* Sender);
  // Closes the dialog with OK only when every box holds a number.
  void BitBtnOkClick(TObject* Sender);

 private:
  bool translated_ = false;
};

extern TFormObjectComic* FormObjectComic;
