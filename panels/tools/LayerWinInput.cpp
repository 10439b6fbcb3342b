// The layer panel's pointer, wheel and key input: the list view's presses, moves and releases
// with what their hit records ask for, the drag cursor, the drag auto-scroll and the hover
// preview of a layer on the canvas.

#include <QCursor>

#include <algorithm>

#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "edit/SelectCommands.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/Keys.h"
#include "forms/Screen.h"

namespace {

std::wstring Elapsed(const wchar_t* label, std::uint32_t since) {
  return label + std::to_wstring(reru::GetTickMs() - since);
}

// The list reads Shift, Ctrl and Alt as held keys. A pointer event knows for certain which are
// down, so the key state is brought in line with it first: a release that never reached the
// program (a key let go while a dialog opened) must not leave the list selecting by Ctrl.
void TakeModifiers(TShiftState shift) {
  plat::SetKeyDown(plat::kVkShift, shift.Contains(ssShift));
  plat::SetKeyDown(plat::kVkControl, shift.Contains(ssCtrl));
  plat::SetKeyDown(plat::kVkMenu, shift.Contains(ssAlt));
}

bool ModifierHeld() {
  return reru::IsKeyDown(plat::kVkShift) || reru::IsKeyDown(plat::kVkControl) || reru::IsKeyDown(plat::kVkMenu);
}

}  // namespace

void TFormLayer::FormMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  IToolWindowHost& host = ToolWindowHost();
  TakeModifiers(Shift);
  pressTime = reru::GetTickMs();
  if (!host.CommitPendingEdit()) return;
  buttonCode = Button == mbLeft ? 1 : Button == mbRight ? 2 : 4;
  reru::TLayerViewHit hit;
  const std::uint32_t start = reru::GetTickMs();
  std::uint32_t mask = listView->MouseDown(this, host.View(), X, Y - Panel->Height(), buttonCode, hit);
  host.DebugLog(Elapsed(L"Layer Mouse Down: ", start));
  reru::CMangaEngine* document = host.Document();
  if (document != nullptr) {
    // A press on a row keeps a shown preview: the canvas shows it again instead of redrawing.
    const reru::CMangaEvent* event = host.Event();
    if (previewLayer != -1 && listView->PartUnderPointer(host.View()) == reru::CMangaViewLayer::kPartBody &&
        (mask & 0x100) != 0 && (event == nullptr || event->NoKeys())) {
      mask = (mask & ~std::uint32_t{0x100}) | 0x400000;
    }
    auto& list = document->GetLayers();
    if (hit.part == 2 && hit.layer != list.ActiveIndex() && document->CanLink(hit.layer)) {
      if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayerLink(*document, "Link");
      document->ToggleLink(hit.layer);
    }
    if (hit.part == 4) list.SelectRange(hit.layer);
    if (hit.part == 5) list.ToggleSelected(hit.layer);
    if ((hit.part == 6 || hit.part == 7) && hit.pixelLayer >= 0 && host.Event() != nullptr) {
      reru::CWaitCursorScope wait;
      reru::SelectPixels(host.Event(), hit.pixelLayer, 0, hit.part == 7);
    }
  }
  const std::uint32_t update = reru::GetTickMs();
  host.UpdateForms(mask);
  host.DebugLog(Elapsed(L"Form Update: ", update));
  host.DebugLog(L"");
}

void TFormLayer::FormMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  IToolWindowHost& host = ToolWindowHost();
  TakeModifiers(Shift);
  const std::uint32_t mask = listView->MouseMove(host.View(), X, Y - Panel->Height());
  host.UpdateForms(mask);
  RedrawList();
  UpdateCursor();
  HoverPreview();
  pointerInside = true;
}

void TFormLayer::FormMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  IToolWindowHost& host = ToolWindowHost();
  TakeModifiers(Shift);
  reru::TLayerViewHit hit;
  const std::uint32_t mask =
      listView->MouseUp(this, host.View(), host.Undo(), X, Y - Panel->Height(), buttonCode, hit);
  host.UpdateForms(mask);
  host.RefreshUndoButtons();
  UpdateControls();
  // The drop indicator and the faded rows go with the press.
  RedrawList();
  UpdateCursor();
  if (host.Document() != nullptr) {
    if (Button == mbRight) {
      PreparePopup();
      const TPoint at = PaintBoxList->ClientToScreen(TPoint{X, Y - PaintBoxList->Top()});
      PopupMenu->Popup(at.X, at.Y);
    } else if (Button == mbLeft && hit.part == 3 && hit.layer >= 0) {
      EditLayerProperty(hit.layer);
    }
  }
  UpdateStatus();
}

void TFormLayer::FormDblClick(TObject*) {
  if (ModifierHeld()) return;
  const int index = listView->DoubleClick(this, View());
  if (index != -1) EditLayerProperty(index);
}

void TFormLayer::FormMouseEnter(TObject*) { LeaveCheck(); }

