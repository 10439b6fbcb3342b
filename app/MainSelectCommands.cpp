// The frame's selection, fill, clear and cloud commands on the active document window, and the
// layer panel's search for a layer's first drawn tile.

#include <cstdint>
#include <functional>
#include <string>

#include "app/CommandHooks.h"
#include "app/MainCommandSupport.h"
#include "app/RefreshMask.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "edit/EditFrame.h"
#include "edit/SelectCommands.h"
#include "edit/SelectionFill.h"
#include "fileformats/pictures/MemoryMessage.h"
#include "filters/engine/FilterInfo.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/Progress.h"
#include "foundation/WaitCursor.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"

namespace {

// Engine messages of the selection dialogs' captions.
constexpr int kMsgExpandSelection = 33;
constexpr int kMsgContractSelection = 34;
constexpr int kMsgGaussSelection = 35;
constexpr int kMsgSelectionOutline = 36;
// Main message: the question before a pattern over a large area.
constexpr int kMsgLargeRange = 44;
// This is 2048 * 2048, and the test uses >=, so an area of exactly that size already asks.
constexpr long long kLargeRangePixels = 4194304;

// What a colour paints into an 8-bit layer: black ink is 255.
std::uint8_t PaintValue8(std::uint32_t colour) {
  // The three colour bytes are averaged with integer division and inverted; the top byte is
  // ignored. Black gives 255 - 0 = 255, white 255 - 765 / 3 = 0, and pure red 255 - 255 / 3 = 170.
  const std::uint32_t sum = ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF);
  return std::uint8_t(255 - sum / 3);
}

// The selection mask when it selects anything.
const reru::CImageTile8* PresentSelection(const reru::CMangaEngine& document) {
  // Null stands for both "no active selection" and "a selection with nothing in it", so callers
  // need one test. The pointer refers to the mask inside the document: it is not owned by the
  // caller and must not outlive the selection.
  const reru::CMangaSelect* select = document.GetSelects().ActiveItem();
  return select != nullptr && select->GetImage().HasContent() ? &select->GetImage() : nullptr;
}

// Grow (true) or shrink (false) after the dialog.
void GrowOrShrink(TMainForm& form, bool grow) {
  TMDIChild* child = DocumentWindow(form);
  if (child == nullptr) return;
  TSelectExtendRequest request;
  request.caption = reru::GetMessageText(grow ? kMsgExpandSelection : kMsgContractSelection);
  request.roundEnabled = true;
  if (CommandDialogs().SelectExtend(request)) {
    // Only the round forms can be stopped part way.
    CProgressScope progress(request.round);
    if (grow)
      reru::SelectExtend(&child->Event(), request.pixels, request.round, reru::GetProgressCallback());
    else
      reru::SelectShrink(&child->Event(), request.pixels, request.round, reru::GetProgressCallback());
  }
  // The layout also runs after a cancelled dialog, when the selection has not changed.
  child->LayoutView(false);
}

}  // namespace

void TMainForm::SelectExpand() { GrowOrShrink(*this, true); }

void TMainForm::SelectContract() { GrowOrShrink(*this, false); }

void TMainForm::SelectGauss() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  TSelectExtendRequest request;
  request.caption = reru::GetMessageText(kMsgGaussSelection);
  // The dialog is the one used for growing and shrinking, with the round choice switched off.
  // Accordingly only the pixel count is read back.
  request.roundEnabled = false;
  if (CommandDialogs().SelectExtend(request)) {
    CProgressScope progress(false);
    reru::SelectGauss(&child->Event(), request.pixels, reru::GetProgressCallback());
  }
  child->LayoutView(false);
}

void TMainForm::SelectToRect() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  {
    // The inner block ends the progress scope before the view is laid out.
    CProgressScope progress(false);
    reru::SelectToRect(&child->Event());
  }
  child->LayoutView(false);
}

