#pragma once
// TFormFilterMosaic: cell width and height (kept equal unless unticked) and, with a selection,
// whether cells are cut at its edge or kept whole; previewed once the sizes rested.

#include <string>

#include "filters/FilterDialog.h"
#include "forms/ListCtrls.h"

class TFormFilterMosaic : public TFormFilter {
 public:
  explicit TFormFilterMosaic(TComponent* Owner);
  ~TFormFilterMosaic() override;

  TLabel* LabelWidth = nullptr;
  TLabel* LabelHeight = nullptr;
  TEdit* EditX = nullptr;
  TUpDown* UpDownX = nullptr;
  TEdit* EditY = nullptr;
  TUpDown* UpDownY = nullptr;
  TLabel* LabelPixelX = nullptr;
  TLabel* LabelPixelY = nullptr;
  TCheckBox* CheckBoxSync = nullptr;
  TLabel* LabelShape = nullptr;
  TComboBox* ComboBoxType = nullptr;
  TTimer* TimerUpdate = nullptr;

  CPreviewRest rest;
  // The sizes of the last timer preview.
  int lastX = 0;
  int lastY = 0;

  static void Run();
  static std::wstring MessageText(int index);
  void Preview() override;
  void Apply() override;
  int CellWidth() const { return UpDownX->Position(); }
  int CellHeight() const { return UpDownY->Position(); }

  void FormShow(TObject* Sender);
  void UpDownXClick(TObject* Sender);
  void UpDownYClick(TObject* Sender);
  void EditXKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditYKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void TimerUpdateTimer(TObject* Sender);

 private:
  TFilterEngines Engines() const;
};

extern TFormFilterMosaic* FormFilterMosaic;
