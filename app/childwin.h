#pragma once
// TMDIChild: a document window inside the main frame. Its picture is drawn by the program and
// presented by a paint box that fills the window.

#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"

class TMDIChild : public TForm, public reru::TFormMessages<ChildMessageText> {
 public:
  explicit TMDIChild(TComponent* Owner);

  TPaintBox* PaintBox;
  // Shows the picture again after it has been drawn into.
  void Redraw();
  // Fits the picture to the window again and shows it.
  void Relayout();
  reru::CImageViewWin32& Picture() { return FPicture; }
  // A window is ready once its document has finished loading.
  bool IsReady() const { return FReadyFlag; }
  void SetReady(bool ready) { FReadyFlag = ready; }

 private:
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);

  reru::CImageViewWin32 FPicture;
  bool FReadyFlag = false;
};
