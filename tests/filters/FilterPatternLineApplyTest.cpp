// The Filter menu's pattern and line entries: each opens its dialog, and OK leaves one undo step
// under the filter's label, refreshes the layer panel and navigator and ends the preview; Undo
// gives the layer back. Without a document nothing shows.

#include <functional>

#include "edit/TextureFill.h"
#include "filters/FilterConcentWin.h"
#include "filters/FilterDialogs.h"
#include "filters/FilterRyusenWin.h"
#include "filters/FilterUniWin.h"
#include "filters/FilterWagaraWin.h"
#include "filters/TextureFillWorkers.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

using PatternLineApply = fd::FilterDialogs;

// Runs the filter entries by their ids and checks what an accepted dialog leaves behind, comparing
// layers pixel by pixel. RunFilterDialog blocks while a dialog is modal, so each test queues a
// zero-delay timer first, and that timer inspects and closes the dialog from inside the modal
// loop. The forms are made beforehand, and the texture workers are installed for the applying test
// and put back at its end.
bool SameLayer(const reru::CImageTile32& a, const reru::CImageTile32& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

TEST_F(PatternLineApply, EachEntryAppliesOneStepUnderItsLabel) {
  reru::ITextureFillWorkers* previous = reru::InstallTextureFillWorkers(&reru::FilterTextureWorkers());
  Make<TFormFilterConcent>();
  Make<TFormFilterRyusen>();
  Make<TFormFilterUni>();
  Make<TFormFilterWagara>();
  const struct {
    int id;
    std::string label;
  } cases[] = {{18, "Filter (Line)"}, {19, "Filter (Line)"}, {20, "Filter (Uni)"}, {23, "Filter (Japanese Pattern)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    reru::CImageTile32 before;
    before.Copy(Layer()->GetTile32());
    const int steps = Steps();
    // Emptied for each case, so that the later comparison proves exactly one refresh, with mask
    // 0x21, came from this dialog.
    host_->masks.clear();
    bool previewing = false;
    // Queued before the call that blocks. The preview flag has to be sampled here, while the
    // dialog is still open, because the preview has ended by the time the call returns.
    QTimer::singleShot(0, [&previewing, this] {
      previewing = View().GetFilter()->IsPreviewing();
      for (TForm* f : TForm::AllForms())
        if (f->Modal()) f->SetModalResult(mrOk);
    });
    ASSERT_TRUE(RunFilterDialog(c.id));
    EXPECT_TRUE(previewing);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastLabel(), c.label);
    EXPECT_FALSE(SameLayer(before, Layer()->GetTile32()));
    EXPECT_EQ(host_->masks, std::vector<std::uint32_t>{0x21u});
    EXPECT_FALSE(View().GetFilter()->IsPreviewing());
    // Besides being checked, the undo gives the next case the same picture to start from.
    Undo();
    EXPECT_TRUE(SameLayer(before, Layer()->GetTile32()));
  }
  reru::InstallTextureFillWorkers(previous);
}

TEST_F(PatternLineApply, WithoutADocumentNoDialogShows) {
  Make<TFormFilterConcent>();
  Make<TFormFilterRyusen>();
  Make<TFormFilterUni>();
  Make<TFormFilterWagara>();
  // Dropped only after the forms are made, so the entries meet existing dialogs but no document.
  host_->document.reset();
  for (int id : {18, 19, 20, 23}) {
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
      for (TForm* f : TForm::AllForms())
        if (f->Modal()) {
          shown = true;
          // Closes a dialog that did open, so the test fails on the flag instead of hanging in the
          // modal loop.
          f->SetModalResult(mrCancel);
        }
    });
    ASSERT_TRUE(RunFilterDialog(id));
    // With no modal loop to run it, the timer is still queued. It must fire before shown, which it
    // holds by reference, goes out of scope.
    Pump();
    EXPECT_FALSE(shown) << id;
  }
  EXPECT_TRUE(host_->masks.empty());
}

}  // namespace
