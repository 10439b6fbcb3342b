#pragma once
// TFormPrintOut: the print options of the current printer. Prepare reads the printer's page
// (name, resolution, paper, unprintable margin), draws the document to scale on a picture of the
// paper and fills the value labels; the user picks the copies and whether the picture sits at the
// printable corner or in the centre. It prints nothing itself: after OK the print commands read
// the copies, the position and the printer's page and print.

#include <array>
#include <cstdint>

#include "forms/helpers/PrintMetrics.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "platform/PrinterCaps.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaEngine;
}

class TFormPrintOut : public TForm {
 public:
  static constexpr int kPreviewWidth = 200;
  static constexpr int kPreviewHeight = 256;
  static constexpr int kMaxCopies = 1000;
  static constexpr std::uint32_t kFrameColour = 0xFF0000FFu;
  static constexpr std::uint32_t kPaperOutline = 0xFF000000u;

  explicit TFormPrintOut(TComponent* Owner);
  ~TFormPrintOut() override;

  TPaintBox* PaintBox = nullptr;
  TLabel* LabelName = nullptr;
  TLabel* LabelPrinterName = nullptr;
  TLabel* LabelReso = nullptr;
  TLabel* LabelDpi = nullptr;
  TLabel* LabelSize = nullptr;
  TLabel* LabelPaperWidth = nullptr;
  TLabel* LabelPaperX = nullptr;
  TLabel* LabelPaperHeight = nullptr;
  TLabel* LabelPaperY = nullptr;
  TLabel* LabelMargin = nullptr;
  TLabel* LabelMarginWidth = nullptr;
  TLabel* LabelMarginX = nullptr;
  TLabel* LabelMarginHeight = nullptr;
  TLabel* LabelMarginY = nullptr;
  TLabel* LabelNum = nullptr;
  TEdit* EditNum = nullptr;
  TUpDown* UpDownNum = nullptr;
  TLabel* LabelPos = nullptr;
  TComboBox* ComboBoxPos = nullptr;
  TStatusBar* StatusBar = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);
  void ComboBoxPosChange(TObject* Sender);

  // Reads the current printer and draws the document on its paper. Without a printer, or with
  // one that reports no page or resolution, says "Cannot get printer" and answers false; the
  // dialog is then not to be shown.
  bool Prepare(reru::CMangaEngine& document);
  // Recomposes the preview from the paper and the document's picture and shows it.
  void DrawPreview();

  // What the print commands read after OK.
  const CPrintMetrics& Metrics() const { return metrics_; }
  // The page as the document print routine takes it.
  plat::PrinterCaps PrinterSettings() const;
  // The copies as the edit shows them, within 1 to 1000.
  int Copies() const;
  // 0 at the printable corner, 1 centred.
  int PositionIndex() const;

  // The pictures the preview is made of, and where the document lands on the paper.
  const reru::CImageViewWin32& PreviewImage() const { return preview_; }
  const reru::CImage32& PaperImage() const { return paper_; }
  // The document's full size on the paper picture; only what lands on the paper is drawn.
  int PageImageWidth() const { return pageWidth_; }
  int PageImageHeight() const { return pageHeight_; }
  // The top-left corner of the document on the paper picture for a position (0 or 1).
  void PagePlace(int position, int& x, int& y) const;
  double PreviewScaleX() const { return scaleX_; }
  double PreviewScaleY() const { return scaleY_; }

 private:
  // The piece of the document's picture that lands on the paper at one position: its
  // place within the full picture and its pixels.
  struct TPagePart {
    int x = 0;
    int y = 0;
    bool drawn = false;
    reru::CImage32 image;
  };
  void RenderPageParts(reru::CMangaEngine& document);
  // The checkerboard, the paper with the document and the frames, into the preview picture.
  void ComposePreview();
  void FillLabels(const std::wstring& printerName);

  reru::CImageViewWin32 preview_;
  reru::CImage32 paper_;
  std::array<TPagePart, 2> parts_;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  CPrintMetrics metrics_;
  double scaleX_ = 0;
  double scaleY_ = 0;
};

extern TFormPrintOut* FormPrintOut;
