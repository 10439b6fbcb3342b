#include "platform/qt/QtPrinter.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/PrinterCaps.h"

namespace plat {

void InstallQtPrinter() {
  InstallPrinterCaps([](PrinterCaps& caps) {
    if (QCoreApplication::instance() == nullptr) return false;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return false;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) return false;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    caps.dpiX = printer.logicalDpiX();
    caps.dpiY = printer.logicalDpiY();
    caps.paperWidth = int(paper.width());
    caps.paperHeight = int(paper.height());
    caps.offsetX = int(page.left() - paper.left());
    caps.offsetY = int(page.top() - paper.top());
    return caps.dpiX > 0 && caps.dpiY > 0;
  });
}

}  // namespace plat
