/*
 * Fills a form through the shared BuildAboutBox and routes its events to the handlers below, with
 * a global pointing at the newest instance.
 */
#include "app/About3.h"

#include "forms/Application.h"

TAboutBox3* AboutBox3 = nullptr;

TAboutBox3::TAboutBox3(TComponent* Owner) : TForm(Owner) {
  AboutBox3 = this;
  Name = L"AboutBox3";
  BuildAboutBox(*this, 558, 369, 550, 309, ":/about/about-wide.png", Image1, LabelURL, BitBtn1,
                StatusBar);
  LabelURL->OnClick = [this](TObject* s) { LabelURLClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

TAboutBox3::~TAboutBox3() {
  // A newer box may have taken over the global, which must then stay set.
  if (AboutBox3 == this) AboutBox3 = nullptr;
}

void TAboutBox3::FormShow(TObject*) {
  if (Application != nullptr && Application->MainForm() != nullptr) {
    SetCaption(Application->MainForm()->Caption());
  }
}

void TAboutBox3::LabelURLClick(TObject*) { OpenAboutAddress(*LabelURL); }
