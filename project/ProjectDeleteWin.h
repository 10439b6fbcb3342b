#pragma once
// TFormProjectDelete: asks how many pages the project window removes from the current page on
// (1 to 999), and shows the page numbers that count covers and the documents of the pages it
// reaches ("Uncreated" for an empty page). The page documents themselves stay on disk.

#include <cstdint>

#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaProjectView;
}

class TFormProjectDelete : public TForm, public reru::TFormMessages<ProjectDeleteMessageText> {
 public:
  explicit TFormProjectDelete(TComponent* Owner);
  ~TFormProjectDelete() override;

  TEdit* EditNum = nullptr;
  TUpDown* UpDown = nullptr;
  TLabel* LabelPage = nullptr;
  TLabel* LabelTarget = nullptr;
  TListBox* ListBox = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The project whose pages are listed; the project window sets it before showing.
  const reru::CMangaProjectView* project = nullptr;

  void FormActivate(TObject* Sender);
  void EditNumKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void UpDownMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Count 1, whatever was chosen the last time.
  void Reset();
  // The label and the list for the count now chosen.
  void UpdateTarget();
};

extern TFormProjectDelete* FormProjectDelete;
