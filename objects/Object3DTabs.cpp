// The per-kind tabs of the 3D object editor: building them, filling them from the active object
// and applying what the user types. An apply reads and checks every box before it writes any
// value, so a half-typed or absurd entry changes nothing.

#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "objects/Object3DNumbers.h"
#include "objects/Object3DWin.h"
#include "panels/brush/FormParts.h"

namespace {

using reru::CObject3D;

// Key codes of the two decimal point keys, on the main keyboard and the number pad. Their release
// must not apply a size: an apply ends in UpdatePanels, which rewrites the box from the stored
// size while the decimals are still to be typed.
constexpr std::uint16_t kVkPeriod = 190;
constexpr std::uint16_t kVkDecimal = 110;

TTabSheet* AddSheet(TFormObject3D* form, TPageControl* pages, const wchar_t* name, const wchar_t* caption) {
  auto* sheet = new TTabSheet(form);
  sheet->Name = name;
  sheet->SetPageControl(pages);
  sheet->SetCaption(caption);
  return sheet;
}

TUpDown* AddStepper(TControl* parent, const wchar_t* name, int x, int y) {
  auto* upDown = new TUpDown(parent);
  upDown->Name = name;
  upDown->SetParent(parent);
  upDown->SetBounds(x, y, 16, 21);
  // The buttons move the number in the box, not a position of their own: the up-down rests at
  // 1 between 0 and 2, and each step tells only the way.
  upDown->Min = 0;
  // OnChangePosition reads the result of a press as 2 for up and 0 for down and then puts the 1
  // back.
  upDown->Max = 2;
  upDown->SetPosition(1);
  return upDown;
}

// Leaves a box alone when it already shows the right text, so a refresh in the middle of typing
// does not disturb it needlessly.
void SetText(TEdit* edit, const std::wstring& text) {
  if (edit->Text() != text) edit->SetText(text);
}

void SetCaptionIfChanged(TLabel* label, const std::wstring& text) {
  if (label->Caption() != text) label->SetCaption(text);
}

}  // namespace

