#pragma once
// TMDIChild: a document window inside the main frame. Its canvas view draws the document into
// the picture of a paint box that fills the window; the paint box only copies it to the screen.

#include <memory>

#include "app/ViewAdapters.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "view/MangaView.h"

namespace reru {
class CMangaEngine;
}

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

  // The window's view and the paint box as its redraw target. The window owns the view until
  // the document data keeps one per window.
  reru::CMangaView& View() { return FView; }
  reru::IRedrawTarget& Target() { return FTarget; }
  // Shows a document kept elsewhere, centred; null shows the empty page again.
  void ShowDocument(reru::CMangaEngine* engine);
  // A new document of that size with one 32-bit layer and a transparent background, kept by
  // this window. False (and nothing changed) when it cannot be made.
  bool NewDocument(int width, int height);
  reru::CMangaEngine* Document() const { return FView.GetEngine(); }

 private:
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);

  reru::CImageViewWin32 FPicture;
  bool FReadyFlag = false;
  reru::CMangaView FView;
  TPaintBoxTarget FTarget{nullptr};
  std::unique_ptr<reru::CMangaEngine> FOwnDocument;
};
