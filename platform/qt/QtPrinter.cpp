#include "platform/qt/QtPrinter.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <algorithm>
#include <cstdint>

#include "platform/Printer.h"
#include "platform/PrinterCaps.h"
#include "platform/qt/DialogParent.h"

namespace plat {
namespace {

// The printer chosen in the printer dialog; it stays the current printer for the rest of the run.
std::unique_ptr<QPrinter>& Chosen() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

std::unique_ptr<QPrinter> DefaultPrinter() {
  if (QCoreApplication::instance() == nullptr) return nullptr;
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  // A desktop may list printers without naming a default: the first one serves.
  if (info.isNull()) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (!printers.isEmpty()) info = printers.first();
  }
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!printer->isValid()) return nullptr;
  return printer;
}

PrinterCaps CapsOf(const QPrinter& printer) {
  PrinterCaps caps;
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  caps.dpiX = printer.resolution();
  caps.dpiY = printer.resolution();
  caps.paperWidth = int(paper.width());
  caps.paperHeight = int(paper.height());
  caps.offsetX = int(page.left() - paper.left());
  caps.offsetY = int(page.top() - paper.top());
  return caps;
}

// A sheet of width x height dots at `dpi`. Sheet sizes are kept in whole points: round up, so
// that the whole page fits on the sheet.
QPageSize SheetOf(int dpi, int width, int height) {
  auto points = [dpi](int dots) { return int((std::int64_t(dots) * 72 + dpi - 1) / dpi); };
  return QPageSize(QSize(points(width), points(height)), QString(), QPageSize::ExactMatch);
}

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

bool IsBlackAndWhite(const std::uint32_t* pixels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + qsizetype(y) * stride;
    for (int x = 0; x < width; ++x)
      if (row[x] != kOpaqueBlack && row[x] != kOpaqueWhite) return false;
  }
  return true;
}

// Index 0 black, 1 white: the colour table the PDF writer keeps as a 1-bit grey picture.
QImage ToMono(const std::uint32_t* pixels, int width, int height, int stride) {
  QImage mono(width, height, QImage::Format_Mono);
  mono.setColorTable({kOpaqueBlack, kOpaqueWhite});
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + qsizetype(y) * stride;
    uchar* out = mono.scanLine(y);
    std::fill(out, out + mono.bytesPerLine(), uchar(0));
    for (int x = 0; x < width; ++x)
      if (row[x] == kOpaqueWhite) out[x >> 3] = uchar(out[x >> 3] | (0x80 >> (x & 7)));
  }
  return mono;
}

// A PDF file ends with its trailer's end-of-file mark (and a line end or two).
bool EndsWithTrailer(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 16) return false;
  if (!file.seek(file.size() - 16)) return false;
  return file.read(16).contains("%%EOF");
}

