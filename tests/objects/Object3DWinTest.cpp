// The 3D object editor driven through its handlers offscreen: a new scene, object names and
// colours, model import with its refusals, the tabs' numbers and the close question.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "document/MangaVector.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "forms/Dialogs.h"
#include "forms/helpers/FileDialogFolder.h"
#include "i18n/messages/MessageTables.h"
#include "objects/Object3DPropertyWin.h"
#include "objects/Object3DWin.h"
#include "objects/scene3d/ModelReaders.h"
#include "objects/text/TextRender.h"
#include "platform/AppDataFolder.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "tests/foundation/ResourceUse.h"
#include "tests/forms/DesktopMessages.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/PointerMoves.h"
#include "tests/forms/TypedKeys.h"

namespace {

using reru::CObject3D;

class Object3DWin : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    plat::ReleaseAllKeys();
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      shown.push_back(r);
      return answer;
    });
    form = NewForm<TFormObject3D>(FormsApp());
    property = NewForm<TFormObject3DProperty>(FormsApp());
    form->targetRect = {0, 0, 364, 273};
    form->NewScene();
    dir = std::filesystem::temp_directory_path() / ("i97-models-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    TObject::Free(property);
    TObject::Free(form);
    plat::InstallMessageBox(previous_);
    plat::ReleaseAllKeys();
    std::filesystem::remove_all(dir);
  }
  std::wstring Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).wstring();
  }
  // Types the text as the last key release of a box would leave it.
  static void Type(TEdit* edit, const std::wstring& text, std::uint16_t key = 'X') {
    edit->SetText(text);
    if (edit->OnKeyUp) edit->OnKeyUp(edit, key, TShiftState());
  }
  CObject3D* Active() { return form->objects.ActiveItem(); }

  // A box 10 x 20 x 5 as an OBJ model.
  static constexpr const char* kModel =
      "v 0 0 0\nv 10 0 0\nv 10 20 0\nv 0 20 5\nf 1 2 3\nf 1 3 4\n";

  TFormObject3D* form = nullptr;
  TFormObject3DProperty* property = nullptr;
  std::vector<plat::MessageBoxRequest> shown;
  int answer = plat::kMsgYes;
  plat::MessageBoxImpl previous_;
  std::filesystem::path dir;
};

// The pointer passing over the editor with no button held: the list marks the row under it and
// the view takes the shape of the tool for the active object.
TEST_F(Object3DWin, ThePointerOverTheListMarksItsRowAndOverTheViewShowsWhatTheToolWillDo) {
  form->ObjectAddBoxItemClick(nullptr);  // the box is the active object, listed first
  property->Hide();
  form->SetClientSize(600, 460);
  ShowApart(form);
  form->Relayout();
  const int vw = form->ViewWidth();
  const int listTop = form->listView.Top();
  const int row = reru::CMangaViewList3D::kRowHeight;
  const reru::CImage32& list = form->listView.Surface();
  // The stage's row, the second, right of the visibility marks.
  const auto stageRow = [&] {
    std::vector<std::uint32_t> out;
    for (int y = row; y < 2 * row; ++y)
      for (int x = reru::CMangaViewList3D::kMarkWidth; x < list.Width(); ++x) out.push_back(list.GetPixel(x, y));
    return out;
  };
  const std::vector<std::uint32_t> plain = stageRow();
  HoverAt(form, vw + 100, listTop + row + row / 2);
  EXPECT_EQ(form->listView.ItemAt(), 0);
  EXPECT_NE(stageRow(), plain);
  HoverAt(form, vw + 100, listTop + row / 2);
  EXPECT_EQ(form->listView.ItemAt(), 1);
  EXPECT_EQ(stageRow(), plain);

  // The shape follows the place the pointer was at the move before.
  form->SetTool(reru::CScene3DView::kMove);
  HoverAt(form->PaintBoxView, 50, 50);
  HoverAt(form->PaintBoxView, 55, 50);
  EXPECT_EQ(form->PaintBoxView->Cursor(), crSizeAll);
  // The stage does not move.
  form->objects.SelectSingle(0);
  HoverAt(form->PaintBoxView, 60, 50);
  EXPECT_EQ(form->PaintBoxView->Cursor(), crNo);
  // Over the list the arrow comes back.
  HoverAt(form, vw + 100, listTop + row / 2);
  HoverAt(form, vw + 110, listTop + row / 2);
  EXPECT_EQ(form->PaintBoxView->Cursor(), crDefault);
}

