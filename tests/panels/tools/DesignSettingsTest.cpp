// The design settings the tool windows and parameter dialogs give their controls: the ticks of
// their bars, the input method kept away from their number boxes and the windows without a
// close box.

#include <gtest/gtest.h>

#include <vector>

#include "panels/tools/AlignWin.h"
#include "panels/tools/CanvasResoWin.h"
#include "panels/tools/CanvasSizeWin.h"
#include "panels/tools/DitherWin.h"
#include "panels/tools/ExportWin.h"
#include "panels/tools/HomoWin.h"
#include "panels/tools/OffsetWin.h"
#include "panels/tools/PalettePropWin.h"
#include "panels/tools/ProgressWin.h"
#include "panels/tools/RotWin.h"
#include "panels/tools/SelectBorderWin.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/UndoWin.h"
#include "tests/panels/tools/ToolWindowsFixture.h"
#include "tests/forms/DesignChecks.h"

namespace {

// Adds to the tool windows of the base fixture the dialogs a single test asks for. Make builds
// each one with NewForm under FormsApp and notes it in made_, and that list is what TearDown works
// from, so a form built here by other means would not be freed.
class DesignSettings : public tw::ToolWindows {
 protected:
  void TearDown() override {
    // Newest first, and before the base TearDown, so a form goes while the windows made earlier
    // still exist.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) TObject::Free(*it);
    tw::ToolWindows::TearDown();
  }
  template <class T>
  T* Make() {
    T* form = NewForm<T>(FormsApp());
    made_.push_back(form);
    return form;
  }
  std::vector<TForm*> made_;
};

TEST_F(DesignSettings, TheBarsShowTheirTicks) {
  EXPECT_EQ(ShownTickFrequency(Make<TFormHomo>()->TrackBar), 64);
  EXPECT_EQ(ShownTickFrequency(Make<TFormExport>()->TrackBarJpeg), 10);
}

TEST_F(DesignSettings, NumberBoxesKeepTheInputMethodAway) {
  auto* reso = Make<TFormCanvasReso>();
  auto* size = Make<TFormCanvasSize>();
  auto* offset = Make<TFormOffset>();
  auto* rot = Make<TFormRot>();
  auto* border = Make<TFormSelectBorder>();
  auto* extend = Make<TFormSelectExtend>();
  // The list is of the base type TControl, which lets one loop walk the boxes of six dialogs.
  const std::vector<TControl*> boxes = {reso->EditWidth, reso->EditHeight, reso->EditDpi, size->EditWidth,
                                        size->EditHeight, offset->EditX, offset->EditY, rot->EditDeg,
                                        border->Edit, extend->Edit};
  // EXPECT lets the loop go on after a failure, so the name is needed to tell which box it was.
  for (TControl* box : boxes) EXPECT_FALSE(TakesInputMethod(box)) << box->Name.c_str();
}

TEST_F(DesignSettings, WindowsWithoutBorderIconsOfferNoCloseBox) {
  // control_ and toolbar_ belong to the base fixture, so they are listed without Make and stay out
  // of made_.
  const std::vector<TForm*> without = {control_,
                                       toolbar_,
                                       Make<TFormAlign>(),
                                       Make<TFormProgress>(),
                                       Make<TFormUndo>(),
                                       Make<TFormCanvasReso>(),
                                       Make<TFormCanvasSize>(),
                                       Make<TFormSelectBorder>(),
                                       Make<TFormSelectExtend>(),
                                       Make<TFormDither>(),
                                       Make<TFormPaletteProp>()};
  for (TForm* form : without) EXPECT_FALSE(HasCloseBox(form)) << form->Name.c_str();
  // The rotate dialog keeps its system menu.
  EXPECT_TRUE(HasCloseBox(Make<TFormRot>()));
}

}  // namespace
