// The property command on plain shapes and 3D objects: the dialog previews on the object, Cancel
// puts it back exactly, OK records one step holding the state from before the previews; a
// number field that does not hold a number keeps the dialog open and the object untouched; and
// an object outside the view is brought into it first.

#include <cmath>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "objects/scene3d/Camera3D.h"
#include "tests/objects/ObjectAddDialogs.h"

namespace {

using op::ObjectDialogs;
using P = reru::TMangaVectorProp;
using V = reru::CVector2<double>;

// Shapes are inserted through the engine and not by a panel command, so the undo list is still
// empty when the property command runs. The tests count on this to show that it records exactly
// one step.
class ObjectProperty : public ObjectDialogs {
 protected:
  // One object of each plain kind in a fresh vector layer; the object at the index is active.
  reru::CMangaVector* Shape(op::Doc& d, reru::CMangaLayer* layer, int type) {
    reru::CMangaVector* o = d.engine.InsertVector(layer, layer->GetVectors().Count());
    switch (type) {
      case P::kRect: o->SetRect(10, 10, 50, 40); break;
      case P::kPolygon: o->SetPolygon({{10, 10}, {60, 10}, {30, 50}}, false, 1.0); break;
      case P::kEllipse: o->SetEllipse(10, 10, 50, 40); break;
      case P::kFrame: o->SetFrame({{10, 10}, {60, 10}, {30, 50}}, 3); break;
      case P::kFrameRect: o->SetFrameRect(10, 10, 50, 40, 3); break;
      // Every type without a case of its own becomes a line; the tests here use this for P::kLine.
      default: o->SetLine({{10, 10}, {60, 30}}, false, 1.0, 3); break;
    }
    o->GetProp().name = L"shape";
    return o;
  }
};

TEST_F(ObjectProperty, OkRecordsTheBlockFromBeforeThePreviewsAndUndoRestoresIt) {
  op::Doc& d = Open(400, 400);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* rect = Shape(d, layer, P::kRect);
  rect->GetProp().color = 0xFF000000u;
  const P before = rect->GetProp();
  std::uint32_t previewed = 0;
  Answer(
      property,
      [&] {
        // The chosen colour has a zero top byte, yet the object must receive 0xFF123456: the
        // choice sets the colour and the result stays opaque.
        property->SetColorChosen(0x00123456u);
        previewed = rect->GetColor();
        property->EditName->SetText(L"Lid");
      },
      property->BitBtnOk, property->BitBtnCancel);
  panel_->OpenProperty(0);
  EXPECT_EQ(previewed, 0xFF123456u);
  EXPECT_EQ(rect->GetColor(), 0xFF123456u);
  EXPECT_EQ(rect->GetProp().name, L"Lid");
  EXPECT_EQ(d.LastLabel(), "Vector Property");
  // Plain shapes record kind 83, unlike the 3D edit further down, which records 80.
  EXPECT_EQ(d.LastKind(), 83);
  EXPECT_EQ(d.UndoOnce(), 83);
  // The object already had the new colour when OK was pressed. Getting the old block back shows
  // that the step holds the state from before the dialog.
  EXPECT_EQ(d.engine.GetCurrentLayer()->GetVectors().Get(0)->GetProp(), before);
  EXPECT_FALSE(d.Undo().CanUndo());
}

TEST_F(ObjectProperty, CancelPutsEveryPreviewedChangeBackAndRecordsNothing) {
  op::Doc& d = Open(400, 400);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* frame = Shape(d, layer, P::kFrame);
  // Anti-aliasing is switched on first so that clearing the check box in the dialog is a real
  // change to be put back.
  frame->GetProp().antiAlias = true;
  const P before = frame->GetProp();
  P during;
  Answer(
      property,
      [&] {
        Type(property->EditLineWidth, L"9");
        property->opacityBar.SetValue(0, 100);
        // Setting the bar's value in code is not a pointer action, so the preview is asked for
        // explicitly.
        property->ApplyToActive();
        property->CheckBoxAA->SetChecked(false);
        property->SetColorChosen(0xFF00FF00u);
        // A copy of the whole block, taken while the dialog is open. It proves that the previews
        // did reach the object, without which the check after Cancel would mean nothing.
        during = frame->GetProp();
      },
      nullptr, property->BitBtnCancel);
  panel_->OpenProperty(0);
  EXPECT_EQ(during.lineWidth, 9);
  EXPECT_EQ(during.alpha, 100);
  EXPECT_FALSE(during.antiAlias);
  EXPECT_EQ(during.color, 0xFF00FF00u);
  EXPECT_EQ(frame->GetProp(), before);
  EXPECT_FALSE(d.Undo().CanUndo());
}

// A number field that does not hold a number: nothing is previewed while it stays so, and OK
// stays on it; once it parses, OK records the values.
TEST_F(ObjectProperty, AFieldThatIsNoNumberStopsPreviewsAndKeepsOkOnIt) {
  struct Case {
    int type;
    const wchar_t *bad, *good;
  } cases[] = {
      {P::kFrameRect, L"abc", L"4"},
      {P::kFrame, L"0.2", L"4"},  // rounds below one pixel
      {P::kRect, L"1x", L"40"},
      {P::kPolygon, L"101", L"40"},
  };
  for (const Case& c : cases) {
    // Every case gets its own document, so its undo list starts empty and the checks do not see
    // steps from the case before.
    op::Doc& d = Open(400, 400);
    reru::CMangaLayer* layer = VectorLayer(d);
    reru::CMangaVector* o = Shape(d, layer, c.type);
    const P before = o->GetProp();
    const bool lineWidth = c.type == P::kFrame || c.type == P::kFrameRect;
    // Frames are tested through the line width and the filled shapes through the rounding box. The
    // latter needs its key handler called by hand after the text is set.
    auto type = [&](const wchar_t* text) {
      if (lineWidth) {
        Type(property->EditLineWidth, text);
      } else {
        property->ComboBoxFillRound->SetText(text);
        property->ComboBoxFillRoundKeyUp();
      }
    };
    bool stayed = false, untouched = false;
    TControl* stoppedAt = nullptr;
    QTimer::singleShot(0, [&] {
      type(c.bad);
      // The colour is valid by itself, but it must not be previewed while another field is bad.
      property->SetColorChosen(0xFF0000FFu);
      untouched = o->GetProp() == before;
      property->BitBtnOk->Click();
      stayed = property->ModalResult() == mrNone;
      stoppedAt = property->InvalidField();
      // Correcting the field and pressing OK again in the same dialog must store the colour chosen
      // earlier as well as the new number.
      type(c.good);
      property->BitBtnOk->Click();
    });
    panel_->OpenProperty(0);
    SCOPED_TRACE(c.type);
    EXPECT_TRUE(untouched);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(stoppedAt, lineWidth ? static_cast<TControl*>(property->EditLineWidth)
                                   : static_cast<TControl*>(property->ComboBoxFillRound));
    EXPECT_EQ(o->GetColor(), 0xFF0000FFu);
    if (lineWidth) {
      EXPECT_EQ(o->GetProp().lineWidth, 4);
    } else {
      // The box holds a percentage and the object a fraction, so 40 is stored as 0.4.
      EXPECT_DOUBLE_EQ(o->GetProp().roundRate, 0.4);
    }
    EXPECT_EQ(d.LastKind(), 83);
    d.UndoOnce();
    EXPECT_EQ(d.engine.GetCurrentLayer()->GetVectors().Get(0)->GetProp(), before);
  }
}

TEST_F(ObjectProperty, EachKindOffersItsOwnControls) {
  struct Case {
    int type;
    bool antiAlias, lineWidth, rounding;
  } cases[] = {
      {P::kRect, false, false, true},     {P::kPolygon, true, false, true}, {P::kEllipse, true, false, false},
      {P::kFrame, true, true, false},     {P::kFrameRect, true, true, false}, {P::kLine, true, true, false},
  };
  op::Doc& d = Open(400, 400);
  reru::CMangaLayer* layer = VectorLayer(d);
  for (const Case& c : cases) {
    reru::CMangaVector* o = Shape(d, layer, c.type);
    // The width is set even on kinds that do not use one: the box is then disabled but still shows
    // the 7.
    o->GetProp().lineWidth = 7;
    o->GetProp().alpha = 128;
    property->LoadFromObject(*o);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(property->CheckBoxAA->Enabled(), c.antiAlias);
    EXPECT_EQ(property->EditLineWidth->Enabled(), c.lineWidth);
    EXPECT_EQ(property->UpDownLineWidth->Enabled(), c.lineWidth);
    EXPECT_EQ(property->CheckBoxRound->Enabled(), c.rounding);
    EXPECT_EQ(property->ComboBoxFillRound->Enabled(), c.rounding);
    EXPECT_EQ(property->EditName->Text(), L"shape");
    EXPECT_EQ(property->EditLineWidth->Text(), L"7");
    EXPECT_EQ(property->LabelAlpha->Caption(), L"50%");
  }
  // A rounded rectangle opens with anti-aliasing offered.
  reru::CMangaVector* rounded = Shape(d, layer, P::kRect);
  // A plain rectangle is offered no anti-aliasing in the table above, so the rounding is what
  // makes the difference here.
  rounded->GetProp().round = true;
  rounded->GetProp().roundRate = 0.6;
  property->LoadFromObject(*rounded);
  EXPECT_TRUE(property->CheckBoxAA->Enabled());
  EXPECT_TRUE(property->CheckBoxRound->Checked());
  EXPECT_EQ(property->UpDownFillRound->Position(), 60);
  EXPECT_EQ(property->ComboBoxFillRound->Text(), L"60");
}

TEST_F(ObjectProperty, OpacityLabelRoundsHalfAwayFromZero) {
  // Worked out of 255: 1 is 0.39 and gives 0%, 2 is 0.78 and gives 1%, and 254 is 99.6 and gives
  // 100%.
  for (auto [value, text] : {std::pair{0, L"0%"}, {1, L"0%"}, {2, L"1%"}, {128, L"50%"}, {254, L"100%"},
                             {255, L"100%"}}) {
    property->opacityBar.SetValue(0, value);
    property->PaintAll();
    EXPECT_EQ(property->LabelAlpha->Caption(), text) << value;
  }
}

TEST_F(ObjectProperty, RoundingChoicesCheckTheBoxAndLiveInTheObject) {
  op::Doc& d = Open(400, 400);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* rect = Shape(d, layer, P::kRect);
  property->LoadFromObject(*rect);
  // The starting state matters: with square corners the box is off, so finding it enabled below
  // shows that the rounding choice did it.
  ASSERT_FALSE(property->CheckBoxAA->Enabled());
  property->ComboBoxFillRound->SetItemIndex(4);
  property->ComboBoxFillRoundSelect(property->ComboBoxFillRound);
  EXPECT_TRUE(property->CheckBoxRound->Checked());
  EXPECT_TRUE(property->CheckBoxAA->Enabled());
  EXPECT_TRUE(rect->GetProp().round);
  // The fifth entry stands for 20 percent, and choosing it also switches rounding on in the object
  // without a click on the check box.
  EXPECT_DOUBLE_EQ(rect->GetProp().roundRate, 0.2);
  property->UpDownFillRound->StepDown();
  // One step of the arrows is 5 percent, from 20 down to 15, and it reaches the object at once.
  EXPECT_EQ(property->ComboBoxFillRound->Text(), L"15");
  EXPECT_DOUBLE_EQ(rect->GetProp().roundRate, 0.15);
  property->CheckBoxRound->SetChecked(false);
  EXPECT_FALSE(rect->GetProp().round);
  EXPECT_FALSE(property->CheckBoxAA->Enabled());
}

TEST_F(ObjectProperty, LineWidthArrowsStepWholePixelsNotBelowOneAndOnlyInPixels) {
  op::Doc& d = Open(400, 400);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* frame = Shape(d, layer, P::kFrame);
  frame->GetProp().lineWidth = 1;
  property->LoadFromObject(*frame);
  property->UpDownLineWidth->StepDown();
  // The width is already at its lowest value, so the step down must leave both the text and the
  // object at 1.
  EXPECT_EQ(property->EditLineWidth->Text(), L"1");
  EXPECT_EQ(frame->GetProp().lineWidth, 1);
  property->UpDownLineWidth->StepUp();
  property->UpDownLineWidth->StepUp();
  EXPECT_EQ(property->EditLineWidth->Text(), L"3");
  EXPECT_EQ(frame->GetProp().lineWidth, 3);
  Choose(property->ComboBoxWidth, 1);
  // In the second unit the arrows are switched off, as they step by whole pixels. Returning to the
  // first unit brings them back.
  EXPECT_FALSE(property->UpDownLineWidth->Enabled());
  // 0.1 cm at 600 dpi is 23.6 pixels: stored as 24.
  Type(property->EditLineWidth, L"0.1");
  EXPECT_EQ(frame->GetProp().lineWidth, 24);
  Choose(property->ComboBoxWidth, 0);
  EXPECT_TRUE(property->UpDownLineWidth->Enabled());
}

TEST_F(ObjectProperty, AnObjectOutsideTheViewIsCentredBeforeItsDialogOpens) {
  struct Case {
    reru::NRECT rect;
    // The view is 512 pixels wide and is centred on (256, 256). The first rectangle lies beyond
    // its lower right corner, the second inside it, and the third wholly to the left of the
    // document.
    bool centred;
  } cases[] = {{{1500, 1500, 100, 60}, true}, {{100, 100, 50, 50}, false}, {{-400, 20, 30, 30}, true}};
  for (const Case& c : cases) {
    op::Doc& d = Open(2000, 2000);
    reru::CMangaLayer* layer = VectorLayer(d);
    AddRect(d, layer, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    d.view.CenterOn(256, 256);
    // The host keeps counting over all the cases, so only the difference from here on belongs to
    // this one.
    const int layouts = panelHost_->layouts;
    // Arranged before the command is called, because OpenProperty() does not return until the
    // dialog has been closed.
    Close(property, mrCancel);
    panel_->OpenProperty(0);
    const reru::NPOINT centre = d.view.CenterToCanvas();
    // The first rectangle should end up centred at 1500 + 50 = 1550 and 1500 + 30 = 1530. The
    // third gives -385 and 35, so the view may be centred on a point outside the document.
    const double cx = c.centred ? c.rect.x + c.rect.width / 2 : 256;
    const double cy = c.centred ? c.rect.y + c.rect.height / 2 : 256;
    EXPECT_NEAR(centre.x, cx, 1e-6);
    EXPECT_NEAR(centre.y, cy, 1e-6);
    // Cancel lays the window out once; the centring once more.
    EXPECT_EQ(panelHost_->layouts - layouts, c.centred ? 2 : 1);
  }
}

TEST_F(ObjectProperty, SeveralSelectedObjectsStayWhereTheViewIs) {
  op::Doc& d = Open(2000, 2000);
  reru::CMangaLayer* layer = VectorLayer(d);
  AddRect(d, layer, 1500, 1500, 100, 100);
  AddRect(d, layer, 1700, 1700, 100, 100);
  // Both objects are outside the view, and a single one would be centred as in the test above.
  // Selecting both is what must keep the view in place.
  SelectAll(layer);
  d.view.CenterOn(256, 256);
  Close(property, mrCancel);
  panel_->OpenProperty(0);
  EXPECT_NEAR(d.view.CenterToCanvas().x, 256, 1e-6);
}

TEST_F(ObjectProperty, The3DEditorsCancelLeavesTheSceneAndOkIsOneFullCopyStep) {
  op::Doc& d = Open(1000, 800);
  reru::CMangaLayer* layer = VectorLayer(d);
  Close(editor, mrOk);
  panel_->Add3DObject();
  ASSERT_EQ(layer->GetVectors().Count(), 1);
  reru::CMangaVector* object = layer->GetVectors().Get(0);
  // Written straight into the object as a marker: 777 must survive the cancelled edit and come
  // back after the undo.
  object->GetScene3D().GetCamera().distance = 777;
  ASSERT_TRUE(d.Undo().CanUndo());

  QTimer::singleShot(0, [this] {
    // Adds a second object to the editor's scene. Together with the camera change, this gives
    // Cancel two separate things to discard.
    editor->ObjectAddBoxItemClick(nullptr);
    editor->scene.GetCamera().distance = 123;
    editor->SetModalResult(mrCancel);
  });
  panel_->OpenProperty(0);
  EXPECT_EQ(object->GetObjects3D()->Count(), 1);
  EXPECT_EQ(object->GetScene3D().GetCamera().distance, 777);
  // The newest step is still the one from adding the object. Its label has a space before the
  // bracket, while that of the edit below has none, so the two can be told apart.
  EXPECT_EQ(d.LastLabel(), "Vector (3D)");

  QTimer::singleShot(0, [this] {
    editor->ObjectAddBoxItemClick(nullptr);
    editor->SetModalResult(mrOk);
  });
  panel_->OpenProperty(0);
  EXPECT_EQ(object->GetObjects3D()->Count(), 2);
  EXPECT_EQ(d.LastLabel(), "Vector(3D)");
  EXPECT_EQ(d.LastKind(), 80);
  EXPECT_EQ(d.UndoOnce(), 80);
  // The object is looked up again, so the checks read what the undo put in the layer and not what
  // the old pointer refers to.
  reru::CMangaVector* restored = d.engine.GetCurrentLayer()->GetVectors().Get(0);
  ASSERT_NE(restored->GetObjects3D(), nullptr);
  EXPECT_EQ(restored->GetObjects3D()->Count(), 1);
  EXPECT_EQ(restored->GetScene3D().GetCamera().distance, 777);
}

}  // namespace