TEST_F(Object3DWin, EachKindsSummaryShowsWholeInTheListAtItsSizeInMetres) {
  // New objects, and each kind resized to some metres, as a scene commonly holds them.
  form->ObjectAddBoxItemClick(nullptr);
  form->ObjectAddPlaneItemClick(nullptr);
  form->ObjectAddRoofItemClick(nullptr);
  form->ObjectAddStairwayItemClick(nullptr);
  form->objects.AddBox(0xFF000000u)->SetBox(250.5, 999.99, 120.25);
  form->objects.AddPlane(0xFF000000u)->SetPlane(999.99, 999.99, 4, 4);
  form->objects.AddRoof(0xFF000000u)->SetRoof(999.99, 999.99, 999.99, 10);
  form->objects.AddStairway(0xFF000000u)->SetStairway(999.99, 999.99, 999.99, 12);
  property->Hide();
  form->Relayout();
  const int rowWidth = form->listView.Surface().Width();
  // The summary line runs from the visibility column to the row's frame, as the list draws it.
  reru::CImageViewWin32 scratch(rowWidth, reru::CMangaViewList3D::kRowHeight);
  for (int i = 0; i < form->objects.Count(); ++i) {
    const std::wstring label = reru::Object3DLabel(*form->objects.Get(i));
    reru::CTextRender text;
    text.SetAntiAlias(true);
    text.SetHeight(12);
    reru::NRECT out;
    text.DrawStringOnView(scratch, label.c_str(), 28, 5, out, false);
    ASSERT_GT(out.width, 0) << "no face measures the summaries";
    EXPECT_LE(out.x + out.width, rowWidth - 1) << QString::fromStdWString(label).toStdString();
  }
}

TEST_F(Object3DWin, NewSceneHoldsOnlyTheStage) {
  ASSERT_EQ(form->objects.Count(), 1);
  const CObject3D* stage = form->objects.Get(0);
  EXPECT_EQ(stage->GetName(), L"Stage");
  EXPECT_TRUE(stage->IsStage());
  EXPECT_EQ(stage->GetPlaneParams().x, 364);
  EXPECT_EQ(stage->GetPlaneParams().z, 273);
  EXPECT_EQ(stage->divlong, 4);
  EXPECT_EQ(stage->divshort, 3);
  EXPECT_EQ(stage->GetColor(), 0xFF40FF40u);
  EXPECT_NEAR(stage->position.y, 0, 1e-9);
  EXPECT_EQ(form->view->GetTargetRect().width, 364);
  EXPECT_EQ(form->view->GetTargetRect().height, 273);
  // The stage's own tab shows its cells.
  EXPECT_EQ(form->LabelPlaneLongValue->Caption(), L"91 cm");
  EXPECT_EQ(form->LabelPlaneShortValue->Caption(), L"91 cm");
}

TEST_F(Object3DWin, NewObjectsAreNumberedAndTakeTheDefaultColour) {
  form->ObjectAddBoxItemClick(nullptr);
  EXPECT_EQ(Active()->GetName(), L"Box1");
  EXPECT_EQ(Active()->GetColor(), CObject3D::DefaultColor());
  form->ObjectAddPlaneItemClick(nullptr);
  form->ObjectAddBoxItemClick(nullptr);
  EXPECT_EQ(Active()->GetName(), L"Box2");
  form->ObjectAddRoofItemClick(nullptr);
  form->ObjectAddStairwayItemClick(nullptr);
  EXPECT_EQ(Active()->GetName(), L"Stairway1");
  form->CameraAddItemClick(nullptr);
  EXPECT_EQ(Active()->GetName(), L"Camera1");
  EXPECT_EQ(form->objects.DefaultCameraIndex(), form->objects.ActiveIndex());
  const int first = form->objects.ActiveIndex();
  form->CameraAddItemClick(nullptr);
  EXPECT_EQ(form->objects.DefaultCameraIndex(), first);  // the second camera is not the default

  // A property OK with another colour becomes the colour of the next box.
  form->objects.SelectSingle(1);
  QTimer::singleShot(0, [this] {
    property->picker.SetColor(0xFF2040C0u);
    property->ApplyColor();
    property->EditName->SetText(L"Hut");
    property->BitBtnOk->Click();
  });
  form->EditObjectProperty(1);
  EXPECT_EQ(form->objects.Get(1)->GetName(), L"Hut");
  form->ObjectAddBoxItemClick(nullptr);
  EXPECT_EQ(Active()->GetColor(), form->objects.Get(1)->GetColor());
  EXPECT_NE(Active()->GetColor(), CObject3D::DefaultColor());
}

