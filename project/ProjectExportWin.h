#pragma once
// TFormProjectExport: the page-number settings of a comic project: position (centre, outside,
// inside, hidden), face, size in points, an optional white outline and two adjustments in
// millimetres, with a preview of the digits in the chosen face. Every change goes straight into
// the project's settings and the current page's open document shows it; the project window keeps
// a copy and restores it on Cancel, and writes the project file on OK.

#include <cstdint>
#include <string>

#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaProjectView;
}

class TFormProjectExport : public TForm, public reru::TFormMessages<ProjectExportMessageText> {
 public:
  static constexpr int kPreviewLeft = 8;
  static constexpr int kPreviewTop = 191;
  static constexpr int kPreviewWidth = 281;
  static constexpr int kPreviewHeight = 69;
  static constexpr int kHidden = 3;

  explicit TFormProjectExport(TComponent* Owner);
  ~TFormProjectExport() override;

  TGroupBox* GroupBoxNom = nullptr;
  TLabel* LabelLocation = nullptr;
  TComboBox* ComboBoxAlign = nullptr;
  TLabel* LabelFont = nullptr;
  TComboBox* ComboBoxFont = nullptr;
  TLabel* LabelSize = nullptr;
  TComboBox* ComboBoxPt = nullptr;
  TLabel* LabelPt = nullptr;
  TCheckBox* CheckBoxEdge = nullptr;
  TLabel* LabelEdge = nullptr;
  TComboBox* ComboBoxEdge = nullptr;
  TLabel* LabelPixel = nullptr;
  TEdit* EditInsideMm = nullptr;
  TUpDown* UpDownInside = nullptr;
  TLabel* LabelInside = nullptr;
  TEdit* EditUpperMm = nullptr;
  TUpDown* UpDownUpper = nullptr;
  TLabel* LabelUpper = nullptr;
  TPaintBox* PaintBox = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The digits in the chosen face, as the preview shows them.
  reru::CImageViewWin32 preview;
  // The project whose settings are edited; null: changes go nowhere.
  reru::CMangaProjectView* project = nullptr;
  int defaultFontIndex = 0;
  bool firstActivation = true;

  void SetProject(reru::CMangaProjectView* target) { project = target; }
  void Prepare() { FillFontList(); }
  // The faces of the application's font list, once per run, with the default face selected.
  void FillFontList();
  void UpdateEnabled();
  // The controls into the project; a size that is no number keeps the size and the outline
  // width, an outline width that is no number keeps that width. Then the current page's open
  // document shows the settings.
  void ApplyToProject();
  // The settings as OK takes them: as ApplyToProject, except that the outline width may be a
  // decimal number whose whole part is taken ("3.7" gives 3).
  void ApplyOnOk();
  // The digits drawn into the preview and shown; RenderPreview only draws them.
  void DrawPreview();
  void RenderPreview();

  void FormActivate(TObject* Sender);
  void ComboBoxFontSelect(TObject* Sender);
  void ComboBoxEdgeSelect(TObject* Sender);
  void ComboBoxEdgeKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void CheckBoxEdgeClick(TObject* Sender);
  void CheckBoxEdgeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ComboBoxAlignSelect(TObject* Sender);
  void ComboBoxPtSelect(TObject* Sender);
  void ComboBoxPtKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditInsideMmKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditUpperMmKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void UpDownInsideMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void UpDownUpperMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  // The controls into the project, the outline width read by parseEdge.
  void Store(bool (*parseEdge)(const std::wstring& text, int& pixels));
};

extern TFormProjectExport* FormProjectExport;

// A size in points as typed: a finite decimal number above 0 and at most 1000; false otherwise.
bool ParseNombreSize(const std::wstring& text, double& size);
