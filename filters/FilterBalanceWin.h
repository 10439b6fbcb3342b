#pragma once
// TFormFilterBalance: three bars from one colour to its opposite (cyan-red, magenta-green,
// yellow-blue), previewed when a drag ends. Unless several channels may move, dragging one bar
// puts the other two back to 0.

#include "filters/FilterDialog.h"
#include "filters/engine/ColourBalance.h"
#include "imaging/TrackBars.h"
#include "image/Image32.h"

class TFormFilterBalance : public TFormFilter {
 public:
  explicit TFormFilterBalance(TComponent* Owner);
  ~TFormFilterBalance() override;

  TLabel* LabelCyan = nullptr;
  TLabel* LabelRed = nullptr;
  TLabel* LabelMazenda = nullptr;
  TLabel* LabelGreen = nullptr;
  TLabel* LabelYellow = nullptr;
  TLabel* LabelBlue = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TPaintBox* PaintBox2 = nullptr;
  TPaintBox* PaintBox3 = nullptr;
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TEdit* Edit3 = nullptr;
  TCheckBox* CheckBox = nullptr;
  TButton* ButtonReset = nullptr;
  TStatusBar* StatusBar = nullptr;

  reru::CMultiTrackBar barCyanRed;
  reru::CMultiTrackBar barMagentaGreen;
  reru::CMultiTrackBar barYellowBlue;

  static void Run();
  void Preview() override;
  void Apply() override;
  // Every bar back to 0, the texts with them.
  void ResetBars();
  void PaintBars();
  // Each bar fills the field of its sign: negative cyan, magenta, yellow; positive red, green,
  // blue (truncated).
  reru::TBalanceParam GetParam() const;
  void UpdateTexts();

  // In the form's client coordinates.
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ButtonResetClick(TObject* Sender);

 private:
  TFilterEngines Engines() const;
  reru::CMultiTrackBar* Bars(int i);
  TPaintBox* Box(int i) const;
  void KeepOneChannel();
  reru::CImage32 knob_;
};

extern TFormFilterBalance* FormFilterBalance;