TEST_F(Object3DWin, PropertyCancelPutsColourAndPositionBack) {
  form->ObjectAddBoxItemClick(nullptr);
  CObject3D* box = Active();
  const std::uint32_t colour = box->GetColor();
  const reru::TVector3 at = box->position;
  QTimer::singleShot(0, [this] {
    property->picker.SetColor(0xFF102030u);
    property->ApplyColor();
    property->EditBoxX->SetText(L"55");
    property->BitBtnCancel->Click();
  });
  form->EditObjectProperty(form->objects.ActiveIndex());
  EXPECT_EQ(box->GetColor(), colour);
  EXPECT_EQ(box->position, at);
  EXPECT_EQ(form->defaultColor, CObject3D::DefaultColor());
}

TEST_F(Object3DWin, OnlyTheTabOfTheActiveKindShows) {
  auto* tabs = static_cast<QTabWidget*>(form->PageControl->Widget());
  auto visibleTabs = [tabs] {
    std::vector<int> v;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i)) v.push_back(i);
    return v;
  };
  EXPECT_EQ(visibleTabs(), std::vector<int>{1});  // the stage: Plane
  form->ObjectAddRoofItemClick(nullptr);
  EXPECT_EQ(visibleTabs(), std::vector<int>{3});
  EXPECT_EQ(tabs->currentIndex(), 3);
  form->CameraAddItemClick(nullptr);
  EXPECT_EQ(visibleTabs(), std::vector<int>{2});
}

TEST_F(Object3DWin, PropertyDialogGreysOutWhatAnObjectCannotChange) {
  form->CameraAddItemClick(nullptr);
  property->LoadObject(Active());
  EXPECT_FALSE(property->LabelColor->Enabled());
  EXPECT_EQ(property->LabelR->Caption(), L"R : ---");
  EXPECT_EQ(property->LabelB->Caption(), L"B : ---");
  EXPECT_FALSE(property->EditBoxX->Enabled());
  property->LoadObject(form->objects.Get(0));  // the stage: colour yes, position no
  EXPECT_TRUE(property->LabelColor->Enabled());
  EXPECT_EQ(property->LabelR->Caption(), L"R : 64");
  EXPECT_EQ(property->LabelG->Caption(), L"G : 255");
  EXPECT_FALSE(property->EditBoxY->Enabled());
  EXPECT_EQ(property->EditName->Text(), L"Stage");
  property->EditName->SetText(L"");
  property->EditNameKeyUp();
  EXPECT_FALSE(property->BitBtnOk->Enabled());
  property->EditName->SetText(L"S");
  property->EditNameKeyUp();
  EXPECT_TRUE(property->BitBtnOk->Enabled());
}

TEST_F(Object3DWin, DeletingTheDefaultCameraHandsTheDefaultOn) {
  form->CameraAddItemClick(nullptr);
  const int first = form->objects.ActiveIndex();
  form->CameraAddItemClick(nullptr);
  const int second = form->objects.ActiveIndex();
  form->objects.SelectSingle(first);
  form->ObjectDeleteItemClick(nullptr);
  EXPECT_EQ(form->objects.Count(), 2);
  EXPECT_EQ(form->objects.DefaultCameraIndex(), second - 1);
}

