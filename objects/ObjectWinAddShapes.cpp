// Rectangles, ellipses, frame rectangles, frames and star polygons added through their dialogs and
// the shape commands, and the property dialog of every plain shape.

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "edit/ShapeFill.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "image/Shape.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "objects/ObjectAddPolygonWin.h"
#include "objects/ObjectAddWin.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectPropertyWin.h"
#include "objects/ObjectWin.h"
#include "objects/ViewCentre.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"

namespace {

using P = reru::TMangaVectorProp;

// UI messages: the tab caption of each rectangle-based kind and the polygon dialog's caption.
constexpr int kMsgRect = 11;
constexpr int kMsgEllipse = 13;
constexpr int kMsgPolygon = 14;
constexpr int kMsgFrame = 19;
constexpr int kMsgFrameRect = 20;
// Refresh masks after an added rectangle or ellipse, and after a frame, frame rectangle or polygon.
constexpr std::uint32_t kAfterAddFill = 0x91;
// Same bits as kAfterChange in the class.
constexpr std::uint32_t kAfterAddLine = 0x8A0;

// A length the dialogs hold in pixels, truncated toward zero; what no canvas could hold is
// left to the shape commands to refuse.
int Truncated(double v) {
  // Converting NaN or an infinity to int is undefined in C++, so both become 0.
  if (!std::isfinite(v)) return 0;
  // The limits are -2^30 and 2^30 - 1, so the sum of two results still fits a 32-bit int. 12.9
  // gives 12, -12.9 gives -12 and 5e9 gives 1073741823.
  return static_cast<int>(std::clamp(std::trunc(v), -1073741824.0, 1073741823.0));
}

// The current vector layer of the active document, unlocked, with its index; null otherwise.
reru::CMangaLayer* TargetLayer(reru::CMangaEngine*& document, int& layerIndex) {
  // The document is handed back even when the result is null, while the layer index is written
  // only on success; callers must test the result before using the index.
  document = ToolWindowHost().Document();
  if (document == nullptr) return nullptr;
  reru::CMangaLayer* layer = document->GetCurrentLayer();
  if (layer == nullptr || !layer->IsVector() || layer->Locked()) return nullptr;
  layerIndex = document->GetLayers().ActiveIndex();
  return layer;
}

std::uint8_t ShapeOpacity(const reru::CMangaControl& control) {
  // Clamping comes before the narrowing cast, which would otherwise wrap: 300 becomes 255, not 44.
  return static_cast<std::uint8_t>(std::clamp(control.fillOpacity, 0, 255));
}

}  // namespace

// The dialog supplies only the geometry; colour and opacity come from the main window's control
// once it has closed. The object itself is made by the shape command that receives the host's
// event, so no undo step is pushed here. A kind other than rectangle, ellipse or frame rectangle
// takes the frame path, both for the caption and in the switch below.
void TFormObject::AddShapeObject(int kind) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = nullptr;
  int layerIndex = -1;
  if (TargetLayer(document, layerIndex) == nullptr || FormObjectAdd == nullptr) return;
  TFormObjectAdd& dialog = *FormObjectAdd;
  const int message = kind == P::kRect        ? kMsgRect
                      : kind == P::kEllipse   ? kMsgEllipse
                      : kind == P::kFrameRect ? kMsgFrameRect
                                              : kMsgFrame;
  dialog.SetTabCaption(reru::GetMessageText(message));
  dialog.SetResolution(document->GetDpi());
  if (dialog.ShowModal() != mrOk) return;
  // These typed positions stand unless a preset below replaces them; the size is taken from the
  // dialog in every case.
  int x = Truncated(dialog.PosX()), y = Truncated(dialog.PosY());
  const int w = Truncated(dialog.SizeW()), h = Truncated(dialog.SizeH());
  switch (dialog.PresetIndex()) {
    case TFormObjectAdd::kPosViewCentre:
      // Half the size is an integer division and the result is truncated afterwards: a width of
      // 101 around a centre x of 500.5 gives 500.5 - 50 = 450.5, so x is 450. Without a view the
      // typed position is kept.
      if (reru::CMangaView* view = host.View()) {
        const reru::NPOINT centre = view->CenterToCanvas();
        x = Truncated(centre.x - w / 2);
        y = Truncated(centre.y - h / 2);
      }
      break;
    case TFormObjectAdd::kPosCanvasCentre:
      // Both halves are integer divisions: a canvas 1000 wide and a shape 301 wide give 500 - 150
      // = 350.
      x = document->GetWidth() / 2 - w / 2;
      y = document->GetHeight() / 2 - h / 2;
      break;
    default:
      break;
  }
  const reru::CMangaControl& control = host.Control();
  const std::uint32_t colour = control.GetForeColor();
  const std::uint8_t opacity = ShapeOpacity(control);
  {
    reru::CWaitCursorScope wait;
    reru::CMangaEvent* event = host.Event();
    switch (kind) {
      case P::kRect:
        reru::FillRect(event, x, y, w, h, w, h, colour, opacity);
        break;
      case P::kEllipse:
        reru::FillEllipse(event, x, y, w, h, w, h, colour, opacity);
        break;
      case P::kFrameRect:
        reru::FillRectFrame(event, x, y, w, h, w, h, colour, opacity);
        break;
      default: {
        // The frame is passed as four corners in order around the box, starting at the top left.
        // With x 10, y 20, w 100 and h 50 they are (10, 20), (110, 20), (110, 70) and (10, 70).
        // The sums are made in double.
        const double left = x, top = y, right = left + w, bottom = top + h;
        std::vector<reru::CVector2<double>> corners = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        reru::FillFrame(event, corners, colour, opacity);
        break;
      }
    }
  }
  // Filled shapes and line shapes refresh different sets of windows, so a new kind has to be put
  // in the right group here.
  host.UpdateForms(kind == P::kRect || kind == P::kEllipse ? kAfterAddFill : kAfterAddLine);
  host.RefreshUndoButtons();
  ObjectPanelHost().LayoutDocument();
}

