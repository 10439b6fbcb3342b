// The document window's context menus: snap and shape snap choices, and the division of comic
// frames at the point the menu was opened for.

#include <cmath>

#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaAlign.h"
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "input/state/MangaControl.h"

namespace {

reru::CMangaAlign& SnapState() { return *ShellHooks().align; }

// Without a main window there is no bar to refresh, and the snap change stands on its own.
void RefreshSnapBar() {
  if (MainForm != nullptr) MainForm->UpdateForms(reru::RefreshSnap);
}

}  // namespace

// Gives the point where the mouse button went down, cut toward zero to whole units: 12.7 becomes
// 12 and -3.6 becomes -3. The snap items take their points from here, while frame division goes by
// CurrentPoint().
void TMDIChild::PressPoint(int& x, int& y) {
  const reru::CMangaEventMouse& mouse = *Event().GetMouse();
  x = static_cast<int>(std::trunc(mouse.press.x));
  y = static_cast<int>(std::trunc(mouse.press.y));
}

// The latest pointer position held by the event, cut the same way. The test in PopupCanvasMenu()
// and the division itself both read it; if one of them used another point, the items could be
// enabled for one place and divide another.
void TMDIChild::CurrentPoint(int& x, int& y) {
  const reru::CMangaEventMouse& mouse = *Event().GetMouse();
  x = static_cast<int>(std::trunc(mouse.current.x));
  y = static_cast<int>(std::trunc(mouse.current.y));
}

// x and y are client coordinates of the paint box and serve only to place the menu; the frame test
// uses the event's own position. The tool picks one of three menus: brush, select or shape, and
// the rest. A view tool gets none.
void TMDIChild::PopupCanvasMenu(TMouseButton, int x, int y) {
  reru::CMangaEvent& event = Event();
  int cx = 0;
  int cy = 0;
  CurrentPoint(cx, cy);
  int frame = -1;
  // Only the yes or no is used here. The frame index is not kept, since the division calls are
  // given a point and not an index.
  const bool divide = ShellHooks().childEdits->CanDivideFrameAt(event, cx, cy, frame);
  // Each of the three menus has its own row, column and dialog item, so all nine are switched
  // together before the tool decides which menu opens.
  for (TMenuItem* item : {RowDivItem, ColumnDivItem, KomaDivItem, RowDivItem2, ColumnDivItem2,
                          KomaDivItem2, RowDivItem3, ColumnDivItem3, KomaDivItem3}) {
    item->SetEnabled(divide);
  }
  const TPoint at = PaintBox->ClientToScreen(TPoint{x, y});
  const reru::CMangaTool& tool = reru::GetMangaTool();
  if (tool.IsBrushKind()) {
    // Captions 10 .. 19: the eight snaps in mode order, then the centre and the direction.
    TMenuItem* const snaps[] = {ItemSnapNone, ItemSnapPara,   ItemSnapXY,    ItemSnapFour, ItemSnapRad,
                                ItemSnapCircle, ItemSnapCurve, ItemSnap3D, ItemSnapCenter, ItemSnapWay};
    for (int i = 0; i < 10; ++i) snaps[i]->SetCaption(MessageTextU(10 + i));
    ItemCurveSnapCenter->SetCaption(MessageTextU(24));
    ItemCurveSnapCenterEnd->SetCaption(MessageTextU(25));
    ItemCurveSnapFixed->SetCaption(MessageTextU(26));
    RowDivItem2->SetCaption(MessageTextU(27));
    ColumnDivItem2->SetCaption(MessageTextU(28));
    KomaDivItem2->SetCaption(MessageTextU(29));
    const reru::CMangaAlign& align = SnapState();
    const int mode = align.GetSnapMode();
    // The index is compared with the mode, so the first eight entries must stay in the order of
    // the mode values: mode 2 checks the third entry, ItemSnapXY. The last two entries are actions
    // and are left out of the loop.
    for (int i = 0; i < 8; ++i) snaps[i]->SetChecked(i == mode);
    ItemSnapCenter->SetEnabled(mode == reru::SnapRadial || mode == reru::SnapConcentric);
    ItemSnapWay->SetEnabled(mode == reru::SnapParallel);
    ItemCurveSnapCenter->SetEnabled(mode == reru::SnapCurve);
    ItemCurveSnapFixed->SetEnabled(mode == reru::SnapCurve);
    // There is a rotation centre to end only after ItemCurveSnapCenterClick() has set one, so the
    // flag is tested as well as the mode.
    ItemCurveSnapCenterEnd->SetEnabled(mode == reru::SnapCurve && align.useRotationCentre != 0);
    ItemCurveSnapFixed->SetChecked(align.keepScale != 0);
    // The curve guide being edited, or a stroke type that places points by clicking, keeps the
    // right button for itself.
    const int shape = ShellHooks().control->brushShapeMode;
    const bool editingCurve = mode == reru::SnapCurve && align.IsEditMode();
    const bool clickShape = shape == reru::BrushShapePolyline || shape == reru::BrushShapePolygon ||
                            shape == reru::BrushShapeCurve;
    // Captions, check marks and enabled states are up to date by now, even when the menu is held
    // back.
    if (!editingCurve && !clickShape) PopupMenuBrush->Popup(at.X, at.Y);
  } else if (tool.IsSelectKind() || tool.IsShapeKind()) {
    ItemShapeNone->SetCaption(MessageTextU(20));
    ItemShapeGrid->SetCaption(MessageTextU(21));
    ItemShapeRuler->SetCaption(MessageTextU(22));
    ItemShapeRuler2->SetCaption(MessageTextU(23));
    RowDivItem->SetCaption(MessageTextU(27));
    ColumnDivItem->SetCaption(MessageTextU(28));
    KomaDivItem->SetCaption(MessageTextU(29));
    const int grid = SnapState().GetGridMode();
    TMenuItem* const shapes[] = {ItemShapeNone, ItemShapeGrid, ItemShapeRuler, ItemShapeRuler2};
    // The same rule as for the snaps: the array follows the grid mode values, so mode 1 checks
    // ItemShapeGrid.
    for (int i = 0; i < 4; ++i) shapes[i]->SetChecked(i == grid);
    // No menu opens for these tools, as with the click shapes of the brush.
    const bool clickTool = tool.IsSelectPolygon() || tool.IsFillPolygon() || tool.IsLine() || tool.IsFrame();
    if (!clickTool) PopupMenuShape->Popup(at.X, at.Y);
  } else if (!tool.IsViewKind()) {
    RowDivItem3->SetCaption(MessageTextU(27));
    ColumnDivItem3->SetCaption(MessageTextU(28));
    KomaDivItem3->SetCaption(MessageTextU(29));
    PopupMenuDiv->Popup(at.X, at.Y);
  }
}

