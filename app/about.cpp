/*
 * Builds the About dialog and opens the program's web address from its link. The constructor hands
 * its control pointers to the shared layout function, which fills them, and only then can the
 * link's click be bound. A click passes the label's caption, as UTF-8, to the desktop.
 */
#include "app/about.h"

#include "foundation/SystemServices.h"
#include "foundation/TextConvert.h"
#include "platform/OpenUrl.h"

TAboutBox* AboutBox = nullptr;

namespace {
constexpr int kMargin = 4;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kStatusHeight = 19;
}  // namespace

// The four pointer references are only written before use, so callers may pass uninitialised
// fields.
void BuildAboutBox(TForm& form, int clientWidth, int clientHeight, int pictureWidth,
                   int pictureHeight, const char* picture, TImage*& image, TLabel*& label,
                   TBitBtn*& ok, TStatusBar*& status) {
  form.SetBorderStyle(bsDialog);
  form.Position = poScreenCenter;
  form.SetCaption(L"About");
  form.SetClientSize(clientWidth, clientHeight);

  image = new TImage(&form);
  image->Name = L"Image1";
  image->SetParent(&form);
  image->SetBounds(kMargin, kMargin, pictureWidth, pictureHeight);
  image->SetStretch(true);
  image->LoadPicture(picture);

  status = new TStatusBar(&form);
  status->Name = L"StatusBar";
  status->SetParent(&form);
  status->SimplePanel = true;
  status->SetSimpleText(kProgramVersionText);
  status->SetAlign(alBottom);

  const int below = kMargin + pictureHeight;
  // Height left between picture and status bar: 268 - 19 - 204 = 45 for this box, which puts the
  // 25-pixel button at 204 + 10 = 214.
  const int room = clientHeight - kStatusHeight - below;
  label = new TLabel(&form);
  label->Name = L"LabelURL";
  label->SetParent(&form);
  label->SetCaption(kProgramAddress);
  label->SetFontColor(clBlue);
  label->SetFontUnderline(true);
  label->SetCursor(crHandPoint);
  label->SetLeft(kMargin + 4);
  label->SetTop(below + (room - label->Height()) / 2);

  ok = new TBitBtn(&form);
  ok->Name = L"BitBtn1";
  ok->SetParent(&form);
  ok->SetCaption(L"OK");
  ok->ModalResult = mrOk;
  ok->SetDefault(true);
  ok->SetBounds(clientWidth - kMargin - kButtonWidth, below + (room - kButtonHeight) / 2,
                kButtonWidth, kButtonHeight);
}

void OpenAboutAddress(const TLabel& label) {
  const reru::TCursorHandle previous = reru::SetWaitCursor();
  // The caption itself is the address opened, so changing the shown text changes the target.
  plat::OpenUrl(reru::WideToUtf8(label.Caption()));
  reru::RestoreCursor(previous);
}

TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner) {
  AboutBox = this;
  Name = L"AboutBox";
  BuildAboutBox(*this, 309, 268, 300, 200, ":/about/about.png", Image1, LabelURL, BitBtn1,
                StatusBar);
  LabelURL->OnClick = [this](TObject* s) { LabelURLClick(s); };
}

TAboutBox::~TAboutBox() {
  // A later box may have taken over the global; destroying an older one must not clear it.
  if (AboutBox == this) AboutBox = nullptr;
}

void TAboutBox::LabelURLClick(TObject*) { OpenAboutAddress(*LabelURL); }