// Creates the tabs and connects their events. It has to run before the constructor hooks the mouse
// wheel and calls ShowOnlyTab, since both use the controls made here.
void TFormObject3D::BuildTabs() {
  const bool ja = reru::GetLanguage() == 0;
  auto t = [ja](const wchar_t* j, const wchar_t* e) { return ja ? j : e; };
  PageControl = new TPageControl(this);
  PageControl->Name = L"PageControl";
  PageControl->SetParent(this);
  PageControl->SetBounds(kDesignViewWidth, 20, kColumnWidth, 133);
  // The order of creation counts: UpdatePanels also selects Box as page 0 and Plane as page 1.
  TabSheetBox = AddSheet(this, PageControl, L"TabSheetBox", L"Box");
  TabSheetPlane = AddSheet(this, PageControl, L"TabSheetPlane", L"Plane");
  TabSheetCamera = AddSheet(this, PageControl, L"TabSheetCamera", L"Camera");
  TabSheetRoof = AddSheet(this, PageControl, L"TabSheetRoof", L"Roof");
  TabSheetStairway = AddSheet(this, PageControl, L"TabSheetStairway", L"Stairway");
  TabSheetObj = AddSheet(this, PageControl, L"TabSheetObj", L"Obj");

  // The X, Y, Z row of a tab: size boxes applying on key release.
  auto sizeRow = [&](TTabSheet* sheet, const wchar_t* prefix, std::initializer_list<TEdit**> boxes,
                     const wchar_t* axes) {
    AddLabel(sheet, (std::wstring(prefix) + L"LabelXYZ").c_str(), 4, 8, axes);
    // Boxes are 42 wide with a gap of 4, so they start at 32, 78 and 124. The "cm" label lands
    // where the next box would be: at 170 after three boxes, at 124 after the plane's two.
    int x = 32;
    int i = 0;
    for (TEdit** box : boxes) {
      // The control name joins the prefix and the axis letter, as in "EditBoxX"; axes must
      // therefore hold at least as many letters as there are boxes.
      const std::wstring name = std::wstring(L"Edit") + prefix + std::wstring(1, axes[i]);
      *box = AddEdit(sheet, name.c_str(), x, 4, 42, L"100");
      x += 46;
      ++i;
    }
    AddLabel(sheet, (std::wstring(prefix) + L"LabelCm").c_str(), x, 8, L"cm");
  };
  // Adds the label, box and stepper of one division count. The label is handed back for the long
  // side, where EqualSides has to disable it; callers pass null for the short side.
  auto divisionRow = [&](TTabSheet* sheet, const wchar_t* prefix, int y, bool longSide, TEdit*& edit,
                         TUpDown*& upDown, TLabel** label) {
    const std::wstring side = longSide ? L"DivLong" : L"DivShort";
    TLabel* l = AddLabel(sheet, (L"Label" + std::wstring(prefix) + (longSide ? L"Long" : L"Short")).c_str(), 4, y + 4,
                         longSide ? t(L"長辺の分割", L"Div (Long)") : t(L"短辺の分割", L"Div (Short)"));
    if (label) *label = l;
    edit = AddEdit(sheet, (L"Edit" + std::wstring(prefix) + side).c_str(), 80, y, 40, L"1");
    upDown = AddStepper(sheet, (L"UpDown" + std::wstring(prefix) + side).c_str(), 120, y);
  };

  sizeRow(TabSheetBox, L"Box", {&EditBoxX, &EditBoxY, &EditBoxZ}, L"XYZ");
  divisionRow(TabSheetBox, L"Box", 32, true, EditBoxDivLong, UpDownBoxDivLong, &LabelBoxLong);
  divisionRow(TabSheetBox, L"Box", 58, false, EditBoxDivShort, UpDownBoxDivShort, nullptr);

  sizeRow(TabSheetPlane, L"Plane", {&EditPlaneX, &EditPlaneZ}, L"XZ");
  divisionRow(TabSheetPlane, L"Plane", 32, true, EditPlaneDivLong, UpDownPlaneDivLong, &LabelPlaneLong);
  divisionRow(TabSheetPlane, L"Plane", 56, false, EditPlaneDivShort, UpDownPlaneDivShort, nullptr);
  LabelPlaneLongValue = AddLabel(TabSheetPlane, L"LabelPlaneLongValue", 140, 36, L"100 cm");
  LabelPlaneShortValue = AddLabel(TabSheetPlane, L"LabelPlaneShortValue", 140, 60, L"100 cm");
  AddLabel(TabSheetPlane, L"LabelPlaneTemplate", 4, 84, t(L"定型", L"Template"));
  ComboBoxPlaneTemplate = AddCombo(TabSheetPlane, L"ComboBoxPlaneTemplate", 80, 80, 100, {});
  // Items are added in the order of kPlanePresets, because ComboBoxPlaneTemplateSelect uses the
  // item index directly as an index into that array.
  for (const reru::TPlanePreset& p : reru::kPlanePresets) ComboBoxPlaneTemplate->AddItem(p.name);
  ComboBoxPlaneTemplate->SetItemIndex(-1);
  ComboBoxPlaneTemplate->OnSelect = [this](TObject* s) { ComboBoxPlaneTemplateSelect(s); };

  AddLabel(TabSheetCamera, L"LabelCameraAngle", 4, 8, t(L"画角", L"AOV"));
  TrackBarCameraAngle = new TTrackBar(TabSheetCamera);
  TrackBarCameraAngle->Name = L"TrackBarCameraAngle";
  TrackBarCameraAngle->SetParent(TabSheetCamera);
  TrackBarCameraAngle->SetBounds(36, 4, 110, 24);
  TrackBarCameraAngle->SetRange(30, 130);
  TrackBarCameraAngle->SetPosition(90);
  LabelCameraAngleValue = AddLabel(TabSheetCamera, L"LabelCameraAngleValue", 150, 8, L"90deg");
  AddLabel(TabSheetCamera, L"LabelCameraRot", 4, 36, t(L"回転", L"Rot"));
  TrackBarCameraRot = new TTrackBar(TabSheetCamera);
  TrackBarCameraRot->Name = L"TrackBarCameraRot";
  TrackBarCameraRot->SetParent(TabSheetCamera);
  TrackBarCameraRot->SetBounds(36, 32, 110, 24);
  // The bars work in whole degrees, while the camera keeps this rotation in radians;
  // ApplyCameraPanel and UpdatePanels convert between them.
  TrackBarCameraRot->SetRange(-180, 180);
  TrackBarCameraRot->SetPosition(0);
  LabelCameraRotValue = AddLabel(TabSheetCamera, L"LabelCameraRotValue", 150, 36, L"0deg");
  // Room for "Default Camera" before the button.
  CheckBoxDefaultCamera = AddCheckBox(TabSheetCamera, L"CheckBoxDefaultCamera", 4, 62, 108,
                                      t(L"標準カメラ", L"Default Camera"), false);
  ButtonCameraUpdate = AddButton(TabSheetCamera, L"ButtonCameraUpdate", 116, 60, 64, 22, t(L"更新", L"Update"));
  // Connected after the starting position is set, so building the tab applies nothing. Moving a
  // bar changes the scene's camera, which may now differ from the stored one, and so the Update
  // button is checked again.
  TrackBarCameraAngle->OnChange = [this](TObject*) {
    ApplyCameraPanel();
    UpdateCameraButton();
  };
  TrackBarCameraRot->OnChange = TrackBarCameraAngle->OnChange;
  TrackBarCameraAngle->SetTickStyle(tsAuto);
  TrackBarCameraAngle->SetFrequency(10);
  TrackBarCameraRot->SetTickStyle(tsAuto);
  TrackBarCameraRot->SetFrequency(30);
  CheckBoxDefaultCamera->OnClick = [this](TObject*) {
    // UpdatePanels sets this check box itself; without the test, a refresh could apply the panel
    // and start another refresh from inside the first.
    if (filling_) return;
    ApplyCameraPanel();
    UpdatePanels();
  };
  ButtonCameraUpdate->OnClick = [this](TObject* s) { ButtonCameraUpdateClick(s); };

  sizeRow(TabSheetRoof, L"Roof", {&EditRoofX, &EditRoofY, &EditRoofZ}, L"XYZ");
  divisionRow(TabSheetRoof, L"Roof", 32, true, EditRoofDivLong, UpDownRoofDivLong, &LabelRoofLong);
  divisionRow(TabSheetRoof, L"Roof", 56, false, EditRoofDivShort, UpDownRoofDivShort, nullptr);
  AddLabel(TabSheetRoof, L"LabelRoofCenter", 4, 84, t(L"中央", L"Center"));
  TrackBarRoofCenter = new TTrackBar(TabSheetRoof);
  TrackBarRoofCenter->Name = L"TrackBarRoofCenter";
  TrackBarRoofCenter->SetParent(TabSheetRoof);
  // Clear of its label ("Center"), ending where the other bars do.
  TrackBarRoofCenter->SetBounds(46, 80, 100, 24);
  TrackBarRoofCenter->SetRange(0, 100);
  TrackBarRoofCenter->SetPosition(50);
  LabelRoofCenterValue = AddLabel(TabSheetRoof, L"LabelRoofCenterValue", 150, 84, L"0.5");
  TrackBarRoofCenter->OnChange = [this](TObject*) {
    // The argument true keeps ApplyRoofPanel from refreshing the panels, which would set this
    // bar's position while the user is dragging it.
    if (!filling_) ApplyRoofPanel(true);
  };
  TrackBarRoofCenter->SetTickStyle(tsAuto);
  TrackBarRoofCenter->SetFrequency(50);

  sizeRow(TabSheetStairway, L"Stairway", {&EditStairwayX, &EditStairwayY, &EditStairwayZ}, L"XYZ");
  divisionRow(TabSheetStairway, L"Stairway", 30, true, EditStairwayDivLong, UpDownStairwayDivLong,
              &LabelStairwayLong);
  divisionRow(TabSheetStairway, L"Stairway", 54, false, EditStairwayDivShort, UpDownStairwayDivShort, nullptr);
  AddLabel(TabSheetStairway, L"LabelStairwayStep", 4, 82, t(L"段数", L"Steps"));
  EditStairwayStep = AddEdit(TabSheetStairway, L"EditStairwayStep", 80, 78, 40, L"1");
  UpDownStairwayStep = AddStepper(TabSheetStairway, L"UpDownStairwayStep", 120, 78);

  sizeRow(TabSheetObj, L"Obj", {&EditObjX, &EditObjY, &EditObjZ}, L"XYZ");
  for (TEdit* e : {EditObjX, EditObjY, EditObjZ}) e->SetText(L"1");
  CheckBoxObjAspect = AddCheckBox(TabSheetObj, L"CheckBoxObjAspect", 4, 32, 170,
                                  t(L"比率を固定する", L"Constrain Proportions"), true);

  // Key releases: sizes wait for the digits after a decimal point; counts apply at once.
  for (TEdit* e : {EditBoxX, EditBoxY, EditBoxZ, EditPlaneX, EditPlaneZ, EditRoofX, EditRoofY, EditRoofZ,
                   EditStairwayX, EditStairwayY, EditStairwayZ})
    e->OnKeyUp = [this, e](TObject*, std::uint16_t& key, TShiftState) { SizeKeyUp(e, key); };
  // Counts are whole numbers, so there is no decimal point to wait for; 0 stands for a key that is
  // neither of the two point keys.
  for (TEdit* e : {EditBoxDivLong, EditBoxDivShort, EditPlaneDivLong, EditPlaneDivShort, EditRoofDivLong,
                   EditRoofDivShort, EditStairwayDivLong, EditStairwayDivShort, EditStairwayStep})
    e->OnKeyUp = [this, e](TObject*, std::uint16_t&, TShiftState) { SizeKeyUp(e, 0); };
  // The numbers 0, 1 and 2 are the axis, used by ObjSizeKeyUp as index into its boxes and extents.
  EditObjX->OnKeyUp = [this](TObject*, std::uint16_t& key, TShiftState) { ObjSizeKeyUp(0, key); };
  EditObjY->OnKeyUp = [this](TObject*, std::uint16_t& key, TShiftState) { ObjSizeKeyUp(1, key); };
  EditObjZ->OnKeyUp = [this](TObject*, std::uint16_t& key, TShiftState) { ObjSizeKeyUp(2, key); };
  // The boxes apply as they are typed into. One the keyboard leaves takes what it shows, as a key
  // release would, and then shows what the object has: a text that is no size (a letter, nothing)
  // was never applied, and would stay shown while the object keeps the size before it.
  for (TEdit* e : SizeBoxes()) {
    e->OnExit = [this, e](TObject*) {
      if (e == EditObjX || e == EditObjY || e == EditObjZ)
        ObjSizeKeyUp(e == EditObjX ? 0 : e == EditObjY ? 1 : 2, 0);
      else
        SizeKeyUp(e, 0);
      UpdatePanels();
    };
  }
  const std::pair<TUpDown*, TEdit*> steppers[] = {
      {UpDownBoxDivLong, EditBoxDivLong},           {UpDownBoxDivShort, EditBoxDivShort},
      {UpDownPlaneDivLong, EditPlaneDivLong},       {UpDownPlaneDivShort, EditPlaneDivShort},
      {UpDownRoofDivLong, EditRoofDivLong},         {UpDownRoofDivShort, EditRoofDivShort},
      {UpDownStairwayDivLong, EditStairwayDivLong}, {UpDownStairwayDivShort, EditStairwayDivShort},
      {UpDownStairwayStep, EditStairwayStep}};
  for (const auto& [upDown, edit] : steppers) {
    // The handler outlives this loop and the local array, so it captures copies of the two
    // pointers by value.
    TUpDown* u = upDown;
    TEdit* e = edit;
    u->OnChangePosition = [this, u, e](TObject*) {
      // A press up leaves the position at 2 and gives +1; a press down leaves it at 0 and gives
      // -1.
      const int delta = u->Position() > 1 ? 1 : -1;
      // Back to the middle before the count is applied; left at 2, the control would have no room
      // for another step up.
      u->SetPosition(1);
      StepDivision(e, delta);
    };
  }
}

