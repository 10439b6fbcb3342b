#pragma once
// TFormFilterPoster: posterisation with 2 to 256 steps, each change previewed at once. The step
// count stays from one opening to the next.

#include <cstdint>

#include "filters/FilterDialog.h"
#include "forms/ListCtrls.h"

class TFormFilterPoster : public TFormFilter {
 public:
  explicit TFormFilterPoster(TComponent* Owner);
  ~TFormFilterPoster() override;

  TLabel* LabelStep = nullptr;
  TEdit* EditStep = nullptr;
  TUpDown* UpDownStep = nullptr;

  static void Run();
  void Preview() override;
  void Apply() override;

  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void UpDownStepClick(TObject* Sender);
  // A typed step count within 2 .. 256 becomes the up-down's position; anything else leaves the
  // last valid one.
  void EditStepKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

 private:
  TFilterEngines Engines() const;
};

extern TFormFilterPoster* FormFilterPoster;