// --- Snap items --------------------------------------------------------------------------------

void TMDIChild::SetSnapMode(int mode) {
  // The mode is set before the redraw and the bar refresh, so that both work from the new value.
  SnapState().SetSnapMode(mode);
  Redraw();
  RefreshSnapBar();
}

void TMDIChild::ItemSnapNoneClick(TObject*) { SetSnapMode(reru::SnapNone); }
void TMDIChild::ItemSnapParaClick(TObject*) { SetSnapMode(reru::SnapParallel); }
void TMDIChild::ItemSnapXYClick(TObject*) { SetSnapMode(reru::SnapAxis); }
void TMDIChild::ItemSnapFourClick(TObject*) { SetSnapMode(reru::SnapVanishing); }
void TMDIChild::ItemSnapRadClick(TObject*) { SetSnapMode(reru::SnapRadial); }
void TMDIChild::ItemSnapRadSetClick(TObject*) { SetSnapMode(reru::SnapRadial); }
void TMDIChild::ItemSnapCircleClick(TObject*) { SetSnapMode(reru::SnapConcentric); }
void TMDIChild::ItemSnapCurveClick(TObject*) { SetSnapMode(reru::SnapCurve); }
void TMDIChild::ItemSnap3DClick(TObject*) { SetSnapMode(reru::SnapPerspective3D); }

// Moves the snap centre to the press point in whole units. The mode stays as it is, so the canvas
// is redrawn but the snap bar is not refreshed.
void TMDIChild::ItemSnapCenterClick(TObject*) {
  int x = 0;
  int y = 0;
  PressPoint(x, y);
  SnapState().centre = reru::IPOINT(x, y);
  Redraw();
}

void TMDIChild::ItemSnapWayClick(TObject*) {
  int x = 0;
  int y = 0;
  PressPoint(x, y);
  SetSnapDirection(x, y);
}

// Switches to parallel snap and opens its edit mode with the given point as the origin; the
// direction itself is not set here. The redraw comes last so that it sees the mode, the edit flag
// and the origin together.
void TMDIChild::SetSnapDirection(int x, int y) {
  reru::CMangaAlign& align = SnapState();
  align.SetSnapMode(reru::SnapParallel);
  RefreshSnapBar();
  align.SetEditMode(true);
  align.editOrigin = reru::IPOINT(x, y);
  Redraw();
}

// Turns snapping off altogether instead of going back to the mode that was active before
// SetSnapDirection(), and closes the edit mode opened there.
void TMDIChild::ClearSnapDirection() {
  reru::CMangaAlign& align = SnapState();
  align.SetSnapMode(reru::SnapNone);
  RefreshSnapBar();
  align.SetEditMode(false);
  Redraw();
}

// Keeps the fraction of the press point, unlike ItemSnapCenterClick(), because the rotation centre
// is held in doubles: 12.7 stays 12.7. The flag also enables the menu item that ends the centre.
void TMDIChild::ItemCurveSnapCenterClick(TObject*) {
  reru::CMangaAlign& align = SnapState();
  const reru::CMangaEventMouse& mouse = *Event().GetMouse();
  align.useRotationCentre = 1;
  align.rotationCentre = reru::CVector2<double>(mouse.press.x, mouse.press.y);
  Redraw();
}

