#pragma once
// TFormNombreAdjust: moves the page number of one project page by whole millimetres towards the
// binding and upwards, on top of the project's placement. Every key or button release writes both
// values into the page and places the number again in the page's open document window, so the
// user sees it move; the project window restores the page on Cancel. Not translated: its texts
// are the Japanese design texts in every language.

#include <cstdint>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaPage;
}

class TFormNombreAdjust : public TForm {
 public:
  explicit TFormNombreAdjust(TComponent* Owner);
  ~TFormNombreAdjust() override;

  TEdit* EditInsideMm = nullptr;
  TUpDown* UpDownInside = nullptr;
  TLabel* LabelInside = nullptr;
  TEdit* EditUpperMm = nullptr;
  TUpDown* UpDownUpper = nullptr;
  TLabel* LabelUpper = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The page being edited, owned by the project model; it stays attached until the next SetPage.
  reru::CMangaPage* page = nullptr;

  void SetPage(reru::CMangaPage* target) { page = target; }
  // Both positions into the page (the edits' texts first, within -1000 to 1000), then the
  // current page's open document window shows the number at its new place.
  void ApplyOffsets();

  void EditInsideMmKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditUpperMmKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void UpDownInsideMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void UpDownUpperMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

extern TFormNombreAdjust* FormNombreAdjust;
