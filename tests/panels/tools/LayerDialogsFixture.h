#pragma once
// The layer panel with the dialogs its Edit menu and property commands show (size, offset,
// expand, homogenise, layer property, halftone), made as at start-up. A modal dialog is answered
// by Answer, which runs once the dialog is up, as the user would act on it.

#include <functional>

#include "panels/tools/CanvasResoWin.h"
#include "panels/tools/HomoWin.h"
#include "panels/tools/LayerHalftoneWin.h"
#include "panels/tools/LayerPropertyWin.h"
#include "panels/tools/OffsetWin.h"
#include "panels/tools/SelectExtendWin.h"
#include "tests/panels/tools/LayerWindowFixture.h"

namespace lw {

// Runs the action from the event loop, which a modal dialog's loop runs too.
void AnswerLater(std::function<void()> act);

class LayerDialogs : public LayerWindow {
 protected:
  void SetUp() override {
    LayerWindow::SetUp();
    reso_ = NewForm<TFormCanvasReso>(FormsApp());
    offset_ = NewForm<TFormOffset>(FormsApp());
    extend_ = NewForm<TFormSelectExtend>(FormsApp());
    homo_ = NewForm<TFormHomo>(FormsApp());
    property_ = NewForm<TFormLayerProperty>(FormsApp());
    halftone_ = NewForm<TFormLayerHalftone>(FormsApp());
  }
  void TearDown() override {
    for (TForm* form : std::initializer_list<TForm*>{halftone_, property_, homo_, extend_, offset_, reso_})
      TObject::Free(form);
    LayerWindow::TearDown();
  }
  // The next modal dialog gets this treatment once it shows.
  void Answer(std::function<void()> act) {
    AnswerLater(std::move(act));
  }
  // A document whose canvas (and first layer) is width x height.
  reru::CMangaEngine& OpenSized(int width, int height) {
    OpenDocument();
    Engine().NewDocument(width, height, 2);
    Engine().GetLayer(0)->SetName(L"Layer1");
    panel_->FormResize(panel_);
    panel_->UpdateControls();
    return Engine();
  }

  TFormCanvasReso* reso_ = nullptr;
  TFormOffset* offset_ = nullptr;
  TFormSelectExtend* extend_ = nullptr;
  TFormHomo* homo_ = nullptr;
  TFormLayerProperty* property_ = nullptr;
  TFormLayerHalftone* halftone_ = nullptr;
};

}  // namespace lw
