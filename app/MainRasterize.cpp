// Flattening the active document after the flattening dialog, and the commands built on it: the
// flattened copy as a new document or on the clipboard, and the merge of all layers into one.

#include <algorithm>
#include <string>
#include <vector>

#include "app/CommandHooks.h"
#include "app/CommandText.h"
#include "app/MainCommandSupport.h"
#include "app/RefreshMask.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/RasterFastThread.h"
#include "foundation/MultiThread.h"
#include "foundation/WaitCursor.h"
#include "imaging/ClipboardImage.h"
#include "image/BltRect.h"
#include "image/Resample.h"
#include "image/RectGeometry.h"
#include "input/MangaEvent.h"

namespace {

// Turns the active document into one flat picture and hands it to three commands.
// RasterizeDocument asks the dialog for depth, halftone, colour and size, flattens through the
// document's raster, cuts the result to a selection that has content and scales it last. Its
// result, 32 or 8, tells which of the two pictures was filled, and -1 means there is nothing to
// use. The commands reach it through TFlattened, whose Take must succeed before the pictures are
// read; they then open a new document, fill the clipboard or replace the document's own layers.
constexpr int kMaxSide = 32760;

// Each pixel's alpha (32 bits) or ink (8 bits) of the picture multiplied by the selection mask,
// the picture lying at (left, top) of the mask.
template <class TPicture, class TChannel>
void MaskBySelection(TPicture& picture, const reru::CImageTile8& mask, int left, int top, TChannel channel) {
  using Pixel = std::remove_reference_t<decltype(*picture.GetLine())>;
  std::vector<Pixel> row(std::size_t(picture.LineBytes()) / sizeof(Pixel));
  // Holds a whole mask row, because the mask is read from its left edge and indexed with left + x:
  // with left at 100, picture pixel 5 takes coverage[105]. The picture must therefore lie inside
  // the mask, which holds for a rectangle taken from the mask's own bounds.
  std::vector<std::uint8_t> coverage(std::size_t(mask.LineBytes()));
  for (int y = 0; y < picture.Height(); ++y) {
    if (picture.ReadLine(row.data(), 0, y, picture.Width()) == nullptr) continue;
    if (mask.ReadLine(coverage.data(), 0, top + y, mask.Width()) == nullptr) continue;
    for (int x = 0; x < picture.Width(); ++x) row[std::size_t(x)] = channel(row[std::size_t(x)], coverage[std::size_t(left + x)]);
    picture.WriteLineFrom(row.data(), 0, y, picture.Width());
  }
  picture.Compact();
}

// The colour bytes stay as they are and the alpha is rounded down: alpha 200 under mask 128 gives
// 25600 / 255 = 100. Mask 255 keeps the alpha exactly and mask 0 clears it.
std::uint32_t ScaleAlpha(std::uint32_t pixel, std::uint8_t m) {
  const std::uint32_t a = (pixel >> 24) * m / 255;
  return (pixel & 0x00FFFFFFu) | (a << 24);
}

// The product is formed as int, at most 65025, so it can't overflow before the division brings it
// back to 0 to 255.
std::uint8_t ScaleInk(std::uint8_t ink, std::uint8_t m) { return std::uint8_t(ink * m / 255); }

// The largest size of the picture's aspect inside the box the dialog gives; false when a text is
// no whole number, which keeps the picture as it is.
bool ResizeTarget(const TRasterizeRequest& request, int width, int height, int& outWidth, int& outHeight) {
  int boxWidth = 0;
  int boxHeight = 0;
  if (!TextToInt(request.widthText, boxWidth) || !TextToInt(request.heightText, boxHeight)) return false;
  // Zero and negative entries become 1 and 50000 becomes kMaxSide, so the fit never works with an
  // empty box.
  boxWidth = std::clamp(boxWidth, 1, kMaxSide);
  boxHeight = std::clamp(boxHeight, 1, kMaxSide);
  reru::NRECT fit;
  reru::FitAspect(boxWidth, boxHeight, width, height, fit);
  // For example, a 2000 x 4000 picture in a 1000 x 1000 box becomes 500 x 1000. A very narrow
  // picture could round down to no width at all, so each side keeps at least one pixel.
  outWidth = std::max(1, fit.width);
  outHeight = std::max(1, fit.height);
  return true;
}

// The flattened copy of the active document that the flattening dialog asked for.
struct TFlattened {
  reru::CImageTile32 image32;
  reru::CImageTile8 image8;
  int dpi = 0;
  // 32 when image32 holds the picture, 8 when image8 does, and -1 when neither may be used.
  int bits = -1;
  // False when the dialog was cancelled or there is no document.
  bool Take(TMainForm& form) {
    bits = form.RasterizeDocument(image32, image8, dpi);
    return bits > 0;
  }
};

}  // namespace

