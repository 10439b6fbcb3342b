#pragma once
// TPaperSizeDialog: what the new-project and page-add dialogs share, the group of paper rows:
// width and height, each an edit with its unit list (pixel, cm, inch), the paper preset, the
// resolution and the kind of the first layer, at the same places in both; and what the size
// rows do when a number is typed, a unit chosen, a preset or a project's paper shown. Each
// dialog keeps its own handlers and its own answer to a new resolution.

#include <string>

#include "forms/helpers/UnitSizeEdit.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaProjectView;
}

// A number typed into one axis's edit: its pixels follow when the resolution could be read
// (dpi not null).
void SizeTyped(CUnitSizeEdit& size, int axis, const int* dpi);
// A unit chosen in one axis's list: the edit shows the size in it. Without a resolution (dpi
// null) nothing can be converted, and the list goes back to the unit the edit's number is in;
// false then.
bool UnitChosen(CUnitSizeEdit& size, TComboBox& list, int axis, const int* dpi);

class TPaperSizeDialog : public TForm {
 public:
  explicit TPaperSizeDialog(TComponent* Owner);

  // --- Components -----------------------------------------------------------------------------
  TGroupBox* GroupBoxPage = nullptr;
  TLabel* LabelWidth = nullptr;
  TLabel* LabelHeight = nullptr;
  TEdit* EditWidth = nullptr;
  TEdit* EditHeight = nullptr;
  TComboBox* ComboBoxX = nullptr;
  TComboBox* ComboBoxY = nullptr;
  TLabel* LabelType = nullptr;
  TComboBox* ComboBoxType = nullptr;
  TLabel* LabelReso = nullptr;
  TComboBox* ComboBoxDpi = nullptr;
  TLabel* LabelLayer = nullptr;
  TComboBox* ComboBoxLayer = nullptr;

  // Width and height in pixels with the unit of each axis.
  CUnitSizeEdit size;

  // The resolution text as a whole number; false when it is none.
  bool GetDpi(int& dpi) const;
  // True when the width, height and resolution boxes hold numbers; otherwise OK is refused with
  // a message naming the first box that does not, which is left focused. When they do, the size
  // takes what the boxes show.
  bool PaperNumbersHold();

 protected:
  // Makes the rows inside GroupBoxPage, which the dialog has made: the lists of the preset and
  // the layer are listWidth wide, and the "dpi" label after the resolution is named dpiLabel.
  TLabel* BuildPaperRows(int listWidth, const wchar_t* dpiLabel);
  // The design texts of the rows' labels and group in the interface language.
  void SetPaperCaptions(bool japanese);
  // Ties the size to the edits and unit lists; the dialog's create handler calls it.
  void AttachSize();

  // The project's paper: units, resolution, preset, layer kind and size. A unit, preset or
  // layer code the lists do not have (a hand-edited project file) shows as pixels or no
  // selection.
  void LoadPaper(const reru::CMangaProjectView& model);
  // The preset's texts (centimetres) in the edits, both axes in cm. Without a usable resolution
  // the pixels are not worked out, but the axes still take cm, so that a later resolution
  // converts the texts shown.
  void ShowPresetCm(const std::wstring& width, const std::wstring& height);
  // A number typed into one axis's edit: its pixels follow when the resolution can be read; the
  // size no longer is the preset's.
  void SizeEditKeyUp(int axis);
  // A unit chosen for one axis: the edit shows the size in it. Without a resolution nothing can
  // be converted, and the list goes back to the unit the edit's number is in.
  void UnitSelect(int axis);
  // Centimetres and inches with the zeros that end their decimals dropped.
  void TidySizeTexts();
};
