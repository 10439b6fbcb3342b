// The object panel's commands on a vector layer: delete, stretch, mirror and flip, the
// conversions and the selection entries, each with the undo step it leaves.

#include <cmath>
#include <limits>

#include "document/MangaEngine.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/ClipboardImage.h"
#include "panels/tools/MoveWin.h"
#include "platform/ClipboardData.h"
#include "panels/tools/ZoomWin.h"
#include "tests/objects/ObjectPanelFixture.h"

// After the engine headers: Qt defines "slots".
#include <QTimer>

namespace {

using op::ObjectPanel;
using P = reru::CVector2<double>;

// The number of selected objects decides the step: several are recorded as a whole-layer step of
// kind 20, a single one as a step of kind 82.
TEST_F(ObjectPanel, DeletingSeveralObjectsIsOneWholeLayerStepAndOneObjectItsOwnStep) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  for (int i = 0; i < 4; ++i) AddRect(d, layer, 10 * i, 10, 20, 20);
  reru::CMangaVectors& list = layer->GetVectors();
  list.SelectSingle(0);
  // Setting the flags directly adds objects 1 and 3 to the selected object 0, so only object 2,
  // with x = 20, survives the delete.
  list.Flags().Set(1, true);
  list.Flags().Set(3, true);
  panel_->DeleteObjects();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0)->GetX(), 20);
  EXPECT_EQ(d.LastLabel(), "Vector (Deletes)");
  EXPECT_EQ(d.LastKind(), 20);
  EXPECT_EQ(host_->masks.back(), TFormObject::kAfterDelete);
  EXPECT_EQ(d.UndoOnce(), 20);
  // The undo may have put another layer object in place, so the layer is fetched again and the
  // older `list` is not used from here on.
  layer = d.engine.GetCurrentLayer();
  ASSERT_EQ(layer->GetVectors().Count(), 4);
  EXPECT_EQ(layer->GetVectors().Get(3)->GetX(), 30);

  layer->GetVectors().SelectSingle(2);
  panel_->DeleteObjects();
  EXPECT_EQ(d.LastLabel(), "Vector (Delete)");
  EXPECT_EQ(d.LastKind(), 82);
  ASSERT_EQ(layer->GetVectors().Count(), 3);
  // Object 2 is gone, so the former object 3, with x = 30, has moved down to index 2.
  EXPECT_EQ(layer->GetVectors().Get(2)->GetX(), 30);
}

TEST_F(ObjectPanel, DeleteLeavesALockedLayerAndAnEmptyOneAlone) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  // The layer holds no object yet, so the command has to return without recording an empty step.
  panel_->DeleteObjects();
  EXPECT_FALSE(d.Undo().CanUndo());
  AddRect(d, layer, 0, 0, 5, 5);
  layer->SetLocked(true);
  panel_->DeleteObjects();
  EXPECT_EQ(layer->GetVectors().Count(), 1);
  EXPECT_FALSE(d.Undo().CanUndo());
}

TEST_F(ObjectPanel, StretchScalesAboutTheOriginOrInPlace) {
  op::Doc& d = Open(1000, 1000);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* rect = AddRect(d, layer, 10, 10, 30, 30);
  // With false the position is scaled along with the size: 10 * 0.5 = 5 and 30 * 0.5 = 15. With
  // true, further down, only the size changes and the corner stays at 10, 10.
  ASSERT_TRUE(panel_->StretchObjectsBy(0.5, 0.5, false));
  EXPECT_EQ(rect->GetRect(), reru::NRECT(5, 5, 15, 15));
  EXPECT_EQ(d.LastLabel(), "Transform Vector");
  EXPECT_EQ(d.LastKind(), 20);
  d.UndoOnce();
  rect = d.engine.GetCurrentLayer()->GetVectors().Get(0);
  EXPECT_EQ(rect->GetRect(), reru::NRECT(10, 10, 30, 30));
  ASSERT_TRUE(panel_->StretchObjectsBy(0.5, 0.5, true));
  EXPECT_EQ(rect->GetRect(), reru::NRECT(10, 10, 15, 15));

  layer = d.engine.GetCurrentLayer();
  reru::CMangaVector* frame = AddFrame(d, layer, {{100, 100}, {200, 100}}, 3);
  // Each point keeps its place relative to the frame's own top left corner. The second one lies
  // 100 to the right of it, so it goes to 100 + 100 * 2 = 300, and the line width doubles from 3
  // to 6.
  ASSERT_TRUE(panel_->StretchObjectsBy(2.0, 2.0, true));
  ASSERT_EQ(frame->GetPoints().size(), 2u);
  EXPECT_EQ(frame->GetPoints()[0].x, 100);
  EXPECT_EQ(frame->GetPoints()[0].y, 100);
  EXPECT_EQ(frame->GetPoints()[1].x, 300);
  EXPECT_EQ(frame->GetPoints()[1].y, 100);
  EXPECT_EQ(frame->GetProp().lineWidth, 6);
  // Only the selected objects change: the rectangle was not selected.
  EXPECT_EQ(rect->GetRect(), reru::NRECT(10, 10, 15, 15));
}