void TFormLayer::FormMouseLeave(TObject*) { LeaveCheck(); }

void TFormLayer::LeaveCheck() {
  const QPoint global = QCursor::pos();
  LeaveCheckAt(ScreenToClient(TPoint{global.x(), global.y()}));
}

void TFormLayer::LeaveCheckAt(TPoint client) {
  if (!listView->IsPressed()) UpdateCursor();
  const TRect area = ListArea();
  const bool inside = area.Contains(client);
  if (pointerInside && !inside) {
    listView->MouseMove(View(), -1, -1);
    RedrawList();
    if (previewLayer != -1) {
      ToolWindowHost().RedrawDocument();
      previewLayer = -1;
    }
  }
  pointerInside = inside;
}

void TFormLayer::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool& Handled) {
  Handled = true;
  if (Document() == nullptr || !ScrollBarY->Enabled()) return;
  ScrollBarY->SetPosition(std::min(ScrollBarY->Max(), ScrollBarY->Position() + kAutoScrollStep));
  reru::ScrollBarClampPosition(ScrollBarY);
  RedrawList();
}

void TFormLayer::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool& Handled) {
  Handled = true;
  if (Document() == nullptr || !ScrollBarY->Enabled()) return;
  ScrollBarY->SetPosition(std::max(0, ScrollBarY->Position() - kAutoScrollStep));
  reru::ScrollBarClampPosition(ScrollBarY);
  RedrawList();
}

void TFormLayer::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  ToolWindowHost().ForwardKeyDown(Key);
  listView->KeyDown(View());
  RedrawList();
  UpdateCursor();
}

void TFormLayer::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
  ToolWindowHost().ForwardKeyUp(Key);
  listView->KeyUp();
  RedrawList();
  UpdateCursor();
}

void TFormLayer::ScrollBarYScroll(TObject*) {
  // Only the bar's own scrolling is remembered with the document.
  if (reru::CMangaEngine* document = Document()) document->SetLayerListScroll(ScrollBarY->Position());
}

void TFormLayer::UpdateCursor() {
  if (Screen == nullptr || listView == nullptr) return;
  const TCursor cursor = ToolWindowHost().DocumentReady() && listView->IsDropTarget() ? kDragCursor : crDefault;
  if (Screen->Cursor() != cursor) Screen->SetCursor(cursor);
}

void TFormLayer::AutoScroll() {
  const QPoint global = QCursor::pos();
  AutoScrollAt(ScreenToClient(TPoint{global.x(), global.y()}).Y);
}

void TFormLayer::AutoScrollAt(int clientY) {
  if (listView == nullptr || !Visible()) return;
  if (listView->IsPressed() && listView->GetPressedLayer() != -1 && ScrollBarY->Enabled()) {
    const TRect area = ListArea();
    int position = ScrollBarY->Position();
    if (clientY < area.Top) {
      position -= kAutoScrollStep;
    } else if (clientY > area.Bottom) {
      position += kAutoScrollStep;
    } else {
      return;
    }
    reru::ScrollBarSetPosition(ScrollBarY, std::max(0, position));
    RedrawList();
    return;
  }
  // A pointer resting on a row shows its preview once the delay has passed.
  if (pointerInside && !listView->IsPressed()) HoverPreview();
}

void TFormLayer::HoverPreview() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaView* view = host.View();
  if (host.Document() == nullptr || !host.System().LayerPreview()) return;
  const int part = listView->PartUnderPointer(view);
  const int pressed = listView->GetPressedLayer();
  const int position = listView->PositionUnderPointer(view);
  const int layer = position == -1 ? -1 : listView->LayerIndexAt(view, position);
  const auto end = [&] {
    host.RedrawDocument();
    previewLayer = -1;
  };
  if (part == reru::CMangaViewLayer::kPartEye || part == reru::CMangaViewLayer::kPartLink) {
    if (previewLayer != -1) end();
    return;
  }
  if (pressed != -1 && layer != pressed && previewLayer != -1) {
    end();
    return;
  }
  if (position == -1) {
    if (previewLayer != -1) end();
    return;
  }
  if (part == reru::CMangaViewLayer::kPartBody && layer != -1 && !listView->IsPressed() && layer != previewLayer &&
      pressed == -1 && reru::GetTickMs() - pressTime >= kPreviewDelayMs) {
    host.ShowLayerPreview(layer);
    previewLayer = layer;
  }
}

void TFormLayer::EndLayerPreview() {
  if (previewLayer == -1) return;
  if (Document() != nullptr) ToolWindowHost().RedrawDocument();
  // Without a document there is nothing to redraw, but the panel must not go on counting as
  // previewing: that would keep every forwarded key from the next document.
  previewLayer = -1;
}

void TFormLayer::RenderPreview() {
  if (previewLayer != -1 && Document() != nullptr) ToolWindowHost().ShowLayerPreview(previewLayer);
}
