/*
 * Draws the tool buttons as one picture and turns clicks on it into tool changes. FormCreate loads
 * the icons and sizes the window; from then on a click goes through HitTest to SelectTool, which
 * changes the shared tool state and then refreshes the windows that depend on it. The selected
 * button is not stored but worked out from the shared tool state at each painting. A separate
 * copy, rememberedTool, holds the last tool that was not chosen temporarily, so that the switch to
 * a pen's eraser end can be taken back.
 */
#include "panels/tools/ToolbarWin.h"

#include "document/MangaEngine.h"
#include "document/MangaSelect.h"
#include "foundation/MessageTable.h"
#include "imaging/ControlDrawing.h"
#include "imaging/MangaSystem.h"
#include "imaging/ToolButton.h"
#include "image/DrawMode.h"
#include "input/WaitCursor.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/WindowPlace.h"
#include "platform/OperationPump.h"

TFormToolbar* FormToolbar = nullptr;

namespace {

constexpr const char* kSection = "ToolWindow";

// A name's position is its button's number, the same number ToolbarIndexOf returns and
// SelectToolButton takes. Moving an entry here means changing those as well.
constexpr const wchar_t* kIconNames[TFormToolbar::kToolCount] = {
    L"ImageBrushBrush",   L"ImageBrushErase",    L"ImageBrushDot",     L"ImageBrushStamp",
    L"ImageFillRect",     L"ImageFillEllipse",   L"ImageFillPoly",     L"ImageFillLine",
    L"ImageFillFrame",    L"ImageFillFrameRect", L"ImagePathObject",   L"ImageKnife",
    L"ImageFillBucket",   L"ImageMaterialGrad",  L"ImageText",         L"ImageMove",
    L"ImageSelectRect",   L"ImageSelectEllipse", L"ImageSelectPoly",   L"ImageSelectNawa",
    L"ImageSelectWand",   L"ImageSelectPen",     L"ImageViewSpoit",    L"ImageViewRuler",
    L"ImageViewMove",     L"ImageViewRot",
};

}  // namespace

const wchar_t* ToolIconName(int index) {
  return index >= 0 && index < TFormToolbar::kToolCount ? kIconNames[index] : L"";
}

// Maps the tool state to its button's number, or -1 when no button stands for it. Buttons do not
// follow the sub-kinds in order: brush variant 3, the eraser, is button 1, and shape variant 4,
// the bucket, is button 12.
int ToolbarIndexOf(const reru::CMangaTool& tool) {
  switch (tool.kind) {
    case reru::ToolBrushKind: {
      // Sub-kinds 0 brush, 1 dot pen, 2 stamp, 3 eraser.
      constexpr int kButtons[] = {0, 2, 3, 1};
      return tool.brushVariant >= 0 && tool.brushVariant < 4 ? kButtons[tool.brushVariant] : -1;
    }
    case reru::ToolShapeKind: {
      // Sub-kinds 0 rectangle, 1 ellipse, 2 polygon, 3 line, 4 bucket, 5 frame, 6 frame rectangle.
      constexpr int kButtons[] = {4, 5, 6, 7, 12, 8, 9};
      return tool.shapeVariant >= 0 && tool.shapeVariant < 7 ? kButtons[tool.shapeVariant] : -1;
    }
    case reru::ToolObject: return 10;
    case reru::ToolDivide: return 11;
    case reru::ToolGrad: return 13;
    case reru::ToolText: return 14;
    case reru::ToolMove: return 15;
    case reru::ToolSelectKind:
      // The six selection tools sit side by side in variant order, so variant 5, the selection
      // pen, is button 21.
      return tool.selectVariant >= 0 && tool.selectVariant < 6 ? 16 + tool.selectVariant : -1;
    case reru::ToolViewKind:
      switch (tool.viewVariant) {
        case 0: return 24;
        case 1: return 25;
        case 2: return 22;
        case 5: return 23;
        // Variants 3 and 4, for example, have no button of their own.
        default: return -1;
      }
    default: return -1;
  }
}

TFormToolbar::TFormToolbar(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsToolWindow) {
  FormToolbar = this;
  SetBorderIcons(TBorderIcons());
  Name = L"FormToolbar";
  SetCaption(reru::GetLanguage() == 0 ? L"ツール" : L"Tools");
  SetFont(L"MS UI Gothic", 9);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetHeight(kStatusBarHeight);
  StatusBar->SetAlign(alBottom);

  PaintBoxButtons = new TPaintBox(this);
  PaintBoxButtons->Name = L"PaintBoxButtons";
  PaintBoxButtons->SetParent(this);
  PaintBoxButtons->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, y);
  };
  PaintBoxButtons->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    FormMouseMove(s, sh, x, y);
  };
  PaintBoxButtons->OnMouseEnter = [this](TObject* s) { FormMouseEnter(s); };
  PaintBoxButtons->OnMouseLeave = [this](TObject* s) { FormMouseLeave(s); };
  PaintBoxButtons->OnPaint = [this](TObject* s) {
    // The surface is about to copy the picture: draw into it without asking for another paint.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  OnMouseWheel = [this](TObject* s, TShiftState sh, int delta, TPoint at, bool& handled) {
    if (delta < 0) {
      FormMouseWheelDown(s, sh, at, handled);
    } else {
      FormMouseWheelUp(s, sh, at, handled);
    }
  };
  KeyPreview = true;
  rememberedTool.Reset();
}