TEST_F(ObjectPanel, StretchRefusesFactorsThatAreNoScaleWithoutAStep) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* rect = AddRect(d, layer, 10, 10, 30, 30);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each bad factor is paired with a valid 1.0, on one axis or the other, so a check of x alone or
  // y alone would not pass. Zero and negative factors are refused as well as NaN and the
  // infinities.
  for (auto [sx, sy] : {std::pair{nan, 1.0}, {1.0, inf}, {-inf, 1.0}, {0.0, 1.0}, {1.0, 0.0}, {-0.5, 1.0},
                        {1.0, -2.0}}) {
    EXPECT_FALSE(panel_->StretchObjectsBy(sx, sy, false)) << sx << " " << sy;
    EXPECT_FALSE(panel_->StretchObjectsBy(sx, sy, true)) << sx << " " << sy;
  }
  EXPECT_FALSE(d.Undo().CanUndo());
  EXPECT_EQ(rect->GetRect(), reru::NRECT(10, 10, 30, 30));
}

TEST_F(ObjectPanel, StretchReadsTheZoomDialogAndEndsSilentlyOnText) {
  auto* zoom = NewForm<TFormZoom>(FormsApp());
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* rect = AddRect(d, layer, 10, 10, 30, 30);
  // The answer has to be queued before the command runs, because the command does not return until
  // its dialog closes; the timer fires inside the dialog's event loop. Only the pointers are
  // captured, so the texts must outlive the call, as string literals do.
  auto answer = [zoom](const wchar_t* x, const wchar_t* y) {
    QTimer::singleShot(0, [zoom, x, y] {
      zoom->EditX->SetText(x);
      zoom->EditY->SetText(y);
      zoom->SetModalResult(mrOk);
    });
  };
  // One field that is not a number is enough to end the command, even though the other is valid.
  answer(L"abc", L"50");
  panel_->StretchObjects(false);
  EXPECT_FALSE(d.Undo().CanUndo());
  answer(L"200", L"50");
  panel_->StretchObjects(true);
  EXPECT_EQ(zoom->Caption(), L"Stretch (Fixed Pos)");
  // The dialog takes percentages: 200 makes the width 30 * 2 = 60 and 50 makes the height 30 * 0.5
  // = 15, with the corner kept.
  EXPECT_EQ(rect->GetRect(), reru::NRECT(10, 10, 60, 15));
  TObject::Free(zoom);
}

TEST_F(ObjectPanel, MirrorAndFlipAreOneStepOfTheLayerCommand) {
  op::Doc& d = Open(1000, 800);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* rect = AddRect(d, layer, 100, 50, 200, 100);
  reru::CMangaVector* polygon = d.engine.InsertVector(layer, 1);
  polygon->SetPolygon({{100, 10}, {150, 700}, {120, 30}}, false, 1.0);
  panel_->MirrorObjects();
  // A box is mirrored by its far edge, 1000 - (100 + 200) = 700, a point by its own x, 1000 - 100
  // = 900.
  EXPECT_EQ(rect->GetX(), 700);
  EXPECT_EQ(polygon->GetPoints()[0].x, 900);
  EXPECT_EQ(d.LastLabel(), "Layer Mirror");
  EXPECT_EQ(d.UndoOnce(), 20);
  // Nothing but the mirror was recorded.
  EXPECT_FALSE(d.Undo().CanUndo());
  layer = d.engine.GetCurrentLayer();
  EXPECT_EQ(layer->GetVectors().Get(0)->GetX(), 100);

  panel_->FlipObjects();
  EXPECT_EQ(layer->GetVectors().Get(0)->GetY(), 800 - (50 + 100));
  // The second point lay at y = 700 on a canvas 800 high, so it comes to 100.
  EXPECT_EQ(layer->GetVectors().Get(1)->GetPoints()[1].y, 100);
  EXPECT_EQ(d.LastLabel(), "Layer Upside Down");
  d.UndoOnce();
  EXPECT_FALSE(d.Undo().CanUndo());
  EXPECT_EQ(host_->masks.back(), TFormObject::kAfterTransform);
}