TEST_F(Object3DWin, StatusShowsTheCameraAndTheRotation) {
  form->ObjectAddBoxItemClick(nullptr);
  form->UpdateStatus();
  EXPECT_EQ(form->StatusBar->SimpleText(),
            Object3DMessageText(10) + L"600 cm / " + Object3DMessageText(11) + L"0 deg ");
  form->SetTool(2);
  form->statusMode = 1;
  Active()->ry = 0.5;  // 28.6 degrees, cut to 28
  form->UpdateStatus();
  EXPECT_EQ(form->StatusBar->SimpleText(), Object3DMessageText(4) + L"28 deg / " + Object3DMessageText(5) +
                                               L"0 deg / " + Object3DMessageText(6) + L"0 deg " +
                                               Object3DMessageText(7));
  form->objects.SelectSingle(0);
  form->statusMode = 2;
  form->UpdateStatus();
  EXPECT_EQ(form->StatusBar->SimpleText(), Object3DMessageText(9));
}

TEST_F(Object3DWin, StageCommandsAreDisabled) {
  form->ObjectItemClick(nullptr);
  for (TMenuItem* item : {form->ObjectDeleteItem, form->ObjectConvertItem, form->ObjectDupItem,
                          form->ObjectGroundItem, form->ObjectBillboardItem})
    EXPECT_FALSE(item->Enabled()) << item->Caption();
  EXPECT_TRUE(form->ObjectAddBoxItem->Enabled());
  form->ObjectDeleteItemClick(nullptr);
  EXPECT_EQ(form->objects.Count(), 1);
}

TEST_F(Object3DWin, ImportSizesTheModelAndNamesItByItsFile) {
  // Capital letters in the extension read like small ones.
  ASSERT_TRUE(form->ImportModel(Write("crate.OBJ", kModel)));
  ASSERT_EQ(form->objects.Count(), 2);
  CObject3D* model = Active();
  EXPECT_EQ(model->GetKind(), CObject3D::kModel);
  EXPECT_EQ(model->GetName(), L"crate.OBJ");
  EXPECT_DOUBLE_EQ(model->GetModelParams().x, 15);
  EXPECT_DOUBLE_EQ(model->GetModelParams().y, 30);
  EXPECT_DOUBLE_EQ(model->GetModelParams().z, 7.5);
  EXPECT_EQ(model->GetColor(), form->defaultColor);
  EXPECT_TRUE(shown.empty());

  // Constrain Proportions: 60 typed into X gives 60 x 120 x 30.
  ASSERT_TRUE(form->CheckBoxObjAspect->Checked());
  Type(form->EditObjX, L"60");
  EXPECT_DOUBLE_EQ(model->GetModelParams().x, 60);
  EXPECT_DOUBLE_EQ(model->GetModelParams().y, 120);
  EXPECT_DOUBLE_EQ(model->GetModelParams().z, 30);
  EXPECT_EQ(form->EditObjY->Text(), L"120");
}

TEST_F(Object3DWin, ModelsThatCannotBeUsedAreRefusedWithMessage3) {
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"broken.obj", "v 1 2\nf 1 2 9\n"},
      {"model.txt", kModel},
      {"empty.obj", "# nothing\n"},
      {"nofaces.obj", "v 0 0 0\nv 1 1 1\n"},
      {"point.obj", "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n"},
  };
  for (const auto& [name, text] : bad) {
    shown.clear();
    EXPECT_FALSE(form->ImportModel(Write(name, text))) << name;
    EXPECT_EQ(form->objects.Count(), 1) << name;
    ASSERT_EQ(shown.size(), 1u) << name;
    EXPECT_EQ(shown[0].text, Object3DMessageText(3));
    EXPECT_EQ(shown[0].icon, plat::MsgIcon::Warning);
  }
  EXPECT_FALSE(form->ImportModel((dir / "missing.obj").wstring()));
  EXPECT_EQ(form->objects.Count(), 1);
}