TFormToolbar::~TFormToolbar() {
  // Repeats the detaching done in FormDestroy, so that the box lets go of the picture even if
  // OnDestroy has not run.
  if (PaintBoxButtons != nullptr) PaintBoxButtons->SetPicture(nullptr);
  if (FormToolbar == this) FormToolbar = nullptr;
}

// --- Creation ----------------------------------------------------------------------------------

void TFormToolbar::FormCreate(TObject*) {
  pointerInside = false;
  // The size is provisional; UpdateLayout sets the real one once the icons are counted.
  backBuffer = std::make_unique<reru::CImageViewWin32>(1, 1);
  iconCount = 0;
  columns = 2;
  hoverIndex = -1;
  // The icons have to be added before UpdateLayout, which derives the window's height from their
  // count.
  for (int i = 0; i < kToolCount; ++i) AddIcon(i);
  UpdateLayout();
  PaintBoxButtons->SetPicture(backBuffer.get());

  // A stored place brings its own visibility, so a window saved as hidden stays hidden. Without a
  // stored place, PlaceDefault both positions the window and shows it.
  if (ReadWindowPlace(ToolWindowHost().Settings(), kSection, *this, visibleSetting)) {
    if (visibleSetting) Show();
  } else {
    PlaceDefault();
  }
}

void TFormToolbar::AddIcon(int index) {
  // The icon goes into the next free slot, not into slot index. The two agree because FormCreate
  // adds the icons in order from 0, and painting and clicks rely on that.
  reru::CImageViewWin32& icon = icons[static_cast<std::size_t>(iconCount)];
  const TImage* image = FormResource != nullptr ? FormResource->FindImage(ToolIconName(index)) : nullptr;
  if (image == nullptr || !LoadIconPicture(*image, icon, kIconSize, kIconSize)) {
    // Without its picture the button is there but shows nothing.
    icon.Resize(kIconSize, kIconSize);
    icon.Fill(0xFF000000u);
  }
  DecodeIconImage(icon);
  // An icon without a picture is counted too; otherwise the buttons after it would move up and
  // select the wrong tools.
  ++iconCount;
}

void TFormToolbar::UpdateLayout() {
  const int width = columns * kIconSize + 2;
  // Counts the full rows first and adds one for a remainder: 5 icons in 2 columns take 2 full rows
  // and a third. The 2 extra pixels are the margin of one pixel on each side that PaintButtons
  // leaves.
  int height = StatusBar->Height() + (iconCount / columns) * kIconSize + 2;
  if (iconCount % columns != 0) height += kIconSize;
  SetClientSize(width, height);
  PaintBoxButtons->SetBounds(0, 0, width, height - StatusBar->Height());
  if (backBuffer) backBuffer->Resize(width, height);
}

void TFormToolbar::FormDestroy(TObject*) {
  // The box must let go before the buffer is freed, or it would keep a pointer to a deleted
  // picture. PaintButtons does nothing from here on.
  if (PaintBoxButtons != nullptr) PaintBoxButtons->SetPicture(nullptr);
  backBuffer.reset();
}

// --- Tool selection ------------------------------------------------------------------------------