// The boxes that apply when the keyboard leaves them. BuildTabs sets OnExit on this list and the
// destructor clears it by the same list, so a new size or count box belongs here as well as in the
// key release loops.
std::vector<TEdit*> TFormObject3D::SizeBoxes() const {
  return {EditBoxX,         EditBoxY,          EditBoxZ,          EditBoxDivLong,    EditBoxDivShort,
          EditPlaneX,       EditPlaneZ,        EditPlaneDivLong,  EditPlaneDivShort, EditRoofX,
          EditRoofY,        EditRoofZ,         EditRoofDivLong,   EditRoofDivShort,  EditStairwayX,
          EditStairwayY,    EditStairwayZ,     EditStairwayDivLong, EditStairwayDivShort, EditStairwayStep,
          EditObjX,         EditObjY,          EditObjZ};
}

void TFormObject3D::ShowOnlyTab(TTabSheet* sheet) {
  // Only the tab of the active object's kind shows, header and page.
  auto* tabs = static_cast<QTabWidget*>(PageControl->Widget());
  // Hiding a tab can make Qt choose another current one; with signals blocked, nothing connected
  // to the tab widget reacts to these intermediate switches.
  const QSignalBlocker block(tabs);
  // The wanted tab is shown and made current before the others are hidden, so the current tab is
  // never one that is about to disappear.
  tabs->setTabVisible(tabs->indexOf(sheet->Widget()), true);
  tabs->setCurrentWidget(sheet->Widget());
  for (TTabSheet* s : {TabSheetBox, TabSheetPlane, TabSheetCamera, TabSheetRoof, TabSheetStairway, TabSheetObj}) {
    if (s != sheet) tabs->setTabVisible(tabs->indexOf(s->Widget()), false);
  }
}

