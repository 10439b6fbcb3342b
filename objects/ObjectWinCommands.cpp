// The object panel's commands on the objects of the current vector layer: delete, select all and
// inverse, move by a distance, centre, mirror and flip, stretch, the conversions between polygon,
// frame and frame rectangle, and the picture of an image or text object onto the clipboard.

#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/LayerMirror.h"
#include "edit/LayerMove.h"
#include "foundation/WaitCursor.h"
#include "imaging/ClipboardImage.h"
#include "i18n/messages/MessageTables.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "objects/FrameAsRect.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"
#include "panels/tools/MoveWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ZoomWin.h"
#include "view/MangaView.h"

namespace {

using P = reru::TMangaVectorProp;

// The current vector layer of the active document with its index, or null.
reru::CMangaLayer* VectorLayer(int& index) {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (layer == nullptr || !layer->IsVector()) return nullptr;
  index = document->GetLayers().ActiveIndex();
  return layer;
}

// After one object changed its shape: thumbnail, the layer's picture, the canvas.
void AfterConversion(reru::CMangaLayer& layer, reru::CMangaVector& object) {
  IToolWindowHost& host = ToolWindowHost();
  object.ResetThumbnail();
  object.UpdateThumbnail();
  layer.Update();
  layer.SetModified();
  if (reru::CMangaView* view = host.View()) view->ClearCache();
  if (reru::CMangaEngine* document = host.Document()) document->SetModified();
  host.UpdateForms(TFormObject::kAfterChange);
  host.RefreshUndoButtons();
  ObjectPanelHost().LayoutDocument();
}

// The single selected object of the current vector layer, ready for a conversion.
reru::CMangaVector* ConversionTarget(reru::CMangaLayer*& layer, int& layerIndex) {
  layer = VectorLayer(layerIndex);
  if (layer == nullptr || layer->Locked()) return nullptr;
  reru::CMangaVectors& list = layer->GetVectors();
  return list.SelectedCount() == 1 ? list.ActiveItem() : nullptr;
}

}  // namespace

void TFormObject::RefreshAfterTransform() {
  IToolWindowHost& host = ToolWindowHost();
  host.UpdateForms(kAfterTransform);
  host.RefreshUndoButtons();
}

// --- Delete and selection ------------------------------------------------------------------------

void TFormObject::DeleteObjects() {
  IToolWindowHost& host = ToolWindowHost();
  int layerIndex = -1;
  reru::CMangaLayer* layer = VectorLayer(layerIndex);
  // Edit > Delete reaches here too, so the lock is checked here and not only by the menu.
  if (layer == nullptr || layer->Locked() || layer->GetVectors().Count() == 0) return;
  reru::CMangaVectors& list = layer->GetVectors();
  reru::CMangaUndo* undo = host.Undo();
  if (list.SelectedCount() == 1) {
    if (undo != nullptr) undo->PushVectorDelete(*list.ActiveItem(), layerIndex, list.ActiveIndex(), "Vector (Delete)");
    list.DeleteActive();
  } else {
    if (undo != nullptr) undo->PushLayer(*layer, layerIndex, "Vector (Deletes)");
    layer->DeleteSelectedObjects();
  }
  layer->Update();
  layer->SetModified();
  if (reru::CMangaEngine* document = host.Document()) document->SetModified();
  if (reru::CMangaView* view = host.View()) view->ClearCache();
  ObjectPanelHost().LayoutDocument();
  host.UpdateForms(kAfterDelete);
  host.RefreshUndoButtons();
}

void TFormObject::SelectAllObjects() {
  reru::CMangaVectors* list = ActiveVectorList();
  if (list == nullptr) return;
  for (int i = 0; i < list->Count(); ++i) list->Flags().Set(i, true);
  ObjectPanelHost().LayoutDocument();
  FormResize(this);
}

void TFormObject::SelectInverseObjects() {
  reru::CMangaVectors* list = ActiveVectorList();
  if (list == nullptr) return;
  for (int i = 0; i < list->Count(); ++i) list->Flags().Set(i, !list->IsSelected(i));
  // With nothing left selected the active object is selected again.
  list->ValidateSelection();
  ObjectPanelHost().LayoutDocument();
  FormResize(this);
}

// --- Move, centre, mirror, flip ------------------------------------------------------------------

void TFormObject::MoveObjects() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaEvent* event = host.Event();
  if (document == nullptr || event == nullptr || FormMove == nullptr) return;
  FormMove->Reset(document->GetDpi());
  if (FormMove->ShowModal() != mrOk) return;
  const double dx = FormMove->MoveX(), dy = FormMove->MoveY();
  // A distance no canvas can hold is a mistyped value, not a move.
  constexpr double kLimit = 1e9;
  if (!std::isfinite(dx) || !std::isfinite(dy) || std::abs(dx) > kLimit || std::abs(dy) > kLimit) return;
  reru::CMangaLayer* layer = document->GetCurrentLayer();
  if (layer == nullptr) return;
  {
    reru::CWaitCursorScope wait;
    reru::ClearLayerMoves(event);
    // Whole pixels toward zero: the move rounds what it is given, and a whole number stays.
    layer->SetMove(std::trunc(dx), std::trunc(dy));
    reru::CommitLayerMove(event, 0);
  }
  RefreshAfterTransform();
}

void TFormObject::CenterObjects() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEvent* event = host.Event();
  if (host.Document() == nullptr || event == nullptr) return;
  reru::CenterVectors(event);
  RefreshAfterTransform();
}

void TFormObject::MirrorObjects() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEvent* event = host.Event();
  if (host.Document() == nullptr || event == nullptr) return;
  // The layer mirror records its own whole-layer step; one step is what the user undoes.
  reru::MirrorLayer(event);
  RefreshAfterTransform();
}