// Returns -1 without touching either picture when there is no document or the dialog is cancelled;
// otherwise one picture is filled and the other is left as the caller passed it.
int TMainForm::RasterizeDocument(reru::CImageTile32& image32, reru::CImageTile8& image8, int& dpi) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return -1;
  reru::CMangaEngine& document = *child->Document();
  dpi = document.GetDpi();
  TRasterizeRequest request;
  request.bppEnabled = true;
  // Index 0 stands for 32 bits and 1 for 8 bits. The document's needs preset it, but the value
  // read back after the dialog decides.
  request.bppIndex = document.RequiredDepth() == 32 ? 0 : 1;
  request.halftoneEnabled = document.UsesHalftone();
  request.colorEnabled = document.HasColouredMonoLayers();
  if (!CommandDialogs().RasterizeOptions(request)) return -1;
  const bool colour = request.bppIndex == 0;

  CProgressScope progress(false);
  reru::TRasterInfo info;
  info.background = document.IsTransBG() ? 0u : document.BgColor();
  info.monoColor = request.color;
  info.noHalftone = request.halftone;
  const int width = document.GetWidth();
  const int height = document.GetHeight();
  const reru::CMangaSelect* select = document.GetSelects().ActiveItem();
  // A selection without content counts as none, so the whole page is flattened.
  const bool selected = select != nullptr && select->GetImage().HasContent();
  CElapsedLog log;
  if (selected) {
    // Only the rows of the selection's bounds are flattened, onto a canvas-sized scratch picture.
    const reru::NRECT b = select->GetImage().ContentBounds();
    if (colour) {
      // The scratch picture has the size of the canvas so that document coordinates fit it
      // directly. With bounds at (100, 50) and a size of 300 x 200, rows 50 to 249 are flattened
      // and the part from (100, 50) lands at (0, 0) of image32.
      reru::CImageTile32 scratch;
      scratch.Resize(width, height);
      document.GetRaster()->Flatten32(scratch, info, b.y, b.height, reru::GetProgressCallback());
      image32.Resize(b.width, b.height);
      reru::TDrawMode m;
      reru::BltRect<reru::CImageTile32, reru::CImageTile32>(m, image32, 0, 0, scratch, b.x, b.y, b.width, b.height);
      // The copied part is a full rectangle, so the mask has to remove what lies outside the
      // selection's shape. It needs the same b.x and b.y as the copy to line up.
      MaskBySelection(image32, select->GetImage(), b.x, b.y, ScaleAlpha);
      log.Line(L"Rasterize Part 32: ");
    } else {
      reru::CImageTile8 scratch;
      scratch.Resize(width, height);
      document.GetRaster()->Flatten8(scratch, info, b.y, b.height, reru::GetProgressCallback());
      image8.Resize(b.width, b.height);
      reru::TDrawMode8 m;
      reru::BltTile8To8Rect(m, image8, 0, 0, scratch, b.x, b.y, b.width, b.height);
      MaskBySelection(image8, select->GetImage(), b.x, b.y, ScaleInk);
      log.Line(L"Rasterize Part 8: ");
    }
  } else if (colour) {
    image32.Resize(width, height);
    if (reru::IsMultiThread()) {
      reru::CRasterFastThread::Run(&image32, nullptr, &document, info, reru::GetProgressCallback());
      log.Line(L"Rasterize MT 32: ");
    } else {
      document.GetRaster()->Flatten32(image32, info, 0, height, reru::GetProgressCallback());
      log.Line(L"Rasterize ST 32: ");
    }
  } else {
    image8.Resize(width, height);
    if (reru::IsMultiThread()) {
      reru::CRasterFastThread::Run(nullptr, &image8, &document, info, reru::GetProgressCallback());
      log.Line(L"Rasterize MT 8: ");
    } else {
      document.GetRaster()->Flatten8(image8, info, 0, height, reru::GetProgressCallback());
      log.Line(L"Rasterize ST 8: ");
    }
  }

  int targetWidth = 0;
  int targetHeight = 0;
  if (colour) {
    // The aspect comes from the picture as it is now, which after a cut is the selection's and not
    // the page's. When a size text can't be read, the picture keeps its size and still counts as a
    // success.
    if (request.resize && ResizeTarget(request, image32.Width(), image32.Height(), targetWidth, targetHeight)) {
      reru::CImageTile32 resized;
      resized.Resize(targetWidth, targetHeight);
      reru::StretchTile32(resized, image32, 1, reru::GetProgressCallback());
      image32.Copy(resized);
    }
    return 32;
  }
  if (request.resize && ResizeTarget(request, image8.Width(), image8.Height(), targetWidth, targetHeight)) {
    reru::CImageTile8 resized;
    resized.Resize(targetWidth, targetHeight);
    reru::StretchTile8(resized, image8, 1, reru::GetProgressCallback());
    image8.Copy(resized);
  }
  return 8;
}