// With equal sides there is no longer side to divide separately, so the controls of the long count
// are disabled. The callers have set the count itself to 1.
void TFormObject3D::EqualSides(bool equal, TLabel* label, TEdit* edit, TUpDown* upDown) {
  label->SetEnabled(!equal);
  edit->SetEnabled(!equal);
  upDown->SetEnabled(!equal);
}

// Fills the tab for the active object's kind from the object, never from the boxes, and so also
// tidies text after an apply. While filling_ is up, the handlers of the default camera box and the
// roof bar do nothing. Without an active object the panels keep what they show.
void TFormObject3D::UpdatePanels() {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr) return;
  reru::CWaitCursorScope wait;
  filling_ = true;
  auto n2 = [](double v) { return reru::NumberWithDecimals(v, 2); };
  auto divisions = [&](TEdit* l, TEdit* s) {
    SetText(l, std::to_wstring(a->divlong));
    SetText(s, std::to_wstring(a->divshort));
  };
  switch (a->GetKind()) {
    case CObject3D::kCamera: {
      ShowOnlyTab(TabSheetCamera);
      const reru::TCameraParams& c = a->GetCameraParams();
      CheckBoxDefaultCamera->SetChecked(c.defaultCamera);
      // The box can be ticked but not cleared: the default changes by ticking it on another
      // camera. With one camera it is disabled; with two, it is enabled on the one that is not the
      // default.
      CheckBoxDefaultCamera->SetEnabled(objects.CountKind(CObject3D::kCamera) > 1 && !c.defaultCamera);
      filling_ = false;
      // The angle is kept in degrees and cut to a whole number; the roll is kept in radians and
      // rounded, so 0.5 becomes 28.65 and shows as 29.
      const int angle = static_cast<int>(std::trunc(c.angle));
      const int roll = static_cast<int>(std::round(c.rz * 180 / std::numbers::pi));
      if (TrackBarCameraAngle->Position() != angle) TrackBarCameraAngle->SetPosition(angle);
      if (TrackBarCameraRot->Position() != roll) TrackBarCameraRot->SetPosition(roll);
      filling_ = true;
      UpdateCameraButton();
      break;
    }
    case CObject3D::kBox: {
      ShowOnlyTab(TabSheetBox);
      PageControl->SetActivePageIndex(0);
      const reru::TBoxParams& b = a->GetBoxParams();
      SetText(EditBoxX, n2(b.x));
      SetText(EditBoxY, n2(b.y));
      SetText(EditBoxZ, n2(b.z));
      const bool equal = b.x == b.y && b.y == b.z;
      // The refresh changes the object here: sides of 100, 100 and 100 turn a long count of 4 into
      // 1. The 4 does not come back when the sides differ again.
      if (equal) a->divlong = 1;
      EqualSides(equal, LabelBoxLong, EditBoxDivLong, UpDownBoxDivLong);
      divisions(EditBoxDivLong, EditBoxDivShort);
      break;
    }
    case CObject3D::kPlane: {
      ShowOnlyTab(TabSheetPlane);
      PageControl->SetActivePageIndex(1);
      // No template stays selected after a refresh. The list is a way to set values, not a record
      // of which preset the plane came from.
      ComboBoxPlaneTemplate->SetItemIndex(-1);
      const reru::TPlaneParams& p = a->GetPlaneParams();
      SetText(EditPlaneX, n2(p.x));
      SetText(EditPlaneZ, n2(p.z));
      const bool equal = p.x == p.z;
      if (equal) a->divlong = 1;
      EqualSides(equal, LabelPlaneLong, EditPlaneDivLong, UpDownPlaneDivLong);
      divisions(EditPlaneDivLong, EditPlaneDivShort);
      // The long count belongs to the longer side whichever axis that is: 364 by 273 and 273 by
      // 364 with counts 4 and 3 both pair 364 with 4 and 273 with 3.
      const double longSide = std::max(p.x, p.z), shortSide = std::min(p.x, p.z);
      // The long value is left blank for a square, where the long count is out of use.
      SetCaptionIfChanged(LabelPlaneLongValue, equal ? L"" : reru::PlaneCellLabel(longSide, a->divlong));
      SetCaptionIfChanged(LabelPlaneShortValue, reru::PlaneCellLabel(shortSide, a->divshort));
      break;
    }
    case CObject3D::kRoof: {
      ShowOnlyTab(TabSheetRoof);
      const reru::TRoofParams& r = a->GetRoofParams();
      SetText(EditRoofX, n2(r.x));
      SetText(EditRoofY, n2(r.y));
      SetText(EditRoofZ, n2(r.z));
      TrackBarRoofCenter->SetPosition(static_cast<int>(std::trunc(r.m * 100)));
      const bool equal = r.x == r.y && r.y == r.z;
      // All three sides have to match here, though a roof with equal x and z but another height
      // still keeps its long count.
      if (equal) a->divlong = 1;
      EqualSides(equal, LabelRoofLong, EditRoofDivLong, UpDownRoofDivLong);
      divisions(EditRoofDivLong, EditRoofDivShort);
      break;
    }
    case CObject3D::kStairway: {
      ShowOnlyTab(TabSheetStairway);
      const reru::TStairwayParams& s = a->GetStairwayParams();
      SetText(EditStairwayX, n2(s.x));
      SetText(EditStairwayY, n2(s.y));
      SetText(EditStairwayZ, n2(s.z));
      const bool equal = s.x == s.y && s.y == s.z;
      if (equal) a->divlong = 1;
      EqualSides(equal, LabelStairwayLong, EditStairwayDivLong, UpDownStairwayDivLong);
      divisions(EditStairwayDivLong, EditStairwayDivShort);
      SetText(EditStairwayStep, std::to_wstring(s.n));
      break;
    }
    case CObject3D::kModel: {
      ShowOnlyTab(TabSheetObj);
      const reru::TModelParams& m = a->GetModelParams();
      // One decimal, as ObjSizeKeyUp writes into the boxes it scales, so that both produce the
      // same text for the same size.
      SetText(EditObjX, reru::NumberWithDecimals(m.x, 1));
      SetText(EditObjY, reru::NumberWithDecimals(m.y, 1));
      SetText(EditObjZ, reru::NumberWithDecimals(m.z, 1));
      break;
    }
    default:
      break;
  }
  filling_ = false;
}

