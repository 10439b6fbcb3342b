/*
 * Shows how a document will land on the current printer's paper and keeps the page, position and
 * number of copies for the code that prints. Prepare has to succeed first: it reads the printer,
 * sizes a small picture of the paper, and renders the document once for each of the two positions
 * into parts_. After that, paints, resizes and a change of position only put those ready pictures
 * together again, so the document itself is not touched after Prepare and later changes to it do
 * not show until the next call. PagePlace gives the document's corner to both the rendering and
 * the composing, which keeps the two in step.
 */
#include "project/PrintOutWin.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/WaitCursor.h"
#include "imaging/ControlDrawing.h"
#include "i18n/messages/MessageTables.h"
#include "image/RectGeometry.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/SelectExtendWin.h"
#include "platform/Printer.h"
#include "forms/CaptionFit.h"
#include "forms/helpers/NumberBoxes.h"
#include "view/RenderDocument.h"

TFormPrintOut* FormPrintOut = nullptr;

namespace {

constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;
constexpr std::uint32_t kCheckerLight = 0xFFFFFFFFu;
constexpr std::uint32_t kCheckerDark = 0xFFE8E8E8u;
constexpr int kCheckerPeriod = 5;
constexpr std::uint8_t kOutlineOpacity = 128;

// "21.0 cm (4960 px)": centimetres with one decimal and the printer's dots.
std::wstring CmAndDots(double cm, int dots) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%.1f cm (%d px)", cm, dots);
  return text;
}

// A size in the preview's pixels from a size in printer dots, truncated; held where an int and
// the window's pictures can take it, however large the document is against the paper.
int PreviewPixels(double value) {
  if (!(value > 0)) return 0;
  return int(std::min(value, double(INT_MAX / 4)));
}

}  // namespace