void TFormObject::FlipObjects() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEvent* event = host.Event();
  if (host.Document() == nullptr || event == nullptr) return;
  reru::FlipLayer(event);
  RefreshAfterTransform();
}

// --- Stretch -------------------------------------------------------------------------------------

void TFormObject::StretchObjects(bool inPlace) {
  if (ToolWindowHost().Document() == nullptr || FormZoom == nullptr) return;
  FormZoom->EditX->SetText(L"100");
  FormZoom->EditY->SetText(L"100");
  FormZoom->SetCaption(ObjectMessageText(inPlace ? 4 : 3));
  if (FormZoom->ShowModal() != mrOk) return;
  double x = 0, y = 0;
  // Both fields are read before anything is recorded: a field that is not a number ends here.
  if (!FormZoom->GetPercent(x, y)) return;
  StretchObjectsBy(x * 0.01, y * 0.01, inPlace);
}

bool TFormObject::StretchObjectsBy(double sx, double sy, bool inPlace) {
  IToolWindowHost& host = ToolWindowHost();
  // A factor of zero or below collapses or turns the objects inside out, and one that is not
  // finite leaves their coordinates undefined: neither is a stretch.
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx <= 0 || sy <= 0) return false;
  int layerIndex = -1;
  reru::CMangaLayer* layer = VectorLayer(layerIndex);
  if (layer == nullptr || layer->Locked()) return false;
  {
    reru::CWaitCursorScope wait;
    if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayer(*layer, layerIndex, "Transform Vector");
    layer->ScaleObjects(sx, sy, true, inPlace ? 1 : 0);
    layer->SetModified();
    if (reru::CMangaEngine* document = host.Document()) document->SetModified();
    if (reru::CMangaView* view = host.View()) view->ClearCache();
  }
  ObjectPanelHost().LayoutDocument();
  host.UpdateForms(kAfterChange);
  host.RefreshUndoButtons();
  return true;
}

// --- Conversions ---------------------------------------------------------------------------------

void TFormObject::ConvertToPolygon() {
  reru::CMangaLayer* layer = nullptr;
  int layerIndex = -1;
  reru::CMangaVector* object = ConversionTarget(layer, layerIndex);
  // Only a frame has the points a polygon is made of.
  if (object == nullptr || object->GetType() != P::kFrame) return;
  if (reru::CMangaUndo* undo = ToolWindowHost().Undo())
    undo->PushVectorEdit(*object, layerIndex, layer->GetVectors().ActiveIndex(), "Vector Convert");
  const std::vector<reru::CVector2<double>> points = object->GetPoints();
  object->SetPolygon(points, false, 1.0);
  AfterConversion(*layer, *object);
}

void TFormObject::ConvertToFrame() {
  reru::CMangaLayer* layer = nullptr;
  int layerIndex = -1;
  reru::CMangaVector* object = ConversionTarget(layer, layerIndex);
  if (object == nullptr) return;
  const int type = object->GetType();
  if (type != P::kPolygon && type != P::kFrameRect) return;
  if (reru::CMangaUndo* undo = ToolWindowHost().Undo())
    undo->PushVectorEdit(*object, layerIndex, layer->GetVectors().ActiveIndex(), "Vector Convert");
  if (type == P::kPolygon) {
    const std::vector<reru::CVector2<double>> points = object->GetPoints();
    object->SetFrame(points, std::trunc(ToolWindowHost().Control().lineWidth));
  } else {
    const reru::NRECT r = object->GetRect();
    const std::vector<reru::CVector2<double>> corners = {{double(r.x), double(r.y)},
                                                         {double(r.x + r.width), double(r.y)},
                                                         {double(r.x + r.width), double(r.y + r.height)},
                                                         {double(r.x), double(r.y + r.height)}};
    object->SetFrame(corners, object->GetProp().lineWidth);
  }
  AfterConversion(*layer, *object);
}

void TFormObject::ConvertToFrameRect() {
  reru::CMangaLayer* layer = nullptr;
  int layerIndex = -1;
  reru::CMangaVector* object = ConversionTarget(layer, layerIndex);
  if (object == nullptr || object->GetType() != P::kFrame) return;
  reru::TFrameRect rect;
  if (!reru::FrameAsRect(object->GetPoints(), rect)) return;
  if (reru::CMangaUndo* undo = ToolWindowHost().Undo())
    undo->PushVectorEdit(*object, layerIndex, layer->GetVectors().ActiveIndex(), "Vector Convert");
  object->SetFrameRect(rect.x, rect.y, rect.width, rect.height, object->GetProp().lineWidth);
  AfterConversion(*layer, *object);
}

void TFormObject::CopyObjectImage() {
  int layerIndex = -1;
  reru::CMangaLayer* layer = VectorLayer(layerIndex);
  if (layer == nullptr || layer->GetVectors().SelectedCount() != 1) return;
  const reru::CMangaVector* object = layer->GetVectors().ActiveItem();
  if (object == nullptr || (object->GetType() != P::kImage && object->GetType() != P::kText)) return;
  {
    reru::CWaitCursorScope wait;
    switch (object->GetImageBpp()) {
      // Other programs see the object in the colour the page draws it with.
      case 1: reru::CopyTile1ToClipboard(object->GetImage1(), object->GetProp().color); break;
      case 8: reru::CopyTile8ToClipboard(object->GetImage8(), object->GetProp().color); break;
      case 32: reru::CopyTile32ToClipboard(object->GetImage32()); break;
      default: return;
    }
  }
  // The picture took the record's place: no object is cut any more.
  MarkCutObjects();
}