TEST_F(ObjectPanel, ConversionsBetweenFrameRectangleFrameAndPolygon) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* object = d.engine.InsertVector(layer, 0);
  object->SetFrameRect(10, 20, 30, 40, 4);
  object->GetProp().color = 0xFF123456u;
  panel_->ConvertToFrame();
  ASSERT_EQ(object->GetType(), reru::TMangaVectorProp::kFrame);
  // The corners run from the top left to the right, then down and back: 10 + 30 = 40 across and 20
  // + 40 = 60 down. Their order matters, since the points are compared one by one.
  const std::vector<P> expected = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
  ASSERT_EQ(object->GetPoints().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(object->GetPoints()[i].x, expected[i].x) << i;
    EXPECT_EQ(object->GetPoints()[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(object->GetProp().lineWidth, 4);
  EXPECT_EQ(d.LastLabel(), "Vector Convert");
  EXPECT_EQ(d.LastKind(), 80);

  // The four points still form an upright rectangle, so the conversion can go back to the original
  // position and size without loss.
  panel_->ConvertToFrameRect();
  EXPECT_EQ(object->GetType(), reru::TMangaVectorProp::kFrameRect);
  EXPECT_EQ(object->GetRect(), reru::NRECT(10, 20, 30, 40));

  panel_->ConvertToFrame();
  panel_->ConvertToPolygon();
  EXPECT_EQ(object->GetType(), reru::TMangaVectorProp::kPolygon);
  EXPECT_FALSE(object->GetProp().round);
  EXPECT_EQ(object->GetProp().color, 0xFF123456u);
  // Back to a frame: the width comes from the tool options, not from the polygon.
  host_->control.lineWidth = 7.9;
  panel_->ConvertToFrame();
  EXPECT_EQ(object->GetType(), reru::TMangaVectorProp::kFrame);
  // The option of 7.9 is cut to a whole number, not rounded to 8.
  EXPECT_EQ(object->GetProp().lineWidth, 7);

  // Each conversion undoes alone.
  d.UndoOnce();
  object = d.engine.GetCurrentLayer()->GetVectors().Get(0);
  // Only the last conversion is taken back, so the object is the polygon it was just before.
  EXPECT_EQ(object->GetType(), reru::TMangaVectorProp::kPolygon);
}

TEST_F(ObjectPanel, ConversionsRefuseWhatTheyCannotConvert) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* rect = AddRect(d, layer, 0, 0, 10, 10);
  panel_->ConvertToPolygon();
  panel_->ConvertToFrame();
  panel_->ConvertToFrameRect();
  // A plain rectangle is a source for none of the three conversions, so its type stays.
  EXPECT_EQ(rect->GetType(), reru::TMangaVectorProp::kRect);
  // The second corner lies at y = 1 instead of 0, so the top edge is not level and no frame
  // rectangle could describe the shape.
  reru::CMangaVector* slanted = AddFrame(d, layer, {{0, 0}, {10, 1}, {10, 5}, {0, 5}}, 2);
  panel_->ConvertToFrameRect();
  EXPECT_EQ(slanted->GetType(), reru::TMangaVectorProp::kFrame);
  // Two selected: no conversion.
  layer->GetVectors().Flags().Set(0, true);
  panel_->ConvertToPolygon();
  EXPECT_EQ(slanted->GetType(), reru::TMangaVectorProp::kFrame);
  EXPECT_FALSE(d.Undo().CanUndo());
}

TEST_F(ObjectPanel, SelectAllAndInverseKeepSomethingSelected) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  for (int i = 0; i < 3; ++i) AddRect(d, layer, i, 0, 5, 5);
  reru::CMangaVectors& list = layer->GetVectors();
  list.SelectSingle(1);
  // Refreshes the enabled state of the selection entries, so it has to run again after each change
  // of the selection before that state is checked.
  panel_->SelectItemClick(panel_);
  EXPECT_TRUE(panel_->SelectAllItem->Enabled());
  panel_->SelectInverseObjects();
  EXPECT_FALSE(list.IsSelected(1));
  EXPECT_TRUE(list.IsSelected(0) && list.IsSelected(2));
  // The active object must itself be selected. Object 1 was active and has just lost its
  // selection, so the active index has to move to 0 or 2.
  EXPECT_TRUE(list.IsSelected(list.ActiveIndex()));
  panel_->SelectAllObjects();
  EXPECT_EQ(list.SelectedCount(), 3);
  panel_->SelectItemClick(panel_);
  EXPECT_FALSE(panel_->SelectAllItem->Enabled());
  EXPECT_FALSE(panel_->SelectInverseItem->Enabled());
  // Inverting everything leaves the active object selected.
  panel_->SelectInverseObjects();
  EXPECT_EQ(list.SelectedCount(), 1);
  // Selection changes leave no undo step.
  EXPECT_FALSE(d.Undo().CanUndo());
}