void TFormToolbar::SelectTool(int index, bool temporary) {
  // The refusals come before any change, so a refused call leaves the tool, the other windows and
  // rememberedTool as they were.
  if (index < 0 || index >= iconCount) return;
  // A long command's tool settings are its own until it ends.
  if (plat::RefusedWhileOperationRuns()) return;
  IToolWindowHost& host = ToolWindowHost();
  // A stroke, a whole-document operation, a filter preview or a floating transform would be
  // left half done by another tool.
  if (host.StrokeInProgress() || host.Processing() || host.FilterPreviewing() ||
      host.FloatingActive()) {
    return;
  }

  reru::CMangaTool& tool = reru::GetMangaTool();
  reru::CMangaSystem& system = host.System();
  // Read before SelectToolButton, which may switch the pen mode; the comparison below needs the
  // old state.
  const bool penModeBefore = system.SelectPenMode();
  reru::SelectToolButton(tool, system, index);
  reru::CMangaEngine* document = host.Document();
  // Both entering and leaving the pen mode redraw the document, but only leaving it tidies the
  // mask. Without an active selection there is nothing to tidy.
  if (penModeBefore != system.SelectPenMode() && document != nullptr) {
    if (!system.SelectPenMode()) {
      // The selection pen painted the mask pixel by pixel: uniform tiles become single values
      // again and the outline follows what was painted.
      reru::CWaitCursorScope wait;
      if (reru::CMangaSelect* select = document->GetSelects().ActiveItem()) {
        select->GetImage().Compact();
        select->GetAnts().Build(select->GetImage());
      }
    }
    host.ClearAndRedraw();
  }
  // The answer is not used, because the tool has already changed by now. A click has asked the
  // same question in FormMouseDown, where a false stops it.
  host.CommitPendingEdit();

  // The icon is rebuilt before the control window is told to paint it.
  MakeToolIcon(index);
  if (FormControl != nullptr) FormControl->PaintToolIcon();

  host.BrushUpdateMode();
  host.SnapBarSyncWithTool();
  if (FormControl != nullptr) {
    FormControl->UpdateToolPanel();
    FormControl->ShowToolPanel();
    FormControl->RepaintPreviews();
  }
  host.BrushControlSyncFromTool();

  // The frame has to move to the new button, and painting finds that button from the tool state
  // changed above.
  PaintButtons();
  UpdateToolLabel();
  // A temporary selection leaves the remembered tool alone, which is what RestoreFromEraserEnd
  // goes back to.
  if (!temporary) rememberedTool.CopyFrom(tool);
}

// A tool without a button counts as button 0 here, so painting and the reselect calls always have
// a button to work with. UpdateToolLabel asks ToolbarIndexOf directly and shows an empty label for
// such a tool.
int TFormToolbar::CurrentToolIndex() const {
  const int index = ToolbarIndexOf(reru::GetMangaTool());
  return index < 0 ? 0 : index;
}

// Goes through the whole of SelectTool for the button already in force, which brings the dependent
// windows in line and stores the tool as the remembered one.
void TFormToolbar::ReselectCurrent() { SelectTool(CurrentToolIndex(), false); }

void TFormToolbar::ReselectCurrentTemporary() { SelectTool(CurrentToolIndex(), true); }

void TFormToolbar::SwitchToEraserEnd() {
  // The selection pen keeps its tool: its strokes already paint the mask, and the eraser end
  // takes away from it.
  if (!ToolWindowHost().System().SelectPenMode()) reru::GetMangaTool().SetEraser();
  // SetEraser changes only the shared tool, so this call brings the windows in line with it. It
  // must be the temporary form, or the eraser would replace the tool to return to.
  ReselectCurrentTemporary();
}

void TFormToolbar::RestoreFromEraserEnd() {
  // The copy comes first because ReselectCurrent finds its button from the shared tool.
  reru::GetMangaTool().CopyFrom(rememberedTool);
  ReselectCurrent();
}

// --- Painting --------------------------------------------------------------------------------------

void TFormToolbar::PaintButtons() {
  // There is no buffer before FormCreate and after FormDestroy.
  if (!backBuffer) return;
  backBuffer->Fill(ToolWindowHost().System().PanelColor());
  const int current = CurrentToolIndex();
  for (int i = 0; i < iconCount; ++i) {
    // Icons fill the grid row by row: with 2 columns, icon 5 lands in column 1 of row 2, both
    // counted from 0. The added pixel is the margin.
    const int x = (i % columns) * kIconSize + 1;
    const int y = (i / columns) * kIconSize + 1;
    reru::TDrawMode mode;
    mode.mode = 6;  // source over
    // The button under the pointer is drawn at about half strength over the panel colour, except
    // the current one, which keeps full strength and its frame.
    mode.opacity = i == hoverIndex && i != current ? 128 : 255;
    backBuffer->BltEx(mode, x, y, icons[static_cast<std::size_t>(i)]);
    if (i == current) DrawSelectionFrame(x, y);
  }
  if (PaintBoxButtons != nullptr && !painting_) PaintBoxButtons->Present();
}

// The offsets run from 0 to 23, so the frame fits a cell of 24 pixels and does not follow
// kIconSize.
void TFormToolbar::DrawSelectionFrame(int x, int y) {
  reru::CImageViewWin32& b = *backBuffer;
  b.DrawHLine(x + 2, x + 21, y, kFrameColour, 255);
  b.DrawHLine(x + 2, x + 21, y + 23, kFrameColour, 255);
  b.DrawVLine(x, y + 2, y + 21, kFrameColour, 255);
  b.DrawVLine(x + 23, y + 2, y + 21, kFrameColour, 255);
  // Half-strength corner pixels round the frame off.
  const int corners[12][2] = {{1, 0},  {0, 1},  {1, 1},  {22, 0},  {23, 1},  {22, 1},
                              {1, 23}, {0, 22}, {1, 22}, {22, 23}, {23, 22}, {22, 22}};
  for (const auto& c : corners) b.BlendPixelColor(x + c[0], y + c[1], kFrameColour, 128);
}

