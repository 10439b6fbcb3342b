#pragma once
// TAboutBox: the box of the version command, with the program's picture, its web address as a
// link and its version in the status bar.

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

// The version the About boxes show, and the program's web address their link opens.
inline constexpr const wchar_t* kProgramVersionText = L"ver. 1.8.61";
inline constexpr const wchar_t* kProgramAddress = L"https://tovrin.example/";

class TAboutBox : public TForm {
 public:
  explicit TAboutBox(TComponent* Owner);
  ~TAboutBox() override;

  TImage* Image1;
  TLabel* LabelURL;
  TBitBtn* BitBtn1;
  TStatusBar* StatusBar;

  void LabelURLClick(TObject* Sender);
};

// The link label's click for both boxes: the address opens in the desktop's browser, under
// the wait cursor; a launch that fails is not reported.
void OpenAboutAddress(const TLabel& label);
// The parts both boxes share, laid out for a client area of that size with the picture of that
// size at the top left.
void BuildAboutBox(TForm& form, int clientWidth, int clientHeight, int pictureWidth,
                   int pictureHeight, const char* picture, TImage*& image, TLabel*& label,
                   TBitBtn*& ok, TStatusBar*& status);

extern TAboutBox* AboutBox;
