// Adding rectangles, ellipses, frame rectangles, frames, star polygons and 3D objects through
// their dialogs, and the duplicate command: where each object goes, its name, its undo step, and
// that a layer that cannot take it is left as it was.

#include <cmath>
#include <cstring>
#include <tuple>

#include "document/MangaEngine.h"
#include "document/MangaSelect.h"
#include "foundation/MessageTable.h"
#include "input/state/MangaControl.h"
#include "tests/objects/ObjectAddDialogs.h"
#include "tests/forms/DesignChecks.h"

namespace {

using op::ObjectDialogs;
using P = reru::TMangaVectorProp;

// The add dialog answered with a preset, a position and a size in pixels.
void AnswerAdd(TFormObjectAdd* add, int preset, int x, int y, int w, int h) {
  // This must run before the command that opens the dialog: the answer is queued as a zero-delay
  // timer and fires once the dialog's modal loop processes events. Passing Cancel as well ends the
  // loop even when OK refuses the values, so a failing case cannot hang the test.
  ObjectDialogs::Answer(
      add,
      [=] {
        // The preset goes first because it decides whether the position boxes are enabled, which
        // the loop below tests before it types.
        ObjectDialogs::Choose(add->ComboBoxPos, preset);
        for (auto [edit, value] : {std::pair{add->EditX, x}, {add->EditY, y}, {add->EditW, w}, {add->EditH, h}}) {
          // With the presets that compute the position, EditX and EditY are disabled and are
          // skipped, as a user could not type there; x and y then have no effect.
          if (edit->Enabled()) ObjectDialogs::Type(edit, std::to_wstring(value));
        }
      },
      add->BitBtnOk, add->BitBtnCancel);
}

TEST_F(ObjectDialogs, TheStarsRoundnessAndTheEditorsTabBarsShowTheirTicks) {
  EXPECT_EQ(ShownTickFrequency(polygon->TrackBar), 10);
  EXPECT_EQ(ShownTickFrequency(editor->TrackBarCameraAngle), 10);
  EXPECT_EQ(ShownTickFrequency(editor->TrackBarCameraRot), 30);
  EXPECT_EQ(ShownTickFrequency(editor->TrackBarRoofCenter), 50);
}

// Preset 0 takes the typed position, 1 centres on the view and 2 on the canvas. For the first case
// the view centre (250.7, 300.2) becomes (250, 300), and half of 100 is taken off each, giving
// (200, 250). For the second, 601x401 halves to (300, 200), and 100x51 halves to (50, 25), giving
// (250, 175).
TEST_F(ObjectDialogs, EachShapeGoesWhereItsPresetSaysWithItsOwnStepAndRefresh) {
  struct Case {
    int kind, preset, canvasW, canvasH;
    double viewX, viewY;
    int x, y, w, h;
    reru::NRECT expected;
    const char* label;
    int tabMessage;
    std::uint32_t mask;
  } cases[] = {
      {P::kRect, 1, 1000, 1000, 250.7, 300.2, 0, 0, 100, 100, {200, 250, 100, 100}, "Add (Rect)", 11, 0x91},
      {P::kEllipse, 2, 601, 401, 0, 0, 0, 0, 100, 51, {250, 175, 100, 51}, "Add (Ellipse)", 13, 0x91},
      // Odd sizes: the halves are whole pixels before they are taken from the centre.
      {P::kRect, 1, 1000, 1000, 500.0, 400.0, 0, 0, 101, 33, {450, 384, 101, 33}, "Add (Rect)", 11, 0x91},
      {P::kFrameRect, 0, 500, 500, 0, 0, 12, 34, 60, 70, {12, 34, 60, 70}, "Add (RectFrame)", 20, 0x8A0},
      {P::kFrame, 0, 500, 500, 0, 0, 5, 6, 40, 30, {5, 6, 40, 30}, "Add (Frame)", 19, 0x8A0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    op::Doc& d = Open(c.canvasW, c.canvasH);
    reru::CMangaLayer* layer = VectorLayer(d);
    d.view.CenterOn(c.viewX, c.viewY);
    host_->control.SetForeColor(0x00336699u);
    host_->control.fillOpacity = 200;
    // Opening the document and moving the view may already have asked for refreshes; clearing here
    // lets the search below see those of the add command alone.
    host_->masks.clear();
    AnswerAdd(add, c.preset, c.x, c.y, c.w, c.h);
    panel_->AddShapeObject(c.kind);
    // The same dialog instance serves every case, so its tab caption has to be set anew for each
    // kind of shape.
    EXPECT_EQ(add->TabSheet->Caption(), reru::GetMessageText(c.tabMessage));
    ASSERT_EQ(layer->GetVectors().Count(), 1);
    const reru::CMangaVector* object = layer->GetVectors().Get(0);
    EXPECT_EQ(object->GetType(), c.kind);
    // A frame is its corner points; the other kinds keep the rectangle.
    if (c.kind != P::kFrame) {
      EXPECT_EQ(object->GetRect(), c.expected);
    }
    // The foreground colour was given with a zero top byte, yet the object stores it as opaque;
    // the opacity of 200 is kept separately as the object's alpha.
    EXPECT_EQ(object->GetColor(), 0xFF336699u);
    EXPECT_EQ(object->GetAlpha(), 200);
    if (c.kind == P::kFrame) {
      const auto& p = object->GetPoints();
      ASSERT_EQ(p.size(), 4u);
      // The corners run clockwise on screen from the top left: for 40x30 at (5, 6) they are (5,
      // 6), (45, 6), (45, 36) and (5, 36).
      EXPECT_EQ(p[0], (reru::CVector2<double>{double(c.x), double(c.y)}));
      EXPECT_EQ(p[1], (reru::CVector2<double>{double(c.x + c.w), double(c.y)}));
      EXPECT_EQ(p[2], (reru::CVector2<double>{double(c.x + c.w), double(c.y + c.h)}));
      EXPECT_EQ(p[3], (reru::CVector2<double>{double(c.x), double(c.y + c.h)}));
    }
    EXPECT_EQ(d.LastLabel(), c.label);
    EXPECT_EQ(d.LastKind(), 81);
    // The mask has to be among those recorded, not the sole one, so further refreshes do not fail
    // the case.
    EXPECT_NE(std::find(host_->masks.begin(), host_->masks.end(), c.mask), host_->masks.end());
    d.UndoOnce();
    // The layer is asked for again instead of using the pointer taken before the undo, so the
    // check does not depend on that object outliving the step.
    EXPECT_EQ(d.engine.GetCurrentLayer()->GetVectors().Count(), 0);
    // Nothing is left to undo after one step, which shows that adding an object records exactly
    // one.
    EXPECT_FALSE(d.Undo().CanUndo());
  }
}

TEST_F(ObjectDialogs, ShapesAreNumberedByTheLayersCounterAndFrameRectanglesUseTheFrameWord) {
  op::Doc& d = Open(400, 400);
  reru::CMangaLayer* layer = VectorLayer(d);
  AnswerAdd(add, 2, 0, 0, 20, 20);
  panel_->AddShapeObject(P::kRect);
  AnswerAdd(add, 2, 0, 0, 20, 20);
  panel_->AddShapeObject(P::kEllipse);
  AnswerAdd(add, 2, 0, 0, 20, 20);
  panel_->AddShapeObject(P::kFrameRect);
  ASSERT_EQ(layer->GetVectors().Count(), 3);
  // Each new object goes above the active one: the last is on top.
  EXPECT_EQ(layer->GetVectors().Get(0)->GetProp().name, L"1 Rect");
  // The number continues across kinds: the first ellipse is 2, not 1, because the rectangle before
  // it used up 1.
  EXPECT_EQ(layer->GetVectors().Get(1)->GetProp().name, L"2 Ellipse");
  EXPECT_EQ(layer->GetVectors().Get(2)->GetProp().name, L"3 Frame");
}

TEST_F(ObjectDialogs, SizesInCentimetresArePixelsAtTheDocumentsResolution) {
  op::Doc& d = Open(1000, 1000);
  // At 300 dpi, 2.54 cm is one inch and so 300 pixels wide, while 0.5 in the unit at index 2,
  // inches, is 150 pixels high.
  d.engine.SetDpi(300);
  reru::CMangaLayer* layer = VectorLayer(d);
  Answer(
      add,
      [this] {
        Choose(add->ComboBoxPos, 0);
        Type(add->EditX, L"0");
        Type(add->EditY, L"0");
        Choose(add->ComboBoxW, 1);
        Type(add->EditW, L"2.54");
        Choose(add->ComboBoxH, 2);
        Type(add->EditH, L"0.5");
      },
      add->BitBtnOk, add->BitBtnCancel);
  panel_->AddShapeObject(P::kRect);
  ASSERT_EQ(layer->GetVectors().Count(), 1);
  EXPECT_EQ(layer->GetVectors().Get(0)->GetBounds(), reru::NRECT(0, 0, 300, 150));
}

// A field that does not hold a number keeps the dialog open on it and nothing is added; a
// position field counts only when the position is given.
TEST_F(ObjectDialogs, OkWithAFieldThatIsNoNumberStaysOpenOnThatField) {
  struct Case {
    int preset;
    const wchar_t *x, *w, *h;
    const char* bad;  // the field OK stops at; null: it closes
    const wchar_t* said;  // how OK names it
  } cases[] = {
      {1, L"0", L"abc", L"10", "EditW", L"Please type a number into \"Width\" (\"abc\" is not a number)"},
      {1, L"0", L"10", L"", "EditH", L"Please type a number into \"Height\" (\"\" is not a number)"},
      {0, L"1x", L"10", L"10", "EditX", L"Please type a number into \"X\" (\"1x\" is not a number)"},
      {1, L"1x", L"10", L"10", nullptr, nullptr},
      {2, L"zz", L"10", L" 12 ", nullptr, nullptr},
      // An input method's full-width digits and point are numbers.
      {0, L"１．５", L"１０", L"\u3000１２", nullptr, nullptr},
      // The size boxes take a comma as the point.
      {1, L"0", L"10,5", L"10", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // The message texts gather in one list for the whole test, so each case starts empty to be
    // compared with exactly its own message or none.
    boxes.clear();
    op::Doc& d = Open(200, 200);
    reru::CMangaLayer* layer = VectorLayer(d);
    std::wstring stoppedAt;
    bool stayed = false;
    // The steps are written out instead of using Answer because the dialog's state has to be read
    // between OK and Cancel. Capturing by reference works since the timer fires inside
    // AddShapeObject, while these locals still exist.
    QTimer::singleShot(0, [&] {
      Choose(add->ComboBoxPos, c.preset);
      // The text is put into the box even when the preset has disabled it, which is how the cases
      // with "1x" and "zz" show that an unused position is not checked.
      add->EditX->SetText(c.x);
      Type(add->EditW, c.w);
      Type(add->EditH, c.h);
      add->BitBtnOk->Click();
      // A result of mrNone after OK means the dialog refused to close. It must be read before
      // Cancel, which sets a result of its own.
      stayed = add->ModalResult() == mrNone;
      if (TEdit* bad = add->InvalidField()) stoppedAt = bad->Name;
      if (stayed) add->BitBtnCancel->Click();
    });
    panel_->AddShapeObject(P::kRect);
    EXPECT_EQ(stayed, c.bad != nullptr) << c.preset << " " << c.w;
    EXPECT_EQ(boxes, c.said != nullptr ? std::vector<std::wstring>{c.said} : std::vector<std::wstring>{});
    if (c.bad != nullptr) {
      // The narrow field name is widened character by character through the range constructor,
      // which is enough for plain ASCII names.
      EXPECT_EQ(stoppedAt, std::wstring(c.bad, c.bad + std::strlen(c.bad)));
      EXPECT_EQ(layer->GetVectors().Count(), 0);
      EXPECT_FALSE(d.Undo().CanUndo());
    } else {
      EXPECT_EQ(layer->GetVectors().Count(), 1);
    }
  }
}

TEST_F(ObjectDialogs, APresetPastTheTranslationStaysAndDecidesWhichFieldsWork) {
  EXPECT_EQ(add->ComboBoxPos->ItemIndex(), TFormObjectAdd::kPosViewCentre);
  EXPECT_FALSE(add->EditX->Enabled());
  Choose(add->ComboBoxPos, TFormObjectAdd::kPosGiven);
  EXPECT_TRUE(add->EditX->Enabled());
  EXPECT_TRUE(add->ComboBoxY->Enabled());
  // A translation refills the list and with it the choice; the next activation brings it back.
  add->ComboBoxPos->SetItemIndex(TFormObjectAdd::kPosCanvasCentre);
  // The index was set without calling OnChange, unlike in Choose, so the form still remembers the
  // position chosen before and restores it here.
  add->FormActivate(add);
  EXPECT_EQ(add->ComboBoxPos->ItemIndex(), TFormObjectAdd::kPosGiven);
  EXPECT_TRUE(add->EditY->Enabled());
}

// Without a vector layer that can take it, no command adds anything or records a step.
TEST_F(ObjectDialogs, AFullLayerOrAnotherKindOfLayerTakesNothing) {
  op::Doc& d = Open(300, 300);
  reru::CMangaLayer* layer = VectorLayer(d);
  // 1024 objects fill the layer. The modulo keeps the left edges between 0 and 199, inside the
  // 300-pixel canvas.
  for (int i = 0; i < 1024; ++i) AddRect(d, layer, i % 200, 0, 5, 5);
  // An active object gives the duplicate command something to copy, so that it is the full layer
  // that stops it and not an empty selection.
  layer->GetVectors().SelectSingle(3);
  const auto tryAll = [&] {
    AnswerAdd(add, 2, 0, 0, 30, 30);
    panel_->AddShapeObject(P::kRect);
    AnswerAdd(add, 2, 0, 0, 30, 30);
    panel_->AddShapeObject(P::kFrame);
    // No steps are passed, so the dialog is answered with whatever values it already holds.
    Answer(polygon, nullptr, polygon->BitBtnOk, polygon->BitBtnCancel);
    panel_->AddPolygonObject();
    Close(editor, mrOk);
    panel_->Add3DObject();
    panel_->DuplicateObject();
    // A command that returns without opening its dialog leaves its answer waiting in the event
    // queue. Running the queue empty here keeps that answer from firing inside a later dialog.
    Pump();
  };
  tryAll();
  EXPECT_EQ(layer->GetVectors().Count(), 1024);
  EXPECT_FALSE(d.Undo().CanUndo());
  // The 32-bit layer: the shape commands would paint it; the panel leaves it alone.
  d.engine.SetCurrentLayer(0);
  tryAll();
  EXPECT_FALSE(d.Undo().CanUndo());
  EXPECT_FALSE(d.engine.GetLayer(0)->HasContent());
}

// The radius is half the diameter in pixels: 2 cm at 600 dpi is 2 / 2.54 * 600 = 472.44, half of
// which is 236.22. The count is accepted at 200 and refused at 2 and 201.
TEST_F(ObjectDialogs, StarParametersReadTheDiameterInItsUnitTheRatioAndTheCount) {
  struct Case {
    int unit;
    const wchar_t* diameter;
    int percent;
    const wchar_t* count;
    bool ok;
    double radius, ratio;
    int points;
  } cases[] = {
      {1, L"2", 50, L"5", true, 236.2205, 0.5, 5},  // 2 cm at 600 dpi
      {0, L"100", 100, L"7", true, 50, 1.0, 7},     {2, L"1", 1, L"200", true, 300, 0.01, 200},
      {0, L"100", 50, L"2", false, 0, 0, 0},        {0, L"100", 50, L"201", false, 0, 0, 0},
      {0, L"100", 50, L"five", false, 0, 0, 0},
  };
  // Centimetres and inches are converted with this resolution, so it has to be set before the
  // parameters are read.
  polygon->SetResolution(600);
  for (const Case& c : cases) {
    Choose(polygon->ComboBox, c.unit);
    Type(polygon->EditR, c.diameter);
    polygon->TrackBar->SetPosition(c.percent);
    Type(polygon->EditNum, c.count);
    double radius = 0, ratio = 0;
    int count = 0;
    ASSERT_EQ(polygon->GetParams(radius, ratio, count), c.ok) << c.count;
    // After a refusal the values are not looked at; the result alone counts.
    if (!c.ok) continue;
    EXPECT_NEAR(radius, c.radius, 1e-3);
    EXPECT_DOUBLE_EQ(ratio, c.ratio);
    EXPECT_EQ(count, c.points);
  }
  // The label follows the bar.
  polygon->TrackBar->SetPosition(37);
  EXPECT_EQ(polygon->LabelPer->Caption(), L"37%");
}

TEST_F(ObjectDialogs, StarPreviewFillsTheFixedStarOverTheCheckerboard) {
  host_->control.SetForeColor(0x00204080u);
  // The count has to be readable for the star to be drawn at all, as the last check of this test
  // shows.
  Type(polygon->EditNum, L"5");
  polygon->DrawPreview();
  EXPECT_EQ(polygon->preview.GetPixel(50, 50), 0xFF204080u);
  // The top tip at radius 45 whatever the diameter; the corners show the checkerboard.
  EXPECT_EQ(polygon->preview.GetPixel(50, 8), 0xFF204080u);
  EXPECT_EQ(polygon->preview.GetPixel(0, 0), 0xFFFFFFFFu);
  // Five pixels along the top row the colour has already changed from white to grey, so the
  // squares are no wider than that.
  EXPECT_EQ(polygon->preview.GetPixel(5, 0), 0xFFE8E8E8u);
  // A count that cannot be read leaves only the checkerboard.
  Type(polygon->EditNum, L"x");
  polygon->DrawPreview();
  EXPECT_NE(polygon->preview.GetPixel(50, 50), 0xFF204080u);
}

// A diameter of 200 gives a radius of 100, with the first tip straight above the centre. Five tips
// and five inner corners alternate every 36 degrees, so at 50 percent the second point lies 50 *
// sin 36 = 29.389 to the right and 50 * cos 36 = 40.451 above the centre. A view centre of (-700,
// 5000) is pulled to (0, 600) on the 800x600 canvas.
TEST_F(ObjectDialogs, APolygonIsAStarAroundTheWindowsCentreOnTheCanvas) {
  struct Case {
    double viewX, viewY;
    int percent;
    double cx, cy;
  } cases[] = {
      {300.6, 200.2, 100, 300, 200},
      {300, 200, 50, 300, 200},
      // The window's centre off the canvas: the star's centre stays on it.
      {-700, 5000, 50, 0, 600},
  };
  for (const Case& c : cases) {
    op::Doc& d = Open(800, 600);
    reru::CMangaLayer* layer = VectorLayer(d);
    d.view.CenterOn(c.viewX, c.viewY);
    Answer(
        polygon,
        [&] {
          Choose(polygon->ComboBox, 0);
          Type(polygon->EditR, L"200");
          polygon->TrackBar->SetPosition(c.percent);
          Type(polygon->EditNum, L"5");
        },
        polygon->BitBtnOk, polygon->BitBtnCancel);
    host_->masks.clear();
    panel_->AddPolygonObject();
    EXPECT_EQ(polygon->Caption(), reru::GetMessageText(14));
    ASSERT_EQ(layer->GetVectors().Count(), 1);
    const reru::CMangaVector* star = layer->GetVectors().Get(0);
    EXPECT_EQ(star->GetType(), P::kPolygon);
    EXPECT_EQ(star->GetProp().name, L"1 Polygon");
    const auto& p = star->GetPoints();
    ASSERT_EQ(p.size(), 10u);
    EXPECT_NEAR(p[0].x, c.cx, 1e-9);
    EXPECT_NEAR(p[0].y, c.cy - 100, 1e-9);
    if (c.percent == 50) {
      EXPECT_NEAR(p[1].x, c.cx + 29.389, 1e-3);
      EXPECT_NEAR(p[1].y, c.cy - 40.451, 1e-3);
    } else {
      // A regular decagon: every corner at the full radius.
      for (const auto& q : p) EXPECT_NEAR(std::hypot(q.x - c.cx, q.y - c.cy), 100, 1e-9);
    }
    EXPECT_EQ(d.LastLabel(), "Add (Polygon)");
    EXPECT_EQ(d.LastKind(), 81);
    EXPECT_NE(std::find(host_->masks.begin(), host_->masks.end(), 0x8A0u), host_->masks.end());
  }
}

// A diameter of 0 is a number but is refused like text, and a count of 1000 is above the limit of
// 200.
TEST_F(ObjectDialogs, PolygonOkWithABadDiameterOrCountStaysOpen) {
  for (auto [diameter, count, bad] : {std::tuple{L"abc", L"5", L"EditR"}, {L"0", L"5", L"EditR"},
                                      {L"100", L"1000", L"EditNum"}}) {
    op::Doc& d = Open(300, 300);
    reru::CMangaLayer* layer = VectorLayer(d);
    std::wstring stoppedAt;
    QTimer::singleShot(0, [&] {
      Type(polygon->EditR, diameter);
      // The count is set without a key release, so OK has to check the box's text itself.
      polygon->EditNum->SetText(count);
      polygon->BitBtnOk->Click();
      if (polygon->ModalResult() == mrNone) {
        // The invalid field is read while the dialog is still open. Had OK closed it, stoppedAt
        // would stay empty and the comparison below would fail.
        stoppedAt = polygon->InvalidField()->Name;
        polygon->BitBtnCancel->Click();
      }
    });
    panel_->AddPolygonObject();
    EXPECT_EQ(stoppedAt, bad);
    EXPECT_EQ(layer->GetVectors().Count(), 0);
    EXPECT_FALSE(d.Undo().CanUndo());
  }
}

// Without a selection the box is 640x480 around the view centre: (500 - 320, 400 - 240) gives
// (180, 160). A centre of (5000, -900) is first limited to (1000, 0), giving (680, -240), so the
// box itself may reach past the canvas.
TEST_F(ObjectDialogs, A3DObjectTakesTheSelectionsBoundsOrABoxAroundTheWindowsCentre) {
  struct Case {
    bool selection;
    double viewX, viewY;
    reru::NRECT expected;
  } cases[] = {
      {false, 500, 400, {180, 160, 640, 480}},
      // Centred on the view, but its centre never leaves the canvas.
      {false, 5000, -900, {680, -240, 640, 480}},
      {true, 500, 400, {30, 40, 11, 7}},
  };
  for (const Case& c : cases) {
    op::Doc& d = Open(1000, 800);
    reru::CMangaLayer* layer = VectorLayer(d);
    d.view.CenterOn(c.viewX, c.viewY);
    // Filling part of the active selection's image is what makes a selection; its bounds then
    // replace the default box and the view centre plays no part.
    if (c.selection) d.engine.GetSelects().ActiveItem()->GetImage().FillRect(30, 40, 11, 7, 255);
    // The editor is driven from inside its modal loop: the menu handler adds a box to the scene,
    // then the result closes the window as OK would.
    QTimer::singleShot(0, [this] {
      editor->ObjectAddBoxItemClick(nullptr);
      editor->SetModalResult(mrOk);
    });
    panel_->Add3DObject();
    ASSERT_EQ(layer->GetVectors().Count(), 1);
    const reru::CMangaVector* object = layer->GetVectors().Get(0);
    EXPECT_EQ(editor->targetRect, c.expected);
    EXPECT_EQ(object->GetType(), P::k3D);
    EXPECT_EQ(object->GetRect(), c.expected);
    // Unlike the numbered shapes, a 3D object takes its name straight from the message table, with
    // no counter in front.
    EXPECT_EQ(object->GetProp().name, reru::GetMessageText(22));
    // The stage and the box the editor added.
    ASSERT_NE(object->GetObjects3D(), nullptr);
    EXPECT_EQ(object->GetObjects3D()->Count(), 2);
    EXPECT_EQ(d.LastLabel(), "Vector (3D)");
    EXPECT_EQ(d.LastKind(), 81);
    d.UndoOnce();
    EXPECT_EQ(d.engine.GetCurrentLayer()->GetVectors().Count(), 0);
  }
}

TEST_F(ObjectDialogs, Closing3DEditorWithoutOkAddsNothing) {
  op::Doc& d = Open(1000, 800);
  reru::CMangaLayer* layer = VectorLayer(d);
  // Closing with Cancel must discard the object as a whole: neither the layer nor the undo history
  // may show a trace of it.
  Close(editor, mrCancel);
  panel_->Add3DObject();
  EXPECT_EQ(layer->GetVectors().Count(), 0);
  EXPECT_FALSE(d.Undo().CanUndo());
}

TEST_F(ObjectDialogs, DuplicateGoesRightAboveTheActiveObjectWhateverElseIsSelected) {
  op::Doc& d = Open(400, 400);
  reru::CMangaLayer* layer = VectorLayer(d);
  for (int i = 0; i < 4; ++i) AddRect(d, layer, 10 * i, 5, 20, 30)->GetProp().name = L"r" + std::to_wstring(i);
  reru::CMangaVectors& list = layer->GetVectors();
  list.Get(1)->GetProp().color = 0xFF112233u;
  list.SelectSingle(1);
  // Object 3 is selected as well while 1 stays active, so a copy placed by the selection instead
  // of the active index would land elsewhere or be doubled.
  list.Flags().Set(3, true);
  panel_->DuplicateObject();
  ASSERT_EQ(list.Count(), 5);
  // The copy takes index 2, directly above its source, which moves r2 to 3 and r3 to 4.
  const reru::CMangaVector* copy = list.Get(2);
  EXPECT_EQ(copy->GetProp().name, L"r1");
  EXPECT_EQ(copy->GetColor(), 0xFF112233u);
  EXPECT_EQ(copy->GetRect(), reru::NRECT(10, 5, 20, 30));
  EXPECT_EQ(list.Get(4)->GetProp().name, L"r3");
  EXPECT_EQ(list.ActiveIndex(), 2);
  // The copy becomes the active object and the sole selected one; the earlier selection of r1 and
  // r3 is dropped.
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_EQ(d.LastLabel(), "Vector (Copy)");
  EXPECT_EQ(d.LastKind(), 81);
  d.UndoOnce();
  // The layer is fetched anew after the undo, and the list reference taken earlier is no longer
  // used.
  layer = d.engine.GetCurrentLayer();
  ASSERT_EQ(layer->GetVectors().Count(), 4);
  EXPECT_EQ(layer->GetVectors().Get(2)->GetProp().name, L"r2");
}

}  // namespace
