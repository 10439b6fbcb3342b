#pragma once
// TAboutBox3: the wide About box. It takes the main window's caption when shown; no command of
// the program shows it.

#include "app/about.h"

class TAboutBox3 : public TForm {
 public:
  explicit TAboutBox3(TComponent* Owner);
  ~TAboutBox3() override;

  TImage* Image1;
  TLabel* LabelURL;
  TBitBtn* BitBtn1;
  TStatusBar* StatusBar;

  void FormShow(TObject* Sender);
  void LabelURLClick(TObject* Sender);
};

extern TAboutBox3* AboutBox3;