void TMainForm::RelayoutAfterResize() {
  TMDIChild* child = ActiveChild();
  if (child == nullptr) return;
  child->LayoutView(false);
  UpdateForms(refresh::kNaviLayout | refresh::kLayerLayout | refresh::kObjectLayout);
  ShellHooks().childPanels->RefreshUndoButtons();
}

void TMainForm::RasterizeToNew() {
  TMDIChild* source = DocumentWindow(*this);
  TFlattened flat;
  if (source == nullptr || !flat.Take(*this)) return;
  reru::CMangaEngineCMS colourSettings;
  // The colour settings are copied out before the new window is made, so nothing is read from the
  // source document afterwards.
  colourSettings.CopyFrom(*source->Document()->GetCMS());
  TMDIChild* child = flat.bits == 32 ? NewDocumentFromTiles(&flat.image32, nullptr, nullptr, flat.dpi)
                                     : NewDocumentFromTiles(nullptr, &flat.image8, nullptr, flat.dpi);
  if (child == nullptr || child->Document() == nullptr) return;
  child->Document()->GetCMS()->CopyFrom(colourSettings);
  RelayoutAfterResize();
}

void TMainForm::RasterizeToClipboard() {
  TFlattened flat;
  // The document is checked first, so the dialog doesn't open without one.
  if (DocumentWindow(*this) == nullptr || !flat.Take(*this)) return;
  reru::CWaitCursorScope wait;
  if (flat.bits == 32)
    reru::CopyTile32ToClipboard(flat.image32);
  else
    reru::CopyTile8ToClipboard(flat.image8);
}

void TMainForm::CombineLayers() {
  TMDIChild* child = DocumentWindow(*this);
  TFlattened flat;
  if (child == nullptr || !flat.Take(*this)) return;
  {
    // Recording a large document takes a second or more: it goes on in the progress window.
    CProgressScope progress(false);
    reru::CMangaEngine& document = *child->Document();
    // The undo step must be recorded before NewFromTile32 or NewFromTile8 replaces the contents,
    // or it would hold the merged picture instead of the layers.
    if (reru::CMangaUndo* undo = child->Event().GetUndo()) undo->PushDocument(document, "Combine Layers");
    if (flat.bits == 32)
      document.NewFromTile32(flat.image32);
    else
      document.NewFromTile8(flat.image8);
  }
  // A selection or a chosen size can give the flattened picture other dimensions than the page
  // had, so the window is brought up to date as after a resize, once the progress scope has
  // closed.
  AfterDocumentResize(child, false);
}