void TMainForm::SelectBorder() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  TSelectBorderRequest request;
  request.caption = reru::GetMessageText(kMsgSelectionOutline);
  if (CommandDialogs().SelectBorder(request)) {
    // FillBorder reports which forms need a refresh. The mask lives outside the block so that
    // UpdateForms runs after the progress scope has ended.
    std::uint32_t mask = 0;
    {
      CProgressScope progress(false);
      const reru::CMangaControl* control = child->Event().GetControl();
      // Without a control the border is drawn in black.
      const std::uint32_t colour = control != nullptr ? control->GetForeColor() : 0xFF000000u;
      mask = reru::FillBorder(&child->Event(), colour, request.position, request.pixels, request.round,
                              reru::GetProgressCallback());
    }
    UpdateForms(mask);
  }
  child->LayoutView(false);
}

void TMainForm::SelectPixels(int layerIndex, bool add) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  {
    CProgressScope progress(false);
    reru::SelectPixels(&child->Event(), layerIndex, 0, add);
  }
  child->LayoutView(false);
}

void TMainForm::SelectRange() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  {
    // SelectRange is given no progress callback, so a wait cursor covers the work. It is restored
    // before the layout.
    reru::CWaitCursorScope wait;
    reru::SelectRange(&child->Event());
  }
  child->LayoutView(false);
}

// Kind 0 fills with the foreground colour and kind 1 opens the pattern fill; other values do
// nothing.
void TMainForm::FillCommand(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  if (kind == 0) {
    reru::CWaitCursorScope wait;
    UpdateForms(reru::FillSelectedForeColor(&child->Event()));
  } else if (kind == 1) {
    // The pattern fill opens its settings dialog: no wait cursor over it.
    CommandServices().PatternFill(*child);
  }
}

void TMainForm::ClearCommand() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CWaitCursorScope wait;
  const reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  // On a vector layer clearing means deleting the selected objects. Every other case, a missing
  // current layer included, goes to the engine's pixel command.
  if (layer != nullptr && layer->IsVector()) {
    CommandServices().DeleteSelectedObjects(*child);
  } else {
    UpdateForms(reru::ClearSelectedCommand(&child->Event()));
  }
}