// OBJ text of `faces` triangles scattered through a unit box, each with corners of its own: the
// costliest shape of model to draw, every edge long and every shadow large.
std::string ScatteredModel(int faces) {
  std::string text;
  std::uint32_t state = 7;
  const auto next = [&] {
    state = state * 22695477u + 1u;
    return std::to_string(double(state >> 8 & 0xFFFF) / 65535.0);
  };
  for (int i = 0; i < 3 * faces; ++i) text += "v " + next() + " " + next() + " " + next() + "\n";
  for (int i = 0; i < faces; ++i)
    text += "f " + std::to_string(3 * i + 1) + " " + std::to_string(3 * i + 2) + " " + std::to_string(3 * i + 3) + "\n";
  return text;
}

// The largest model the import takes draws in the editor, with the camera close enough for the
// model to fill the view, within a second of processor time; one face more is refused with a
// message that gives the bounds, and nothing is added.
TEST_F(Object3DWin, ModelsAreBoundedByWhatTheEditorDrawsInASecond) {
  ASSERT_TRUE(form->ImportModel(Write("largest.obj", ScatteredModel(reru::kMaxModelFaces))));
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(Active()->GetMesh().Count(), reru::kMaxModelFaces);
  form->scene.GetCamera().target = {0, 15, 0};
  form->scene.GetCamera().distance = 40;
  const tvtest::ResourceMeter meter;
  form->view->Redraw(nullptr);
  EXPECT_LT(meter.Seconds(), 1.0);
  // The model does fill the view: its shadow covers the middle of the picture.
  const reru::CImage32& picture = form->view->GetImage();
  EXPECT_NE(picture.GetPixel(picture.Width() / 2, picture.Height() / 2) & 0xFFFFFFu, 0xFFFFFFu);

  reru::SetLanguage(1);
  for (const char* name : {"faces.obj", "faces.mqo"}) {
    shown.clear();
    const bool obj = std::string(name).ends_with(".obj");
    std::string text;
    if (obj) {
      text = ScatteredModel(reru::kMaxModelFaces + 1);
    } else {
      text = "vertex 3 {\n0 0 0\n1 0 0\n0 1 0\n}\nface " + std::to_string(reru::kMaxModelFaces + 1) + " {\n";
      for (int i = 0; i <= reru::kMaxModelFaces; ++i) text += "3 V(0 1 2)\n";
      text += "}\n";
    }
    EXPECT_FALSE(form->ImportModel(Write(name, text))) << name;
    EXPECT_EQ(form->objects.Count(), 2) << name;
    ASSERT_EQ(shown.size(), 1u) << name;
    EXPECT_EQ(shown[0].text, L"The model is too large: a 3D object takes at most 16384 faces, 65536 vertices and a "
                             L"file of 64 MB.");
    EXPECT_EQ(shown[0].icon, plat::MsgIcon::Warning);
  }
  reru::SetLanguage(0);
}

TEST_F(Object3DWin, ModelFlatInYTakes30AlongItsLargestSide) {
  ASSERT_TRUE(form->ImportModel(Write("floor.obj", "v 0 0 0\nv 40 0 0\nv 40 0 20\nv 0 0 20\nf 1 2 3 4\n")));
  const reru::TModelParams& m = Active()->GetModelParams();
  EXPECT_DOUBLE_EQ(m.x, 30);
  EXPECT_DOUBLE_EQ(m.z, 15);
  EXPECT_EQ(m.y, 0);
  EXPECT_TRUE(std::isfinite(Active()->position.y));
}

TEST_F(Object3DWin, BoxTabEqualSidesAndDecimalTyping) {
  form->ObjectAddBoxItemClick(nullptr);
  CObject3D* box = Active();
  EXPECT_EQ(box->divlong, 1);
  EXPECT_FALSE(form->EditBoxDivLong->Enabled());
  Type(form->EditBoxX, L"150");
  EXPECT_TRUE(form->EditBoxDivLong->Enabled());
  // 12, then a decimal point, then 5.
  Type(form->EditBoxX, L"12", '2');
  EXPECT_EQ(box->GetBoxParams().x, 12);
  Type(form->EditBoxX, L"12.", 190);
  EXPECT_EQ(form->EditBoxX->Text(), L"12.");
  EXPECT_EQ(box->GetBoxParams().x, 12);
  Type(form->EditBoxX, L"12.5", '5');
  EXPECT_EQ(box->GetBoxParams().x, 12.5);
  EXPECT_EQ(form->EditBoxX->Text(), L"12.5");
}

