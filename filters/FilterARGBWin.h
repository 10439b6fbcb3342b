#pragma once
// TFormFilterARGB: the channel operation's dialog: each of alpha, red, green and blue taken from
// one of twelve sources of the pixel's old channels, previewed at every choice.

#include "filters/FilterDialog.h"

class TFormFilterARGB : public TFormFilter {
 public:
  explicit TFormFilterARGB(TComponent* Owner);
  ~TFormFilterARGB() override;

  TLabel* LabelA = nullptr;
  TLabel* LabelR = nullptr;
  TLabel* LabelG = nullptr;
  TLabel* LabelB = nullptr;
  TComboBox* ComboBoxA = nullptr;
  TComboBox* ComboBoxR = nullptr;
  TComboBox* ComboBoxG = nullptr;
  TComboBox* ComboBoxB = nullptr;
  TButton* ButtonReset = nullptr;

  static void Run();
  // The twelve source texts in index order.
  static void FillCombo(TComboBox* combo);
  // A, R, G, B chosen.
  void ResetCombos();
  // Reset is offered unless the combos show A, R, G, B.
  void UpdateReset();
  void Preview() override;
  void Apply() override;

  void ComboChange(TObject* Sender);
  void ButtonResetClick(TObject* Sender);

 private:
  TFilterEngines Engines() const;
};

extern TFormFilterARGB* FormFilterARGB;