// The command first measures the area and may ask about its size, then draws with the engine
// marked busy, and last reports a failure and redraws. The tile planes are edited in place, inside
// an undo step that the drawing service opens through a callback.
void TMainForm::DrawCloudFilter(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngine& document = *child->Document();
  reru::CMangaLayer* layer = document.GetCurrentLayer();
  if (layer == nullptr) return;
  // The sizes are held as long long so that their product cannot overflow an int: 70000 * 70000 is
  // already 4.9 billion.
  long long width = layer->Width();
  long long height = layer->Height();
  if (const reru::CImageTile8* selection = PresentSelection(document)) {
    const reru::NRECT bounds = selection->ContentBounds();
    width = bounds.width;
    height = bounds.height;
  }
  if (width * height >= kLargeRangePixels) {
    const std::wstring text = MessageTextU(kMsgLargeRange) + L"\n\n" + std::to_wstring(width) + L" * " +
                              std::to_wstring(height) + L" pixel";
    // Any answer but 1 leaves here, before the engine is marked busy or an undo step exists, so
    // nothing has to be taken back.
    if (reru::MsgBox(this, text, 1, 1) != 1) return;
  }
  // It starts as true so that a layer of another kind, or a service that cannot draw clouds, does
  // not end in the memory message below.
  bool drawn = true;
  reru::NRECT rect;
  {
    CProgressScope progress(false);
    // The flag is reset by hand further down, not by a scope object. An early return in between
    // would leave the engine busy, and the watch timer would then stop refreshing histograms.
    reru::CMangaEngine::SetBusy(true);
    ICommandServices& services = CommandServices();
    const bool colour = layer->Is32bpp();
    if ((colour || layer->Is8bpp()) && services.CanDrawCloud()) {
      const reru::CMangaControl* control = child->Event().GetControl();
      const std::uint32_t fore = control != nullptr ? control->GetForeColor() : 0xFF000000u;
      const std::uint32_t back = control != nullptr ? control->GetBackColor() : 0xFFFFFFFFu;
      rect = colour ? reru::NRECT(0, 0, layer->GetTile32().Width(), layer->GetTile32().Height())
                    : reru::NRECT(0, 0, layer->GetTile8().Width(), layer->GetTile8().Height());
      const reru::CImageTile8* selection = PresentSelection(document);
      if (selection != nullptr) {
        // The selection's bounds are shifted by the layer's offset into the layer's own
        // coordinates: x 300 on a layer with offset 100 becomes 200. The mask itself is passed
        // unshifted, which is why the offsets travel with it in the target.
        rect = selection->TileBounds();
        rect.x -= layer->OffsetX();
        rect.y -= layer->OffsetY();
      }
      reru::CFilterInfo target;
      target.rect = rect;
      target.mask = selection;
      target.offsetX = layer->OffsetX();
      target.offsetY = layer->OffsetY();
      target.progress = reru::GetProgressCallback();
      // The undo step is recorded only once the pattern has its memory: a pattern that cannot
      // be made leaves no step behind.
      bool opened = false;
      // The callback captures locals by reference, so it may only be called while DrawCloud32 or
      // DrawCloud8 is running.
      const std::function<void()> begin = [&] {
        reru::BeginLayerEdit(&child->Event(), "Filter (Cloud)");
        opened = true;
      };
      drawn = colour ? services.DrawCloud32(layer->GetTile32(), target, kind, fore, back, begin)
                     : services.DrawCloud8(layer->GetTile8(), target, kind, PaintValue8(fore), PaintValue8(back),
                                           begin);
      // The edit is closed only if the callback opened it, which keeps BeginLayerEdit and
      // EndLayerEdit paired when drawing fails early.
      if (opened) reru::EndLayerEdit(&child->Event());
    }
    reru::CMangaEngine::SetBusy(false);
  }
  // The box comes after the progress scope and the busy flag have ended. It names the size of the
  // rectangle that was to be drawn.
  if (!drawn) reru::MsgBox(this, reru::MemoryMessageText(rect.width, rect.height), 2, 0);
  child->Redraw();
}

// Tiles are searched row by row from the top left, and the centre of the first one with content is
// returned: column 2, row 1 gives (320, 192). The point is in the layer's own pixels, without its
// offset. A hit is at least (64, 64), so (0, 0) can only mean that nothing was found.
TPoint FindLayerContent(const reru::CMangaLayer& layer) {
  // A tile holds pixels when its fill is not empty or its picture is not uniformly empty.
  auto scan = [](const auto& plane) -> TPoint {
    // The bound takes in a last, partly used row: a height of 300 scans rows 0 to 2, as 2 * 128 =
    // 256 is still below 300.
    for (int row = 0; row * 128 < plane.Height(); ++row) {
      for (int col = 0; col < plane.TileCountX(); ++col) {
        auto fill = decltype(plane.GetPixel(0, 0)){};
        const auto* tile = plane.GetTileOrFill(col, row, fill);
        auto value = fill;
        // A missing tile is judged by the fill value alone. For a stored tile the value counts
        // only if IsUniform succeeds, so a tile evenly filled with a non-zero value is content
        // too.
        const bool empty = tile == nullptr ? fill == 0 : tile->IsUniform(value) && value == 0;
        if (!empty) return TPoint{col * 128 + 64, row * 128 + 64};
      }
    }
    return TPoint{0, 0};
  };
  switch (layer.Type()) {
    case reru::CMangaLayer::k32bpp: return scan(layer.GetTile32());
    case reru::CMangaLayer::k8bpp: return scan(layer.GetTile8());
    case reru::CMangaLayer::k1bpp: return scan(layer.GetTile1());
    default: return TPoint{0, 0};
  }
}