// Clears just the flag and leaves the stored point alone, so rotationCentre has a meaning only
// while useRotationCentre is not 0.
void TMDIChild::ItemCurveSnapCenterEndClick(TObject*) {
  SnapState().useRotationCentre = 0;
  Redraw();
}

// Any value other than 0 counts as set and goes back to 0. Nothing is redrawn; the check mark
// follows when PopupCanvasMenu() next runs for a brush tool.
void TMDIChild::ItemCurveSnapFixedClick(TObject*) {
  reru::CMangaAlign& align = SnapState();
  align.keepScale = align.keepScale != 0 ? 0 : 1;
}

void TMDIChild::SetShapeSnap(int mode) {
  SnapState().SetGridMode(mode);
  RefreshSnapBar();
}

void TMDIChild::ItemShapeNoneClick(TObject*) { SetShapeSnap(reru::GridModeNone); }
void TMDIChild::ItemShapeGridClick(TObject*) { SetShapeSnap(reru::GridModeGrid); }
void TMDIChild::ItemShapeRulerClick(TObject*) { SetShapeSnap(reru::GridModeRulerCm); }
void TMDIChild::ItemShapeRuler2Click(TObject*) { SetShapeSnap(reru::GridModeRulerMm); }

// --- Panel division ----------------------------------------------------------------------------

void TMDIChild::DivideFrameHere(int direction) {
  {
    // The inner block ends the wait cursor once the division is done, before the window and the
    // panels are refreshed.
    reru::CWaitCursorScope wait;
    int x = 0;
    int y = 0;
    CurrentPoint(x, y);
    ShellHooks().childEdits->DivideFrame(Event(), x, y, direction);
  }
  // The window, the object and layer panels and the navigator show the new frames.
  FormResize(this);
  if (MainForm != nullptr) {
    MainForm->UpdateForms(reru::RefreshObjectLayout | reru::RefreshLayerLayout | reru::RefreshNavigatorImage);
  }
}

namespace {

// The leading digits of an edit as a whole number; anything else gives 0 and stops the
// reading, so that later values stay 0.
bool ReadWhole(const std::wstring& text, int& value) {
  // Set first so that each early return leaves 0 and not a part of the number: "12px" gives 0 and
  // false, not 12.
  value = 0;
  if (text.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == L'-' || text[0] == L'+') {
    negative = text[0] == L'-';
    i = 1;
  }
  // A sign with no digit after it is not a number.
  if (i >= text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    v = v * 10 + (text[i] - L'0');
    // Tested after each digit, so v stays far inside the range of long long however long the text
    // is. The limit applies to the number without its sign, which makes -2147483647 the lowest
    // value accepted.
    if (v > 0x7FFFFFFF) return false;
  }
  value = static_cast<int>(negative ? -v : v);
  return true;
}

}  // namespace

void TMDIChild::DivideFrameDialog() {
  IChildPanels::TDivision division;
  // A cancelled dialog leaves before the division and the refreshes, so nothing changes.
  if (!ShellHooks().childPanels->AskDivision(division)) return;
  {
    reru::CWaitCursorScope wait;
    int gapX = 0;
    int gapY = 0;
    // The second gap is read only when the first one was a number: "x" and "5" give 0 and 0, while
    // "5" and "x" give 5 and 0. A gap that cannot be read does not stop the division.
    if (ReadWhole(division.gapX, gapX)) ReadWhole(division.gapY, gapY);
    int x = 0;
    int y = 0;
    CurrentPoint(x, y);
    ShellHooks().childEdits->DivideFrameBy(Event(), x, y, division.rows, division.columns, gapX, gapY,
                                           division.gapUnit);
  }
  FormResize(this);
  if (MainForm != nullptr) {
    MainForm->UpdateForms(reru::RefreshObjectLayout | reru::RefreshLayerLayout | reru::RefreshNavigatorImage);
  }
}

// The row items pass 1 and the column items 0. The three variants of each belong to the three
// menus and act alike.
void TMDIChild::RowDivItemClick(TObject*) { DivideFrameHere(1); }
void TMDIChild::RowDivItem2Click(TObject*) { DivideFrameHere(1); }
void TMDIChild::RowDivItem3Click(TObject*) { DivideFrameHere(1); }
void TMDIChild::ColumnDivItemClick(TObject*) { DivideFrameHere(0); }
void TMDIChild::ColumnDivItem2Click(TObject*) { DivideFrameHere(0); }
void TMDIChild::ColumnDivItem3Click(TObject*) { DivideFrameHere(0); }
void TMDIChild::KomaDivItemClick(TObject*) { DivideFrameDialog(); }
void TMDIChild::KomaDivItem2Click(TObject*) { DivideFrameDialog(); }
void TMDIChild::KomaDivItem3Click(TObject*) { DivideFrameDialog(); }