class QtPrintJob : public Printer {
 public:
  // Prints on the printer it is given; owns it when `owned` is set. `cutSheets`: the printer
  // writes a file whose sheets FitSheet sizes page by page.
  QtPrintJob(QPrinter* printer, std::unique_ptr<QPrinter> owned, bool cutSheets = false)
      : printer_(printer), owned_(std::move(owned)), colorMode_(printer->colorMode()), cutSheets_(cutSheets) {}
  ~QtPrintJob() override {
    if (painter_.isActive()) painter_.end();
    // The chosen printer serves later jobs as they were before this one.
    printer_->setColorMode(colorMode_);
  }
  void SetGreyscale(bool grey) override {
    grey_ = grey;
    printer_->setColorMode(grey ? QPrinter::GrayScale : colorMode_);
  }
  PrinterCaps Caps() const override { return CapsOf(*printer_); }
  std::wstring Name() const override {
    QString name = printer_->printerName();
    if (name.isEmpty() && printer_->outputFormat() == QPrinter::PdfFormat) name = printer_->outputFileName();
    return name.toStdWString();
  }
  int Copies() const override { return printer_->copyCount(); }
  void SetCopies(int copies) override { printer_->setCopyCount(copies < 1 ? 1 : copies); }
  bool BeginDoc(const std::wstring& title) override {
    printer_->setDocName(QString::fromStdWString(title));
    if (!painter_.begin(printer_)) return false;
    // Line art and screen tones must reach the page as they are: no lossy coding of the
    // pictures (the PDF engine would otherwise keep them as JPEG).
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    return true;
  }
  void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) override {
    if (!painter_.isActive() || pixels == nullptr || width <= 0 || height <= 0) return;
    // A grey job's strips of black and white alone go out as 1-bit pictures: the same dots in an
    // eighth of the samples.
    if (grey_ && IsBlackAndWhite(pixels, width, height, stride)) {
      painter_.drawImage(QPoint(x, y), ToMono(pixels, width, height, stride));
      return;
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height,
                       qsizetype(stride) * 4, QImage::Format_ARGB32);
    painter_.drawImage(QPoint(x, y), image);
  }
  bool NewPage() override { return painter_.isActive() && printer_->newPage(); }
  // A PDF writer takes a new sheet size for each page it begins, also in the middle of a job.
  bool FitSheet(int width, int height) override {
    if (!cutSheets_ || width <= 0 || height <= 0) return false;
    return printer_->setPageSize(SheetOf(printer_->resolution(), width, height));
  }
  // The PDF writer does not say when it could not write its file (a full disk): a file whose
  // trailer is missing is no finished job.
  bool EndDoc() override {
    if (!painter_.isActive() || !painter_.end()) return false;
    return printer_->outputFormat() != QPrinter::PdfFormat || printer_->outputFileName().isEmpty() ||
           EndsWithTrailer(printer_->outputFileName());
  }
  std::wstring OutputFile() const override { return printer_->outputFileName().toStdWString(); }
  bool SetOutputFile(const std::wstring& path) override {
    if (printer_->outputFileName().isEmpty() || path.empty() || painter_.isActive()) return false;
    printer_->setOutputFileName(QString::fromStdWString(path));
    return true;
  }

 private:
  QPrinter* printer_;
  std::unique_ptr<QPrinter> owned_;
  QPrinter::ColorMode colorMode_;
  QPainter painter_;
  bool grey_ = false;
  bool cutSheets_ = false;
};

}  // namespace

void InstallQtPrinter() {
  InstallPrinterCaps([](PrinterCaps& caps) {
    if (Chosen()) {
      caps = CapsOf(*Chosen());
    } else {
      std::unique_ptr<QPrinter> printer = DefaultPrinter();
      if (!printer) return false;
      caps = CapsOf(*printer);
    }
    return caps.dpiX > 0 && caps.dpiY > 0;
  });
  PrinterService service;
  service.hasSystemPrinter = [] {
    return Chosen() != nullptr ||
           (QCoreApplication::instance() != nullptr && !QPrinterInfo::availablePrinterNames().isEmpty());
  };
  service.filePrinter = [](const std::wstring& path, int dpi, int width, int height) {
    return MakePdfPrinter(path, dpi, width, height);
  };
  service.current = []() -> std::unique_ptr<Printer> {
    if (Chosen()) return std::make_unique<QtPrintJob>(Chosen().get(), nullptr);
    std::unique_ptr<QPrinter> printer = DefaultPrinter();
    if (!printer) return nullptr;
    QPrinter* raw = printer.get();
    return std::make_unique<QtPrintJob>(raw, std::move(printer));
  };
  service.choose = [] {
    if (QCoreApplication::instance() == nullptr) return false;
    std::unique_ptr<QPrinter> printer = Chosen() ? nullptr : DefaultPrinter();
    if (!Chosen() && !printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter* target = Chosen() ? Chosen().get() : printer.get();
    QPrintDialog dialog(target, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    if (printer) Chosen() = std::move(printer);
    return true;
  };
  InstallPrinterService(std::move(service));
}

std::unique_ptr<Printer> MakePdfPrinter(const std::wstring& path, int dpi, int width, int height) {
  if (dpi <= 0 || width <= 0 || height <= 0) return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdWString(path));
  printer->setResolution(dpi);
  printer->setPageSize(SheetOf(dpi, width, height));
  printer->setFullPage(true);
  printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  QPrinter* raw = printer.get();
  return std::make_unique<QtPrintJob>(raw, std::move(printer), true);
}

std::unique_ptr<Printer> MakePdfPrinter(const std::wstring& path, int dpi) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdWString(path));
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setResolution(dpi);
  QPrinter* raw = printer.get();
  return std::make_unique<QtPrintJob>(raw, std::move(printer));
}

}  // namespace plat