TEST_F(ObjectPanel, CopyingAnImageObjectPutsItsPictureOnTheClipboardAndDropsTheCutMarks) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  AddRect(d, layer, 0, 0, 5, 5);
  panel_->CutObjects();
  ASSERT_TRUE(layer->GetVectors().Get(0)->GetProp().cutMark);
  reru::CImage32 picture(3, 2);
  picture.Fill(0xFF00FF00u);
  reru::CMangaVector* image = d.engine.InsertVector(layer, 1);
  image->SetImage(reru::TMangaVectorProp::kImage, picture);
  panel_->CopyObjectImage();
  EXPECT_TRUE(reru::HasClipboardImage());
  EXPECT_EQ(RecordKind(), reru::kClipboardKindOwnImage);
  // The image has replaced the cut record, so the pending cut can no longer be pasted and its
  // marks must go too.
  EXPECT_FALSE(layer->GetVectors().Get(0)->GetProp().cutMark);
  EXPECT_FALSE(panel_->CanPasteObjects());
  EXPECT_FALSE(d.Undo().CanUndo());
}

TEST_F(ObjectPanel, OtherProgramsSeeACopiedInkObjectInItsOwnColour) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CImage8 values(4, 2);
  values.Fill(128);
  reru::CImage1 bits;
  // Nine one-bit pixels do not fit into one byte, so the picture also covers a row that runs into
  // a second byte.
  ASSERT_TRUE(bits.Resize(9, 1));
  for (int x = 0; x < 9; x += 2) bits.SetPixel(x, 0, 1);
  constexpr std::uint32_t kRed = 0xFFFF0000u;
  for (int depth : {8, 1}) {
    SCOPED_TRACE(depth);
    reru::CMangaVector* image = d.engine.InsertVector(layer, layer->GetVectors().Count());
    if (depth == 8)
      image->SetImage(reru::TMangaVectorProp::kImage, values);
    else
      image->SetImage(reru::TMangaVectorProp::kImage, bits);
    image->GetProp().color = kRed;
    // On the second turn the layer already holds the 8-bit object, so the new one is selected
    // explicitly before it is copied.
    layer->GetVectors().SelectSingle(layer->GetVectors().Count() - 1);
    panel_->CopyObjectImage();
    const auto shown = plat::Clipboard().Read(plat::ClipFormat::Picture);
    ASSERT_TRUE(shown.has_value());
    // The expected picture is built from the object's own values and colour, with the builder that
    // matches its depth.
    EXPECT_EQ(*shown, depth == 8 ? reru::MakePictureDib8(image->GetImage8(), kRed)
                                 : reru::MakePictureDib1(image->GetImage1(), kRed));
    // The program's own paste still takes the values back.
    EXPECT_EQ(RecordKind(), reru::kClipboardKindOwnImage);
  }
}

}  // namespace