// The Update button is enabled while the scene's camera differs from the one stored in the active
// camera object, that is, while there is something to store.
void TFormObject3D::UpdateCameraButton() {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kCamera) return;
  ButtonCameraUpdate->SetEnabled(!scene.GetCamera().EqualsParams(a->GetCameraParams()));
}

// Reading stops at the first box that fails, so after false divShort may be unset; the callers
// return without using either count.
bool TFormObject3D::ReadDivisions(TEdit* longEdit, TEdit* shortEdit, int& divLong, int& divShort) const {
  return reru::ReadCount(longEdit->Text(), divLong) && reru::ReadCount(shortEdit->Text(), divShort);
}

// Applies the Box tab to the active object. The kind is checked again because the box that
// triggers this may belong to a tab other than the active object's.
void TFormObject3D::ApplyBoxPanel() {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kBox) return;
  double x, y, z;
  int dl, ds;
  if (!reru::ReadSize(EditBoxX->Text(), x) || !reru::ReadSize(EditBoxY->Text(), y) ||
      !reru::ReadSize(EditBoxZ->Text(), z) || !ReadDivisions(EditBoxDivLong, EditBoxDivShort, dl, ds))
    return;
  a->SetBox(x, y, z);
  // The typed counts are written after SetBox, so they stand whatever that call does to them.
  a->divlong = dl;
  a->divshort = ds;
  // UpdatePanels goes before Redraw because it may set the long count to 1 for equal sides, and
  // the picture has to show that count.
  UpdatePanels();
  Redraw();
}