TFormPrintOut::TFormPrintOut(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormPrintOut = this;
  SetBorderIcons(TBorderIcons());
  const bool ja = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormPrintOut", ja ? L"印刷オプション" : L"Print Option", 440, 300);
  PaintBox = AddPaintBox(this, L"PaintBox", 0, 0, kPreviewWidth, kPreviewHeight, &preview_);
  LabelName = AddLabel(this, L"LabelName", 212, 12, ja ? L"プリンタ名" : L"Printer Name");
  LabelPrinterName = AddLabel(this, L"LabelPrinterName", 296, 12, L"");
  // A long name (a file printer's path) is shortened in the middle to the room up to the
  // dialog's edge rather than cut there (FillLabels).
  LabelPrinterName->AutoSize = false;
  // From 296 this ends at 432, 8 short of the dialog's width of 440. FillLabels shortens the name
  // to this same width, so moving the label or resizing the dialog means changing it here.
  LabelPrinterName->SetWidth(136);
  LabelReso = AddLabel(this, L"LabelReso", 212, 32, ja ? L"用紙解像度" : L"Resolution");
  LabelDpi = AddLabel(this, L"LabelDpi", 296, 32, L"");
  LabelSize = AddLabel(this, L"LabelSize", 212, 56, ja ? L"用紙サイズ" : L"Paper Size");
  LabelPaperWidth = AddLabel(this, L"LabelPaperWidth", 228, 74, ja ? L"幅" : L"Width");
  LabelPaperX = AddLabel(this, L"LabelPaperX", 296, 74, L"");
  LabelPaperHeight = AddLabel(this, L"LabelPaperHeight", 228, 92, ja ? L"高さ" : L"Height");
  LabelPaperY = AddLabel(this, L"LabelPaperY", 296, 92, L"");
  LabelMargin = AddLabel(this, L"LabelMargin", 212, 116, ja ? L"マージン" : L"Margin");
  LabelMarginWidth = AddLabel(this, L"LabelMarginWidth", 228, 134, ja ? L"幅" : L"Width");
  LabelMarginX = AddLabel(this, L"LabelMarginX", 296, 134, L"");
  LabelMarginHeight = AddLabel(this, L"LabelMarginHeight", 228, 152, ja ? L"高さ" : L"Height");
  LabelMarginY = AddLabel(this, L"LabelMarginY", 296, 152, L"");
  LabelNum = AddLabel(this, L"LabelNum", 212, 180, ja ? L"印刷部数" : L"Num");
  EditNum = AddEdit(this, L"EditNum", 296, 176, 57, L"1");
  UpDownNum = AddUpDown(this, L"UpDownNum", EditNum, 1, kMaxCopies, 1);
  LabelPos = AddLabel(this, L"LabelPos", 212, 208, ja ? L"印刷位置" : L"Position");
  ComboBoxPos = AddCombo(this, L"ComboBoxPos", 296, 204, 113, {});
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 262, 348, 244, 75, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditNum, LabelNum, TNumberKind::kClampedWhole}});
  if (!ja) BitBtnCancel->SetCaption(L"Cancel");
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  EditNum->SetImeMode(imDisable);
  ComboBoxPos->OnChange = [this](TObject* s) { ComboBoxPosChange(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  // The picture is composed right before each copy to the screen.
  PaintBox->OnPaint = [this](TObject* s) { FormPaint(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  // Called directly and last, because it fills ComboBoxPos and takes the size of preview_ from
  // PaintBox, which both have to exist by then.
  FormCreate(this);
}

TFormPrintOut::~TFormPrintOut() {
  // The paint box holds a pointer to preview_, a member that is destroyed before the TForm base
  // is, so the pointer is taken back first.
  PaintBox->SetPicture(nullptr);
  // A dialog made later may have taken the global over; only the one it still points to clears it.
  if (FormPrintOut == this) FormPrintOut = nullptr;
}

void TFormPrintOut::FormCreate(TObject*) {
  ComboBoxPos->Clear();
  // The order of the rows is the position number: row 0 is the printable corner, row 1 the centre.
  // PositionIndex and PagePlace rely on it.
  ComboBoxPos->AddItem(PrintOutMessageText(1));
  ComboBoxPos->AddItem(PrintOutMessageText(2));
  ComboBoxPos->SetItemIndex(0);
  preview_.Resize(PaintBox->Width(), PaintBox->Height());
  preview_.Fill(0xFFFFFFFFu);
}

void TFormPrintOut::FormActivate(TObject*) {
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormPrintOut::FormPaint(TObject*) { ComposePreview(); }

void TFormPrintOut::FormResize(TObject*) { DrawPreview(); }

void TFormPrintOut::ComboBoxPosChange(TObject*) { DrawPreview(); }

// Works in a fixed order, each step using the one before: the metrics, the paper picture and its
// scales, the document's size on it, the rendered parts, the labels. On failure it returns before
// any member is changed, so an earlier successful call's values stay. It does not present the
// preview; the next paint composes it.
bool TFormPrintOut::Prepare(reru::CMangaEngine& document) {
  std::unique_ptr<plat::Printer> printer = plat::CurrentPrinter();
  plat::PrinterCaps caps;
  if (printer) caps = printer->Caps();
  // A printer that reports no paper cannot be drawn on, nor divided by: it counts as none.
  CPrintMetrics read;
  if (!printer || caps.paperWidth <= 0 || caps.paperHeight <= 0 || !read.Read(caps)) {
    reru::MsgBox(this, PrintOutMessageText(0), kIconWarning, kButtonsOk);
    return false;
  }
  // Stored only now that the page is known to be usable, since the divisions below and in
  // PagePlace's scales depend on it.
  metrics_ = read;

  reru::NRECT fit;
  reru::FitAspect(preview_.Width(), preview_.Height(), metrics_.paperWidthDots, metrics_.paperHeightDots, fit);
  // At least one pixel each way, as a very long and narrow paper could come to zero on its short
  // side.
  paper_.Resize(std::max(1, int(fit.width)), std::max(1, int(fit.height)));
  // Taken from the whole-pixel size of the picture rather than from the fitted rectangle, so that
  // the full paper in dots maps exactly onto paper_. Each axis has its own scale because the
  // rounding differs.
  scaleX_ = double(paper_.Width()) / metrics_.paperWidthDots;
  scaleY_ = double(paper_.Height()) / metrics_.paperHeightDots;

  // The share of the paper the document covers printed at its own resolution; a document
  // without one is printed dot for dot.
  const double dpi = document.GetDpi() > 0 ? document.GetDpi() : metrics_.dpiX;
  // A document 2480 pixels wide at 300 dpi on paper 4960 dots wide at 600 dpi gives 2480 / 4960 *
  // (600 / 300) = 1, the full width of the paper. Values above 1 are allowed and mean that the
  // document runs over the edge.
  const double fx = double(document.GetWidth()) / metrics_.paperWidthDots * (metrics_.dpiX / dpi);
  const double fy = double(document.GetHeight()) / metrics_.paperHeightDots * (metrics_.dpiY / dpi);
  pageWidth_ = PreviewPixels(paper_.Width() * fx);
  pageHeight_ = PreviewPixels(paper_.Height() * fy);
  {
    reru::CWaitCursorScope wait;
    RenderPageParts(document);
  }
  FillLabels(printer->Name());
  return true;
}

// The result is in pixels of paper_ and is negative when a centred document is larger than the
// paper: 180 wide paper and a 300 wide document give 90 - 150 = -60. At the corner the unprintable
// offset is scaled down and truncated: 118 dots at a scale of 0.04 become 4. Any position other
// than 1 counts as the corner.
void TFormPrintOut::PagePlace(int position, int& x, int& y) const {
  if (position == 1) {
    x = paper_.Width() / 2 - pageWidth_ / 2;
    y = paper_.Height() / 2 - pageHeight_ / 2;
  } else {
    x = int(metrics_.offsetXDots * scaleX_);
    y = int(metrics_.offsetYDots * scaleY_);
  }
}

void TFormPrintOut::RenderPageParts(reru::CMangaEngine& document) {
  // The document's picture at preview scale may be far larger than the paper (a large page at a
  // low resolution); only the piece that lands on the paper at each position is drawn.
  for (std::size_t position = 0; position < parts_.size(); ++position) {
    TPagePart& part = parts_[position];
    part.drawn = false;
    int x = 0;
    int y = 0;
    PagePlace(int(position), x, y);
    // The visible piece in the document picture's own coordinates. With x = -60, a 300 wide
    // document and 180 wide paper, left is 60 and right is min(300, 240) = 240, so 180 columns are
    // rendered.
    const int left = std::max(0, -x);
    const int top = std::max(0, -y);
    const int right = std::min(pageWidth_, paper_.Width() - x);
    const int bottom = std::min(pageHeight_, paper_.Height() - y);
    if (right <= left || bottom <= top) continue;
    // Both positions often show the same piece, for example when the whole document fits on the
    // paper. The finished picture is then copied instead of rendering the document twice; where it
    // sits on the paper does not matter here, since ComposePreview adds that later.
    if (position == 1 && parts_[0].drawn && parts_[0].x == left && parts_[0].y == top &&
        parts_[0].image.Width() == right - left && parts_[0].image.Height() == bottom - top) {
      part.x = left;
      part.y = top;
      part.drawn = part.image.Copy(parts_[0].image);
      continue;
    }
    if (!part.image.Resize(right - left, bottom - top)) continue;
    part.x = left;
    part.y = top;
    if (left == 0 && top == 0 && right == pageWidth_ && bottom == pageHeight_) {
      reru::RenderDocument(document, part.image);
    } else {
      part.image.Fill(0xFFFFFFFFu);
      reru::RenderDocumentPart(document, part.image, pageWidth_, pageHeight_, left, top);
    }
    // Set only after the picture is complete; a part that misses the paper or could not be resized
    // stays undrawn and ComposePreview leaves it out.
    part.drawn = true;
  }
}

void TFormPrintOut::FillLabels(const std::wstring& printerName) {
  LabelPrinterName->SetCaption(FitTextMiddle(*LabelPrinterName, printerName, LabelPrinterName->Width()));
  // The whole name stays a hover away.
  LabelPrinterName->SetHint(printerName);
  LabelPaperX->SetCaption(CmAndDots(metrics_.paperWidthCm, metrics_.paperWidthDots));
  LabelPaperY->SetCaption(CmAndDots(metrics_.paperHeightCm, metrics_.paperHeightDots));
  LabelMarginX->SetCaption(CmAndDots(metrics_.offsetXCm, metrics_.offsetXDots));
  LabelMarginY->SetCaption(CmAndDots(metrics_.offsetYCm, metrics_.offsetYDots));
  LabelDpi->SetCaption(std::to_wstring(metrics_.dpiX) + L" dpi");
}

void TFormPrintOut::DrawPreview() {
  ComposePreview();
  PaintBox->Present();
}

void TFormPrintOut::ComposePreview() {
  if (preview_.Width() <= 0 || preview_.Height() <= 0) return;
  preview_.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
  if (metrics_.paperWidthDots > 0 && metrics_.paperHeightDots > 0) {
    // Clears the document and frame of the position shown before, as paper_ is reused for every
    // composition.
    paper_.Fill(0xFFFFFFFFu);
    const int position = PositionIndex();
    int x = 0;
    int y = 0;
    PagePlace(position, x, y);
    const TPagePart& part = parts_[std::size_t(position)];
    // x places the full document and part.x the piece within it, so a document at -60 whose piece
    // starts at 60 is copied to column 0. The frame below uses the full size, even when no piece
    // was drawn.
    if (part.drawn) paper_.Blt(x + part.x, y + part.y, part.image);
    reru::DrawRect(paper_, x, y, pageWidth_, pageHeight_, kFrameColour, kOutlineOpacity);
    const int px = preview_.Width() / 2 - paper_.Width() / 2;
    const int py = preview_.Height() / 2 - paper_.Height() / 2;
    preview_.Blt(px, py, paper_);
    reru::DrawRect(preview_, px, py, paper_.Width(), paper_.Height(), kPaperOutline, kOutlineOpacity);
  }
}

// Rebuilt from the metrics Prepare stored, not asked from the printer again, so the print uses the
// same page the preview showed.
plat::PrinterCaps TFormPrintOut::PrinterSettings() const {
  plat::PrinterCaps caps;
  caps.dpiX = metrics_.dpiX;
  caps.dpiY = metrics_.dpiY;
  caps.paperWidth = metrics_.paperWidthDots;
  caps.paperHeight = metrics_.paperHeightDots;
  caps.offsetX = metrics_.offsetXDots;
  caps.offsetY = metrics_.offsetYDots;
  return caps;
}

int TFormPrintOut::Copies() const { return UpDownPosition(*UpDownNum, *EditNum); }

// No selection counts as the corner, which keeps the result a valid index into parts_.
int TFormPrintOut::PositionIndex() const { return ComboBoxPos->ItemIndex() == 1 ? 1 : 0; }
