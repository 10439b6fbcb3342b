#pragma once
// TFormFilterWagara: one of sixteen traditional repeating patterns in two colours, repeated over
// the current layer (inside the selection). The preview lays the pattern's reduced level over the
// canvas preview; OK fills the layer through the texture fill command as one undo step.

#include <cstdint>

#include "filters/FilterDialog.h"
#include "image/ImageTile.h"

class TFormFilterWagara : public TFormFilter {
 public:
  explicit TFormFilterWagara(TComponent* Owner);
  ~TFormFilterWagara() override;

  TLabel* LabelName = nullptr;
  TComboBox* ComboBoxType = nullptr;
  TLabel* LabelSize = nullptr;
  TTrackBar* TrackBarSize = nullptr;
  TLabel* LabelSizeValue = nullptr;
  TLabel* LabelDens = nullptr;
  TTrackBar* TrackBarDens = nullptr;
  TLabel* LabelDensValue = nullptr;
  TCheckBox* CheckBoxBG = nullptr;
  TButton* ButtonSwap = nullptr;
  TButton* ButtonRandom = nullptr;
  TTimer* TimerUpdate = nullptr;

  // Pattern and ground colours, taken from the drawing colours at every opening.
  std::uint32_t foreColor = 0xFF000000u;
  std::uint32_t backColor = 0xFFFFFFFFu;
  // A bar moved since the last preview, and when.
  bool changed = false;
  std::uint32_t lastChange = 0;

  // Patterns the dialog lists; the message table names one more that has no generator.
  static constexpr int kPatternCount = 16;
  // The pattern waits this long after a bar's last move before it is drawn again.
  static constexpr std::uint32_t kRestMs = 200;

  static void Run();
  // The selected pattern's repeat tile in the dialog's colours, as a tiled image of its size.
  void MakeTile(reru::CImageTile32& tile) const;
  void Preview() override;
  void Apply() override;

  void FormShow(TObject* Sender);
  void ComboBoxTypeChange(TObject* Sender);
  void TrackBarSizeChange(TObject* Sender);
  void TrackBarDensChange(TObject* Sender);
  void CheckBoxBGClick(TObject* Sender);
  void ButtonSwapClick(TObject* Sender);
  void ButtonRandomClick(TObject* Sender);
  void TimerUpdateTimer(TObject* Sender);
};

extern TFormFilterWagara* FormFilterWagara;
