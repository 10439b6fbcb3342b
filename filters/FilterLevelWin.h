#pragma once
// TFormFilterLevel: the levels dialog. A histogram of the current layer over an input bar (black,
// mid and white points) and an output bar (black and white points); the mid point becomes a
// gamma. Every drag previews at once with the levels engine, the same parameters for red, green
// and blue.

#include <cstdint>
#include <string>

#include "filters/FilterDialog.h"
#include "filters/engine/LookupTables.h"
#include "imaging/TrackBars.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"

class TFormFilterLevel : public TFormFilter, public reru::TFormMessages<FilterLevelMessageText> {
 public:
  explicit TFormFilterLevel(TComponent* Owner);
  ~TFormFilterLevel() override;

  TPaintBox* PaintBox1 = nullptr;  // the input bar
  TPaintBox* PaintBox2 = nullptr;  // the output bar
  TPaintBox* PaintBox3 = nullptr;  // the histogram
  TLabel* LabelInput = nullptr;
  TLabel* LabelOutput = nullptr;
  TLabel* LabelHistogram = nullptr;
  TComboBox* ComboBoxHist = nullptr;
  TEdit* EditLow = nullptr;
  TEdit* EditMid = nullptr;
  TEdit* EditHigh = nullptr;
  TEdit* EditLow2 = nullptr;
  TEdit* EditHigh2 = nullptr;
  TLabel* LabelGamma = nullptr;

  // Thumbs 0 black, 1 mid, 2 white; kept in order at least 1 apart.
  reru::CMultiTrackBar inputBar;
  // Thumbs 0 black, 1 white; they may pass each other, which inverts the output.
  reru::CMultiTrackBar outputBar;
  reru::CImageViewWin32 histogramView;
  // Red, green and blue values together (32-bit layer) or grey values (8-bit layer).
  std::uint32_t histAll[256] = {};
  std::uint32_t histR[256] = {};
  std::uint32_t histG[256] = {};
  std::uint32_t histB[256] = {};

  // The entry. `channel` -1 (the Filter menu, Retry) keeps the histogram choice of the last
  // opening; 0 shows the combined histogram, 1 the red, green and blue ones.
  static void Run(int channel);
  void Preview() override;
  void Apply() override;

  // Counts the current layer at the first mipmap level no larger than 1536 pixels a side.
  void ComputeHistogram();
  void DrawHistogram();
  // Thumbs back to the identity (0, 128, 255 and 0, 255).
  void ResetBars();
  void UpdateTexts();
  // While black or white is dragged, the mid point stays half way between them.
  void KeepMidCentred();
  double Gamma() const;
  // The engine's parameters from the thumbs.
  reru::TLevelParam Param() const;
  // The gamma label's text: "Gamma: 1.00".
  std::wstring GammaText() const;

  // In the form's client coordinates.
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ComboBoxHistChange(TObject* Sender);

 private:
  TFilterEngines Engines() const;
  reru::CImage32 knob_;
};

extern TFormFilterLevel* FormFilterLevel;

// The levels dialog's entry for windows that come later (the object panel's histogram rows):
// `channel` as TFormFilterLevel::Run takes it. Nothing before the dialog is created.
void RunFilterLevel(int channel);
