#pragma once
// TFormFilterChannel: red, green and blue scaled by percentages (0 .. 300), each change previewed
// at once. The bars start at 100 at every opening.

#include "filters/FilterDialog.h"

class TFormFilterChannel : public TFormFilter {
 public:
  explicit TFormFilterChannel(TComponent* Owner);
  ~TFormFilterChannel() override;

  TTrackBar* TrackBarR = nullptr;
  TTrackBar* TrackBarG = nullptr;
  TTrackBar* TrackBarB = nullptr;
  TLabel* LabelR = nullptr;
  TLabel* LabelG = nullptr;
  TLabel* LabelB = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label4 = nullptr;
  TButton* ButtonR = nullptr;
  TButton* ButtonG = nullptr;
  TButton* ButtonB = nullptr;
  // Set while the bars are put back, so that no change event previews.
  bool updating = false;

  static void Run();
  void Preview() override;
  void Apply() override;
  void ResetBars();
  void UpdateTexts();

  void FormShow(TObject* Sender);
  void TrackBarRChange(TObject* Sender);
  void TrackBarGChange(TObject* Sender);
  void TrackBarBChange(TObject* Sender);
  void ButtonRClick(TObject* Sender);
  void ButtonGClick(TObject* Sender);
  void ButtonBClick(TObject* Sender);

 private:
  TFilterEngines Engines() const;
  void BarChanged();
};

extern TFormFilterChannel* FormFilterChannel;
