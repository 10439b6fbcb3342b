#pragma once
// TFormGridSet: the grid settings dialog. One page edits the pixel pitch, the other the
// centimetre pitch of the canvas grid; below both, the emphasis step of the pixel grid at high
// zoom. The frame's GridSettings fills it from the settings and stores what it answers.

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormGridSet : public TForm {
 public:
  explicit TFormGridSet(TComponent* Owner);
  ~TFormGridSet() override;

  TPageControl* PageControl;
  TTabSheet* TabSheetPixel;
  TTabSheet* TabSheetCm;
  TLabel* LabelWidth;
  TLabel* LabelHeight;
  TEdit* EditWidthPixel;
  TEdit* EditHeightPixel;
  TLabel* LabelWidthUnit;
  TLabel* LabelHeightUnit;
  TButton* ButtonResetPixel;
  TLabel* LabelWidth2;
  TLabel* LabelHeight2;
  TEdit* EditWidthCm;
  TEdit* EditHeightCm;
  TLabel* LabelWidthUnit2;
  TLabel* LabelHeightUnit2;
  TButton* ButtonResetCm;
  TLabel* LabelZoom;
  TEdit* EditZoom;
  TUpDown* UpDownZoom;
  TLabel* LabelPixel;
  TBitBtn* BitBtnOk;
  TBitBtn* BitBtnCancel;
  TStatusBar* StatusBar;

  void FormActivate(TObject* Sender);
  void ButtonResetPixelClick(TObject* Sender);
  void ButtonResetCmClick(TObject* Sender);

  // The active page: 0 pixels, 1 centimetres, -1 none. An index without a page shows none until
  // the user picks a tab.
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // The emphasis step as the up-down holds it, or as typed into its edit when that is a number
  // (kept within the up-down's range).
  int ZoomPosition() const;

 private:
  void ShowPages(bool shown);
  bool noPage_ = false;
};

extern TFormGridSet* FormGridSet;