void TFormToolbar::MakeToolIcon(int index) {
  toolIcon.Resize(kToolIconWidth, kToolIconHeight);
  toolIcon.Fill(0xFFFFFFFFu);
  // An index outside the loaded icons gives a plain white picture with just the border.
  if (index >= 0 && index < iconCount) {
    reru::TDrawMode mode;
    mode.mode = 6;
    toolIcon.BltEx(mode, 0, 0, icons[static_cast<std::size_t>(index)]);
  }
  // The border comes last so that the icon cannot cover it.
  reru::DrawRect(toolIcon, 0, 0, toolIcon.Width(), toolIcon.Height(), 0xFF000000u, 64);
}

void TFormToolbar::UpdateToolLabel() {
  if (FormControl == nullptr || FormControl->LabelTool == nullptr) return;
  const int index = ToolbarIndexOf(reru::GetMangaTool());
  // The button number serves directly as the message number, so the texts must be in button order.
  FormControl->LabelTool->SetCaption(index < 0 ? std::wstring() : MessageTextU(index));
}

// --- Mouse and keys --------------------------------------------------------------------------------

int TFormToolbar::HitTest(int x, int y) const {
  // Left of or above the grid is outside it, though integer division would put such a point in
  // the first column or row.
  if (x < 0 || y < 0) return -1;
  const int column = x / kIconSize;
  // Without this check a point right of the grid would run over into the next row: column 2 of row
  // 0 in a grid of 2 columns would give index 2.
  if (column >= columns) return -1;
  const int index = column + (y / kIconSize) * columns;
  // Column 1 of row 3 gives 1 + 3 * 2 = 7 with 2 columns. The upper limit rejects the empty cell
  // of a last row that is not full, and points below the grid.
  return index >= 0 && index < iconCount ? index : -1;
}

void TFormToolbar::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  // A move proves that the pointer is inside, so the state is right even if no enter event came
  // first.
  pointerInside = true;
  hoverIndex = HitTest(X, Y);
  PaintButtons();
}

void TFormToolbar::FormMouseEnter(TObject*) {
  pointerInside = true;
}

void TFormToolbar::FormMouseLeave(TObject*) {
  if (pointerInside) {
    hoverIndex = -1;
    PaintButtons();
  }
  pointerInside = false;
}

void TFormToolbar::TrackMouseInside() {
  // Enter and leave arrive as events of the button surface; a leave clears the hover.
  if (!pointerInside && hoverIndex != -1) {
    hoverIndex = -1;
    PaintButtons();
  }
}

void TFormToolbar::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // Asked before the button is checked, so a press of any mouse button ends an edit in progress
  // elsewhere. A false answer drops the click.
  if (!ToolWindowHost().CommitPendingEdit()) return;
  if (Button != mbLeft) return;
  const int index = HitTest(X, Y);
  if (index != -1) SelectTool(index, false);
}

void TFormToolbar::FormMouseWheelDown(TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
  ToolWindowHost().MouseWheel(true, Shift, MousePos);
  // Marks the turn as dealt with, since the document has already received it.
  Handled = true;
}

void TFormToolbar::FormMouseWheelUp(TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
  ToolWindowHost().MouseWheel(false, Shift, MousePos);
  Handled = true;
}

void TFormToolbar::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  ToolWindowHost().ForwardKeyDown(Key);
}

void TFormToolbar::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
  ToolWindowHost().ForwardKeyUp(Key);
}

void TFormToolbar::FormPaint(TObject*) {
  PaintButtons();
  UpdateToolLabel();
}

void TFormToolbar::FormActivate(TObject*) {
  // The captions are translated once, at the first activation; later ones skip it.
  if (firstActivation) ToolWindowHost().TranslateCaptions(*this);
  firstActivation = false;
}

// Closing only notes that the window is hidden; SaveSettings passes that on to the settings.
void TFormToolbar::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

// --- Placement and settings -------------------------------------------------------------------------

void TFormToolbar::PlaceDefault() {
  const TRect colour = ToolWindowHost().ColourWindowRect();
  // Sits to the left of the colour window with a gap of 2 pixels. The position depends on this
  // window's own width, so UpdateLayout has to run first, as it does in FormCreate.
  SetBounds(colour.Left - Width() - 2, colour.Top, Width(), Height());
  visibleSetting = true;
  if (!Visible()) Show();
}

void TFormToolbar::SaveSettings() {
  // What is handed over is visibleSetting, which closing clears and PlaceDefault sets, not the
  // result of Visible().
  WriteWindowPlace(ToolWindowHost().Settings(), kSection, *this, visibleSetting);
}