TEST_F(Object3DWin, TabAppliesCheckEveryBoxBeforeWriting) {
  form->ObjectAddStairwayItemClick(nullptr);
  CObject3D* stairs = Active();
  const reru::TStairwayParams before = stairs->GetStairwayParams();
  const int divShort = stairs->divshort;
  struct Case {
    TEdit* edit;
    std::wstring text;
  };
  const Case cases[] = {
      {form->EditStairwayX, L"abc"},     {form->EditStairwayY, L"0"},        {form->EditStairwayY, L"-4"},
      {form->EditStairwayZ, L"inf"},     {form->EditStairwayZ, L"nan"},      {form->EditStairwayStep, L"100000000"},
      {form->EditStairwayStep, L"0"},    {form->EditStairwayDivShort, L"1025"}, {form->EditStairwayDivLong, L"2x"},
  };
  for (const Case& c : cases) {
    form->UpdatePanels();
    form->EditStairwayX->SetText(L"250");  // a good value before the bad one must not be written either
    Type(c.edit, c.text);
    EXPECT_EQ(stairs->GetStairwayParams(), before) << c.text;
    EXPECT_EQ(stairs->divshort, divShort) << c.text;
  }
  form->UpdatePanels();
  Type(form->EditStairwayStep, L"1024");
  EXPECT_EQ(stairs->GetStairwayParams().n, 1024);
}

TEST_F(Object3DWin, DivisionButtonsStayWithinRange) {
  form->ObjectAddBoxItemClick(nullptr);
  Type(form->EditBoxX, L"150");
  form->EditBoxDivShort->SetText(L"1024");
  form->UpDownBoxDivShort->StepUp();
  EXPECT_EQ(form->EditBoxDivShort->Text(), L"1024");
  EXPECT_EQ(Active()->divshort, 1024);
  form->EditBoxDivShort->SetText(L"1");
  form->UpDownBoxDivShort->StepDown();
  EXPECT_EQ(form->EditBoxDivShort->Text(), L"1");
  form->UpDownBoxDivShort->StepUp();
  EXPECT_EQ(Active()->divshort, 2);
}

TEST_F(Object3DWin, PlaneTemplateAndCellLabels) {
  form->ObjectAddPlaneItemClick(nullptr);
  CObject3D* plane = Active();
  EXPECT_EQ(form->LabelPlaneLongValue->Caption(), L"");  // square
  form->ComboBoxPlaneTemplate->SetItemIndex(1);
  form->ComboBoxPlaneTemplateSelect(nullptr);
  EXPECT_EQ(plane->GetPlaneParams().x, 364);
  EXPECT_EQ(plane->GetPlaneParams().z, 273);
  EXPECT_EQ(plane->divlong, 4);
  EXPECT_EQ(plane->divshort, 3);
  EXPECT_EQ(form->ComboBoxPlaneTemplate->ItemIndex(), -1);
  EXPECT_EQ(form->LabelPlaneLongValue->Caption(), L"91 cm");
  EXPECT_EQ(form->LabelPlaneShortValue->Caption(), L"91 cm");
  // 273 x 364: the long side is the depth.
  form->EditPlaneZ->SetText(L"364");
  Type(form->EditPlaneX, L"273");
  EXPECT_EQ(form->LabelPlaneLongValue->Caption(), L"91 cm");
  // A zero division typed in is refused, so the labels never divide by it.
  Type(form->EditPlaneDivShort, L"0");
  EXPECT_EQ(plane->divshort, 3);
  EXPECT_EQ(form->LabelPlaneShortValue->Caption(), L"91 cm");
}

TEST_F(Object3DWin, CameraRollEnablesUpdateUntilStored) {
  form->CameraAddItemClick(nullptr);
  form->UpdatePanels();
  EXPECT_FALSE(form->ButtonCameraUpdate->Enabled());
  form->TrackBarCameraRot->SetPosition(45);
  EXPECT_EQ(form->LabelCameraRotValue->Caption(), L"45 deg");
  EXPECT_TRUE(form->ButtonCameraUpdate->Enabled());
  form->ButtonCameraUpdateClick(nullptr);
  EXPECT_FALSE(form->ButtonCameraUpdate->Enabled());
}