void TFormObject3D::ApplyPlanePanel() {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kPlane) return;
  double x, z;
  int dl, ds;
  if (!reru::ReadSize(EditPlaneX->Text(), x) || !reru::ReadSize(EditPlaneZ->Text(), z) ||
      !ReadDivisions(EditPlaneDivLong, EditPlaneDivShort, dl, ds))
    return;
  a->SetPlane(x, z, 1, 1);
  // These replace the counts of the plane after SetPlane, so the typed values are the ones that
  // remain.
  a->divlong = dl;
  a->divshort = ds;
  UpdatePanels();
  Redraw();
}

// Applies the Roof tab. fromTrackBar is true when the centre bar is the source; the panels are
// then not refreshed, and the label beside the bar is set here directly.
void TFormObject3D::ApplyRoofPanel(bool fromTrackBar) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kRoof) return;
  double x, y, z;
  int dl, ds;
  if (!reru::ReadSize(EditRoofX->Text(), x) || !reru::ReadSize(EditRoofY->Text(), y) ||
      !reru::ReadSize(EditRoofZ->Text(), z) || !ReadDivisions(EditRoofDivLong, EditRoofDivShort, dl, ds))
    return;
  // The bar's 0 to 100 becomes a fraction from 0 to 1: position 50 gives 0.5.
  const double m = TrackBarRoofCenter->Position() * 0.01;
  a->SetRoof(x, y, z, m);
  a->divlong = dl;
  a->divshort = ds;
  SetCaptionIfChanged(LabelRoofCenterValue, reru::NumberWithDecimals(m, 2));
  if (!fromTrackBar) UpdatePanels();
  Redraw();
}