void TFormObject::AddPolygonObject() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = nullptr;
  int layerIndex = -1;
  if (TargetLayer(document, layerIndex) == nullptr || FormObjectAddPolygon == nullptr) return;
  TFormObjectAddPolygon& dialog = *FormObjectAddPolygon;
  dialog.SetCaption(reru::GetMessageText(kMsgPolygon));
  dialog.SetResolution(document->GetDpi());
  if (dialog.ShowModal() != mrOk) return;
  double radius = 0, ratio = 0;
  int count = 0;
  // Values the dialog cannot turn into parameters end the command before anything is drawn.
  if (!dialog.GetParams(radius, ratio, count)) return;
  const reru::NPOINT centre = ClientCentreOnCanvas();
  reru::CShape star;
  // The star is built only as a source of points; the polygon command receives its outline,
  // centred on the middle of the view.
  star.SetStar(centre.x, centre.y, radius, ratio, count);
  std::vector<reru::CVector2<double>> points = star.GetPoints();
  const reru::CMangaControl& control = host.Control();
  {
    reru::CWaitCursorScope wait;
    reru::FillPolygon(host.Event(), points, control.GetForeColor(), ShapeOpacity(control));
  }
  ObjectPanelHost().LayoutDocument();
  host.UpdateForms(kAfterAddLine);
  host.RefreshUndoButtons();
}

void TFormObject::EditShapeObject(reru::CMangaVector& object, int layerIndex, int index) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr || FormObjectProperty == nullptr) return;
  TFormObjectProperty& dialog = *FormObjectProperty;
  // Loading has to come before the backup is read below, since the copy is taken from the dialog's
  // own backup.
  dialog.LoadFromObject(object);
  // The dialog's previews go into the object; this is what Cancel puts back and the undo step
  // holds.
  const P saved = dialog.backupProp;
  const bool ok = dialog.ShowModal() == mrOk;
  reru::CMangaLayer* layer = document->GetLayer(layerIndex);
  if (!ok) {
    // Putting the properties back is not enough, because previews may already be in the rendered
    // layer and the view's cache; both are renewed before the window is laid out again.
    object.SetProp(saved);
    if (layer != nullptr) layer->RenderVectors();
    if (reru::CMangaView* view = host.View()) view->ClearCache();
    ObjectPanelHost().LayoutDocument();
    return;
  }
  // The saved properties go into the step, not the object's present ones, which the previews may
  // have changed already.
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushVectorProp(saved, layerIndex, index, "Vector Property");
  object.GetProp().name = dialog.EditName->Text();
  dialog.StoreToProp(object.GetProp());
  object.ResetThumbnail();
  object.UpdateThumbnail();
  // The layer is looked up by index and may be null; the object still gets its new properties
  // then, but nothing is rendered.
  if (layer != nullptr) {
    layer->RenderVectors();
    layer->SetModified();
  }
  if (reru::CMangaView* view = host.View()) view->ClearCache();
  Redraw();
  ObjectPanelHost().LayoutDocument();
  host.UpdateForms(0x20);
  document->SetModified();
}