TEST_F(Object3DWin, CloseAsksOnlyAfterAViewChange) {
  form->ObjectAddBoxItemClick(nullptr);
  Type(form->EditBoxX, L"150");
  bool can = false;
  form->FormCloseQuery(nullptr, can);
  EXPECT_TRUE(can);
  EXPECT_TRUE(shown.empty());

  // A Space drag in the view marks the scene modified: closing asks message 22.
  plat::SetKeyDown(plat::kVkSpace, true);
  form->FormMouseDown(nullptr, mbLeft, TShiftState(), 100, 100);
  form->FormMouseMove(nullptr, TShiftState(), 140, 100);
  form->FormMouseUp(nullptr, mbLeft, TShiftState(), 140, 100);
  plat::SetKeyDown(plat::kVkSpace, false);
  answer = plat::kMsgNo;
  form->FormCloseQuery(nullptr, can);
  EXPECT_FALSE(can);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, Object3DMessageText(22));
  EXPECT_EQ(shown[0].buttons, plat::MsgButtons::YesNo);
  // OK clears the flag first, so it never asks.
  shown.clear();
  form->BitBtnOkClick(nullptr);
  form->FormCloseQuery(nullptr, can);
  EXPECT_TRUE(can);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Object3DWin, StoreAndLoadCarryTheSceneAndNeverLeaveACameraActive) {
  form->ObjectAddBoxItemClick(nullptr);
  form->CameraAddItemClick(nullptr);
  reru::CMangaVector vector;
  vector.Set3D(L"3D");
  ASSERT_NE(vector.GetObjects3D(), nullptr);
  form->StoreObject(vector);
  EXPECT_EQ(vector.GetObjects3D()->Count(), 3);
  EXPECT_EQ(vector.GetObjects3D()->ActiveIndex(), 0);
  EXPECT_EQ(vector.GetObjects3D()->Get(1)->GetName(), L"Box1");

  form->NewScene();
  form->SetTool(2);
  form->view->SetModified(true);
  form->LoadObject(vector);
  EXPECT_EQ(form->objects.Count(), 3);
  EXPECT_EQ(form->Tool(), 0);
  EXPECT_FALSE(form->view->IsModified());
  // The counters came along: the next box is the second.
  form->ObjectAddBoxItemClick(nullptr);
  EXPECT_EQ(Active()->GetName(), L"Box2");
}

TEST_F(Object3DWin, SpaceIsSwallowedOnlyWhileVisibleAndKeysPickTools) {
  EXPECT_FALSE(form->SwallowsKey(plat::kVkSpace));
  form->Show();
  EXPECT_TRUE(form->SwallowsKey(plat::kVkSpace));
  EXPECT_FALSE(form->SwallowsKey('A'));
  form->Hide();
  for (int tool : {1, 2, 0}) {
    std::uint16_t key = static_cast<std::uint16_t>('1' + tool);
    plat::SetKeyDown(key, true);
    form->FormKeyDown(nullptr, key, TShiftState());
    plat::SetKeyDown(key, false);
    EXPECT_EQ(form->Tool(), tool);
    EXPECT_EQ(form->StatusBar->SimpleText(), Object3DMessageText(tool));
  }
}

