// The frame's whole-image commands on the active document window: image size and resolution,
// canvas size, trimming to the selection, turning the canvas, and turning the current layer.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/CommandHooks.h"
#include "app/CommandText.h"
#include "app/MainCommandSupport.h"
#include "app/RefreshMask.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/CanvasRotate.h"
#include "edit/SelectCommands.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/WaitCursor.h"
#include "image/RectGeometry.h"
#include "input/MangaEvent.h"
#include "view/MangaView.h"

namespace {

// UI messages.
constexpr int kMsgCanvasSize = 6;
constexpr int kMsgImageSize = 7;
constexpr int kMsgProceedToExpand = 39;
constexpr int kMsgDeleteCropped = 40;
constexpr int kDefaultDpi = 600;
constexpr int kMaxSide = 32760;
// The size of the angle dialog's preview.
constexpr int kRotatePreviewSide = 200;

// A size the dialog worked out, rounded half away from zero and kept within 1 .. 32760; a size
// that is no number keeps the old one.
int DialogSize(double value, int old) {
  if (!std::isfinite(value)) return old;
  return int(std::clamp(std::round(value), 1.0, double(kMaxSide)));
}

// Asks before a size that covers more pixels than the old one; true when it may proceed.
bool MayGrow(TMainForm& form, int oldWidth, int oldHeight, int width, int height) {
  if (static_cast<long long>(width) * height <= static_cast<long long>(oldWidth) * oldHeight) return true;
  const std::wstring text = reru::GetMessageText(kMsgProceedToExpand) + L"\n\n" + std::to_wstring(width) +
                            L" px * " + std::to_wstring(height) + L" px";
  return reru::MsgBox(&form, text, 1, 1) == 1;
}

// The size dialogs start from the document as it is.
void PrepareSizeRequest(TSizeRequest& request, const reru::CMangaEngine& document, int captionMessage) {
  request.document = &document;
  request.width = document.GetWidth();
  request.height = document.GetHeight();
  request.dpi = document.GetDpi();
  request.caption = reru::GetMessageText(captionMessage);
  request.resultWidth = request.width;
  request.resultHeight = request.height;
}

reru::CMangaUndo* UndoOf(TMDIChild& child) { return child.Event().GetUndo(); }

// The refreshes after the current layer changed as a whole.
void AfterLayerChange(TMainForm& form, TMDIChild& child) {
  child.Document()->TakeLayerBackup();
  child.View().ClearCache();
  child.FormResize(nullptr);
  child.Document()->SetModified();
  form.UpdateForms(refresh::kNaviLayout | refresh::kLayerList | refresh::kLayerLayout);
  ShellHooks().childPanels->RefreshUndoButtons();
}

// The current layer drawn into a picture of the preview's size, black over white for ink.
void RotatePreview(reru::CMangaLayer& layer, reru::CImage32& preview) {
  reru::NRECT fit;
  reru::FitAspect(kRotatePreviewSide, kRotatePreviewSide, std::max(1, layer.Width()), std::max(1, layer.Height()),
                  fit);
  const int width = std::max(1, fit.width);
  const int height = std::max(1, fit.height);
  if (!preview.Resize(width, height)) return;
  reru::CImage8 ink;
  if (layer.Is1bpp() || layer.Is8bpp()) {
    if (!ink.Resize(width, height)) return;
    ink.Fill(0);
    reru::CImage32 unused;
    layer.CopyToImage(unused, ink);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t v = 255u - ink.GetPixel(x, y);
        preview.SetPixel(x, y, 0xFF000000u | (v << 16) | (v << 8) | v);
      }
    }
  } else {
    preview.Fill(0);
    layer.CopyToImage(preview, ink);
  }
}

}  // namespace

void TMainForm::AfterDocumentResize(TMDIChild* child, bool recentre) {
  if (child == nullptr || child->Document() == nullptr) return;
  reru::CMangaView& view = child->View();
  // The view's pictures of the old canvas are no use any more.
  view.ClearCache();
  if (recentre) view.CenterCanvas();
  view.SetupScrollBars();
  child->UpdateScrollBars();
  child->FormResize(nullptr);
  child->Document()->SetModified();
  UpdateForms(refresh::kNaviLayout | refresh::kLayerList | refresh::kLayerLayout | refresh::kObjectLayout);
}

void TMainForm::ChangeImageSize() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngine& document = *child->Document();
  const int oldWidth = document.GetWidth();
  const int oldHeight = document.GetHeight();
  const int oldDpi = document.GetDpi();
  TImageSizeRequest request;
  PrepareSizeRequest(request, document, kMsgImageSize);
  request.dpiText = std::to_wstring(oldDpi);
  request.dpiEnabled = true;
  if (!CommandDialogs().ImageSize(request)) return;

  int dpi = kDefaultDpi;
  // A resolution that is no whole number, or none at all, is the default one.
  if (!TextToInt(request.dpiText, dpi) || dpi < 1) dpi = kDefaultDpi;
  const int width = DialogSize(request.resultWidth, oldWidth);
  const int height = DialogSize(request.resultHeight, oldHeight);
  const bool resized = width != oldWidth || height != oldHeight;
  reru::CMangaUndo* undo = UndoOf(*child);
  if (resized && MayGrow(*this, oldWidth, oldHeight, width, height)) {
    {
      // The undo record of a large document takes a good part of a second: it is made in the
      // progress window too.
      CProgressScope progress(false);
      {
        CElapsedLog log;
        if (undo != nullptr) undo->PushDocument(document, "Resolution");
        log.Line(L"Resolution (undo): ");
        document.SetDpi(dpi);
      }
      CElapsedLog log;
      document.ResizeCanvas(width, height, reru::GetProgressCallback());
      log.Line(L"Resolution (proc): ");
      CElapsedLog::Plain(L"");
    }
    AfterDocumentResize(child, true);
  } else if (dpi != oldDpi) {
    {
      reru::CWaitCursorScope wait;
      if (undo != nullptr) {
        // Text of a font that is not installed cannot be drawn again at the old resolution, so
        // the whole document is kept.
        if (HasMissingFonts(document))
          undo->PushDocument(document, "dpi*");
        else
          undo->PushResolution(oldDpi, dpi, "dpi");
      }
      document.SetDpi(dpi);
      document.UpdateAfterDpi();
    }
    child->View().ClearCache();
    child->FormResize(nullptr);
  }
  document.SetModified();
  ShellHooks().childPanels->RefreshUndoButtons();
  ShellHooks().toolWindows->ShowDitherSettings(*child);
  UpdateForms(refresh::kObjectLayout);
}