// The step count is read together with sizes and divisions, so an unreadable count also holds back
// a changed size until it is corrected.
void TFormObject3D::ApplyStairwayPanel() {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kStairway) return;
  double x, y, z;
  int steps, dl, ds;
  if (!reru::ReadSize(EditStairwayX->Text(), x) || !reru::ReadSize(EditStairwayY->Text(), y) ||
      !reru::ReadSize(EditStairwayZ->Text(), z) || !reru::ReadCount(EditStairwayStep->Text(), steps) ||
      !ReadDivisions(EditStairwayDivLong, EditStairwayDivShort, dl, ds))
    return;
  a->SetStairway(x, y, z, steps);
  a->divlong = dl;
  a->divshort = ds;
  UpdatePanels();
  Redraw();
}

// Chooses the apply method by the tab the box sits on. Boxes of the Obj tab go through
// ObjSizeKeyUp instead and would do nothing here.
void TFormObject3D::SizeKeyUp(TEdit* edit, std::uint16_t key) {
  if (key == kVkPeriod || key == kVkDecimal) return;
  if (edit->Parent() == TabSheetBox)
    ApplyBoxPanel();
  else if (edit->Parent() == TabSheetPlane)
    ApplyPlanePanel();
  else if (edit->Parent() == TabSheetRoof)
    ApplyRoofPanel();
  else if (edit->Parent() == TabSheetStairway)
    ApplyStairwayPanel();
}

void TFormObject3D::StepDivision(TEdit* edit, int delta) {
  // A text that is not a number stays as it is, and the apply below then refuses it. The clamp
  // stops a step at either limit: at kMaxDivision another step up leaves the value there.
  int value = 0;
  if (ParseDialogInt(edit->Text(), value))
    edit->SetText(std::to_wstring(std::clamp(value + delta, reru::kMinDivision, reru::kMaxDivision)));
  // Setting the text from code is no key release, so the apply has to be started by hand.
  SizeKeyUp(edit, 0);
}

void TFormObject3D::ComboBoxPlaneTemplateSelect(TObject*) {
  CObject3D* a = objects.ActiveItem();
  const int i = ComboBoxPlaneTemplate->ItemIndex();
  // The index is -1 when nothing is selected, and it must lie inside kPlanePresets before it is
  // used below.
  if (a == nullptr || a->GetKind() != CObject3D::kPlane || i < 0 || i >= int(std::size(reru::kPlanePresets))) return;
  const reru::TPlanePreset& p = reru::kPlanePresets[i];
  a->SetPlane(p.x, p.z, 1, 1);
  a->divlong = p.divLong;
  a->divshort = p.divShort;
  UpdatePanels();
  Redraw();
}