// Keys typed into a size box are the box's: "120" is a number, not the select and move tools, and
// "-" is a sign, not a zoom. With the keyboard on the view the same keys pick tools and zoom.
TEST_F(Object3DWin, KeysTypedIntoANumberBoxAreTheBoxsOwn) {
  form->Show();
  form->ObjectAddBoxItemClick(nullptr);
  QWidget* box = form->EditBoxX->ClientWidget();
  QWidget* view = form->ClientWidget();
  const struct {
    const char* what;
    QWidget* focus;
    const char* typed;
    int tool;
    bool zoomed;
    std::wstring text;
  } cases[] = {
      {"a size typed", box, "120", 0, false, L"120"},
      {"a negative size typed", box, "-5", 0, false, L"-5"},
      {"keys on the view", view, "120", 1, false, L""},
      {"zoom on the view", view, "-", 0, true, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form->SetTool(0);
    form->EditBoxX->SetText(L"");
    c.focus->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(form->Window()->focusWidget(), c.focus);
    const double distance = form->scene.GetCamera().distance;
    QTest::keyClicks(c.focus, c.typed);
    EXPECT_EQ(form->Tool(), c.tool);
    EXPECT_EQ(form->scene.GetCamera().distance != distance, c.zoomed);
    EXPECT_EQ(form->EditBoxX->Text(), c.text);
  }
  form->Hide();
}

// The boxes apply as they are typed into. One the keyboard leaves (for another box, or for another
// window) holding what was never applied, a text that is no size or a size of 0 or less, shows
// what the object has, the number before it.
TEST_F(Object3DWin, ABoxLeftHoldingNoSizeShowsTheSizeInUse) {
  form->Show();
  ASSERT_TRUE(forms_test::ActivateWindow(form->Window()));
  form->ObjectAddBoxItemClick(nullptr);
  CObject3D* box = Active();
  const struct {
    const char* what;
    TEdit* TFormObject3D::*edit;
    const char* typed;  // over the box's text, selected
    bool toAnotherWindow;
    double x;
    int divShort;
    const wchar_t* shown;
  } cases[] = {
      {"a letter after a digit", &TFormObject3D::EditBoxX, "1x", false, 1, 3, L"1"},
      {"a minus", &TFormObject3D::EditBoxX, "-5", true, 150, 3, L"150"},
      {"a full-width minus", &TFormObject3D::EditBoxX, "－５", false, 150, 3, L"150"},
      {"a size of 0", &TFormObject3D::EditBoxX, "0", true, 150, 3, L"150"},
      {"a size", &TFormObject3D::EditBoxX, "２０", false, 20, 3, L"20"},
      {"no division", &TFormObject3D::EditBoxDivShort, "0", true, 150, 3, L"3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(forms_test::ActivateWindow(form->Window()));
    form->UpdatePanels();
    Type(form->EditBoxX, L"150");
    Type(form->EditBoxDivShort, L"3");
    TEdit* edit = form->*c.edit;
    edit->SetFocus();
    edit->SelectAll();
    forms_test::TypeKeys(form->Window(), QString::fromUtf8(c.typed));
    if (c.toAnotherWindow) {
      QWidget other;
      other.show();
      other.activateWindow();
      forms_test::HandleEventsUntil([&other] { return other.isActiveWindow(); });
    } else {
      (edit == form->EditBoxY ? form->EditBoxZ : form->EditBoxY)->SetFocus();
    }
    EXPECT_EQ(box->GetBoxParams().x, c.x);
    EXPECT_EQ(box->divshort, c.divShort);
    EXPECT_EQ(edit->Text(), c.shown);
  }
  form->Hide();
}

// Add From File opens where the user saved last (the places the application names), never in the
// folder the program was started from; the model chosen comes in.
TEST_F(Object3DWin, AddFromFileStartsInTheUsersFolder) {
  const std::filesystem::path started = std::filesystem::current_path();
  const std::filesystem::path work = dir / "work";
  std::filesystem::create_directories(work);
  std::filesystem::current_path(work);
  std::vector<TFileDialogRequest> asked;
  std::vector<UnicodeString> chosen = {Write("crate.obj", kModel)};
  SetFileDialogScript([&](TFileDialogRequest& r) {
    asked.push_back(r);
    r.Files = chosen;
    return true;
  });
  reru::SetDialogPlaces([this] { return std::vector<std::filesystem::path>{dir}; });
  form->ObjectAddFileItemClick(nullptr);
  reru::SetDialogPlaces({});
  form->ObjectAddFileItemClick(nullptr);
  SetFileDialogScript({});
  std::filesystem::current_path(started);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].InitialDir, dir.wstring());
  EXPECT_EQ(asked[1].InitialDir, reru::Utf8ToWide(plat::DialogStartFolder({}).string()));
  EXPECT_NE(asked[1].InitialDir, work.wstring());
  EXPECT_EQ(Active()->GetName(), L"crate.obj");
}

}  // namespace