namespace {

using op::ObjectPanel;

TEST_F(ObjectPanel, MoveTakesWholePixelsTowardZeroFromTheMoveDialog) {
  auto* move = NewForm<TFormMove>(FormsApp());
  op::Doc& d = Open(1000, 800);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* rect = AddRect(d, layer, 100, 50, 200, 100);
  QTimer::singleShot(0, [move] {
    std::uint16_t key = '7';
    move->EditX->SetText(L"12.7");
    // The key handlers are called by hand after each text, so that the form takes the value as if
    // it had been typed.
    move->EditXKeyUp(move, key, TShiftState());
    move->EditY->SetText(L"-3.6");
    move->EditYKeyUp(move, key, TShiftState());
    move->SetModalResult(mrOk);
  });
  panel_->MoveObjects();
  EXPECT_EQ(rect->GetX(), 112);
  // -3.6 becomes -3, giving 50 - 3 = 47; rounding down would have given 46. Likewise 12.7 becomes
  // 12, so x goes from 100 to 112.
  EXPECT_EQ(rect->GetY(), 47);
  EXPECT_EQ(d.LastLabel(), "Move Vector");
  // The distance goes into the coordinates of the object and not into the offset of the layer.
  EXPECT_EQ(layer->MoveX(), 0);
  EXPECT_EQ(host_->masks.back(), TFormObject::kAfterTransform);
  // Cancel moves nothing.
  QTimer::singleShot(0, [move] { move->SetModalResult(mrCancel); });
  const int steps = d.Undo().GetCount();
  panel_->MoveObjects();
  EXPECT_EQ(d.Undo().GetCount(), steps);
  TObject::Free(move);
}

TEST_F(ObjectPanel, CentreMovesTheSelectedObjectsToTheCanvasCentre) {
  op::Doc& d = Open(1000, 800);
  reru::CMangaLayer* layer = VectorLayer(d);
  AddRect(d, layer, 0, 0, 10, 10);
  reru::CMangaVector* rect = AddRect(d, layer, 100, 50, 200, 100);
  panel_->CenterObjects();
  // Half of the space left over on each axis: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350.
  EXPECT_EQ(rect->GetRect(), reru::NRECT(400, 350, 200, 100));
  EXPECT_EQ(layer->GetVectors().Get(0)->GetX(), 0);
  EXPECT_EQ(d.LastLabel(), "Vector Centering");
  // A hidden layer stays as it is.
  layer->SetVisible(false);
  const int steps = d.Undo().GetCount();
  // Moves the object off the centre first, so that a centring that ran by mistake would show as
  // 400 instead of 405.
  rect->Offset(5, 0);
  panel_->CenterObjects();
  EXPECT_EQ(rect->GetX(), 405);
  EXPECT_EQ(d.Undo().GetCount(), steps);
}

TEST_F(ObjectPanel, DraggingARowPastTheListScrollsItAndTheLayerKeepsThePlace) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  for (int i = 0; i < 30; ++i) AddRect(d, layer, i, 0, 5, 5);
  panel_->FormResize(panel_);
  ASSERT_TRUE(panel_->ScrollBarY->Enabled());
  reru::ScrollBarSetPosition(panel_->ScrollBarY, 100);
  // Without a drag nothing scrolls.
  panel_->AutoScrollAt(-5);
  EXPECT_EQ(panel_->ScrollBarY->Position(), 100);
  panel_->FormMouseDown(panel_, mbLeft, TShiftState(), 100, 60);
  // Ten small moves with the button down carry the pointer far enough for the list to start a
  // drag, without which AutoScrollAt does nothing.
  for (int y = 65; y <= 110; y += 5) panel_->FormMouseMove(panel_, TShiftState(), 100, y);
  ASSERT_TRUE(panel_->listView->IsDragging());
  panel_->AutoScrollAt(-5);
  // A position above the list scrolls back by 20, from 100 to 80, and the layer stores the new
  // place. A position below the bottom edge scrolls forward by the same amount.
  EXPECT_EQ(panel_->ScrollBarY->Position(), 80);
  EXPECT_EQ(layer->GetObjectListScroll(), 80);
  panel_->AutoScrollAt(panel_->listView->GetHeight() + 3);
  EXPECT_EQ(panel_->ScrollBarY->Position(), 100);
  // A y inside the list scrolls nothing, even while the drag goes on.
  panel_->AutoScrollAt(10);
  EXPECT_EQ(panel_->ScrollBarY->Position(), 100);
}

}  // namespace