// Moves the scene's camera to the bars' values. The angle and rotation stored in the active camera
// object stay as they were until ButtonCameraUpdateClick; the default flag alone goes into the
// object at once.
void TFormObject3D::ApplyCameraPanel() {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kCamera) return;
  reru::CCamera3D& camera = scene.GetCamera();
  camera.angle = TrackBarCameraAngle->Position();
  // Degrees to radians: 90 on the bar becomes about 1.571.
  camera.rz = TrackBarCameraRot->Position() * std::numbers::pi / 180;
  SetCaptionIfChanged(LabelCameraAngleValue, std::to_wstring(TrackBarCameraAngle->Position()) + L" deg");
  SetCaptionIfChanged(LabelCameraRotValue, std::to_wstring(TrackBarCameraRot->Position()) + L" deg");
  a->GetCameraParams().defaultCamera = CheckBoxDefaultCamera->Checked();
  if (CheckBoxDefaultCamera->Checked()) objects.SetDefaultCamera(objects.ActiveIndex());
  Redraw();
}

void TFormObject3D::ButtonCameraUpdateClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kCamera) return;
  // Which camera is the default is no part of the view being stored, so the flag is kept across
  // SetCamera and put back.
  const bool wasDefault = a->GetCameraParams().defaultCamera;
  a->SetCamera(scene.GetCamera());
  a->GetCameraParams().defaultCamera = wasDefault;
  UpdatePanels();
  Redraw();
}

// Handles a typed model size. With proportions fixed, it first works out the other two sides from
// the typed one and writes them into their boxes; ApplyModelPanel then reads the three boxes as if
// they had been typed.
void TFormObject3D::ObjSizeKeyUp(int axis, std::uint16_t key) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kModel || key == kVkPeriod || key == kVkDecimal) return;
  TEdit* boxes[3] = {EditObjX, EditObjY, EditObjZ};
  if (CheckBoxObjAspect->Checked()) {
    const reru::TModelParams& m = a->GetModelParams();
    const double extent[3] = {m.maxX - m.minX, m.maxY - m.minY, m.maxZ - m.minZ};
    double side = 0;
    // A side along which the model has no extent cannot lead the others.
    if (reru::ReadSize(boxes[axis]->Text(), side) && extent[axis] > 0) {
      double size[3];
      // The typed side is scaled by the ratio of extents: with extents 2, 4, 1 and 10 typed for Y,
      // the sizes become 5, 10 and 2.5. The test on extent[axis] keeps this from dividing by zero.
      for (int i = 0; i < 3; ++i) size[i] = side * extent[i] / extent[axis];
      a->SetModelSize(size[0], size[1], size[2]);
      // These boxes must be filled before ApplyModelPanel, which takes sizes from their text and
      // would otherwise set the old sides again. The typed box is left as the user has it.
      for (int i = 0; i < 3; ++i)
        if (i != axis) SetText(boxes[i], reru::NumberWithDecimals(size[i], 1));
    }
  }
  ApplyModelPanel();
}

// Reads the sizes with ReadReal and its own limits, as zero is allowed here along a flat axis. A
// model with extents 2, 0, 2 accepts 10, 0, 10, but a 0 typed for X changes nothing.
void TFormObject3D::ApplyModelPanel() {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kModel) return;
  const reru::TModelParams& m = a->GetModelParams();
  const double extent[3] = {m.maxX - m.minX, m.maxY - m.minY, m.maxZ - m.minZ};
  TEdit* boxes[3] = {EditObjX, EditObjY, EditObjZ};
  double size[3];
  for (int i = 0; i < 3; ++i) {
    // A flat side shows 0 and may stay 0; every other side must be a size.
    if (!reru::ReadReal(boxes[i]->Text(), size[i]) || !std::isfinite(size[i]) || size[i] < 0 ||
        (size[i] == 0 && extent[i] > 0))
      return;
  }
  a->SetModelSize(size[0], size[1], size[2]);
  UpdatePanels();
  Redraw();
}