void TMainForm::ChangeCanvasSize() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngine& document = *child->Document();
  const int oldWidth = document.GetWidth();
  const int oldHeight = document.GetHeight();
  TCanvasSizeRequest request;
  PrepareSizeRequest(request, document, kMsgCanvasSize);
  if (!CommandDialogs().CanvasSize(request)) return;

  const int width = DialogSize(request.resultWidth, oldWidth);
  const int height = DialogSize(request.resultHeight, oldHeight);
  const bool wanted =
      width != oldWidth || height != oldHeight || (request.crop && document.NeedsTrim());
  if (!wanted || !MayGrow(*this, oldWidth, oldHeight, width, height)) return;
  {
    reru::CWaitCursorScope wait;
    if (reru::CMangaUndo* undo = UndoOf(*child)) undo->PushDocument(document, "Resize");
  }
  {
    CProgressScope progress(false);
    document.ChangeCanvasSize(width, height, std::clamp(request.anchor, 0, 8), request.crop,
                              reru::GetProgressCallback());
  }
  AfterDocumentResize(child, true);
}

void TMainForm::Trim() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngine& document = *child->Document();
  // Without selected pixels there is nothing to crop to, and a recorded step would change nothing.
  const reru::CMangaSelect* select = document.GetSelects().ActiveItem();
  if (select == nullptr || !select->GetImage().HasContent()) return;
  // Either answer trims; it only says whether what lies outside goes.
  const bool deleteCropped = reru::MsgBox(this, reru::GetMessageText(kMsgDeleteCropped), 1, 2) == 3;
  {
    reru::CWaitCursorScope wait;
    if (reru::CMangaUndo* undo = UndoOf(*child)) undo->PushDocument(document, "Trimming");
  }
  CProgressScope progress(false);
  reru::TrimToSelection(&child->Event(), deleteCropped, reru::GetProgressCallback());
  AfterDocumentResize(child, true);
}

void TMainForm::RotateCanvas(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  // A stroke under way belongs to the canvas as it is.
  if (child == nullptr || child->Event().IsDrawing()) return;
  CProgressScope progress(false);
  UpdateForms(reru::RotateCanvas(&child->Event(), kind));
}

void TMainForm::RotateLayer90(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr || kind < 0 || kind > 2) return;
  reru::CMangaEngine& document = *child->Document();
  reru::CMangaLayer* layer = document.GetCurrentLayer();
  // Only planes of pixels turn; a vector layer (and a layer without a plane) is left alone.
  if (layer == nullptr || !layer->IsRaster()) return;
  {
    CProgressScope progress(false);
    if (reru::CMangaUndo* undo = UndoOf(*child))
      undo->PushLayer(*layer, document.GetLayers().ActiveIndex(), "Layer (Rotate)");
    auto turn = [kind](auto& plane) {
      if (kind == 0)
        plane.RotateRight(reru::GetProgressCallback());
      else if (kind == 1)
        plane.RotateLeft(reru::GetProgressCallback());
      else
        plane.Rotate180(reru::GetProgressCallback());
      return std::pair<int, int>(plane.Width(), plane.Height());
    };
    std::pair<int, int> size;
    if (layer->Is32bpp())
      size = turn(layer->GetTile32());
    else if (layer->Is8bpp())
      size = turn(layer->GetTile8());
    else
      size = turn(layer->GetTile1());
    layer->SetOffset(0, 0);
    // The reduced levels, the screen of an 8-bit layer and the thumbnails follow the plane.
    layer->OnResized(size.first, size.second);
    layer->SetModified();
  }
  AfterLayerChange(*this, *child);
}

void TMainForm::RotateLayerByAngle() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngine& document = *child->Document();
  reru::CMangaLayer* layer = document.GetCurrentLayer();
  if (layer == nullptr) return;
  TRotateRequest request;
  RotatePreview(*layer, request.preview);
  request.angleText = L"0";
  request.angle = 0;
  if (!CommandDialogs().RotateAngle(request)) return;
  // No turn, or a layer without a plane to turn: nothing to record.
  if (request.angle == 0 || !std::isfinite(request.angle) || !layer->IsRaster()) return;
  {
    CProgressScope progress(false);
    if (reru::CMangaUndo* undo = UndoOf(*child))
      undo->PushLayer(*layer, document.GetLayers().ActiveIndex(), "Layer (Rotate)");
    layer->Rotate(request.angle, request.highQuality, reru::GetProgressCallback());
    layer->SetModified();
  }
  AfterLayerChange(*this, *child);
}
