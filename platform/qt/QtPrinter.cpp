#include "platform/qt/QtPrinter.h"

#include <QCoreApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "platform/Printer.h"
#include "platform/PrinterCaps.h"

namespace plat {
namespace {

// The printer chosen in the printer dialog; it stays the current printer for the rest of the run.
std::unique_ptr<QPrinter>& Chosen() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

std::unique_ptr<QPrinter> DefaultPrinter() {
  if (QCoreApplication::instance() == nullptr) return nullptr;
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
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

class QtPrintJob : public Printer {
 public:
  // Prints on the printer it is given; owns it when `owned` is set.
  QtPrintJob(QPrinter* printer, std::unique_ptr<QPrinter> owned)
      : printer_(printer), owned_(std::move(owned)) {}
  ~QtPrintJob() override {
    if (painter_.isActive()) painter_.end();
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
    return painter_.begin(printer_);
  }
  void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) override {
    if (!painter_.isActive() || pixels == nullptr || width <= 0 || height <= 0) return;
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height,
                       qsizetype(stride) * 4, QImage::Format_ARGB32);
    painter_.drawImage(QPoint(x, y), image);
  }
  bool NewPage() override { return painter_.isActive() && printer_->newPage(); }
  bool EndDoc() override { return painter_.isActive() && painter_.end(); }

 private:
  QPrinter* printer_;
  std::unique_ptr<QPrinter> owned_;
  QPainter painter_;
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
    QPrintDialog dialog(target);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (printer) Chosen() = std::move(printer);
    return true;
  };
  InstallPrinterService(std::move(service));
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
