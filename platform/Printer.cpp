#include "platform/Printer.h"

#include <utility>

namespace plat {
namespace {
PrinterService& Installed() {
  static PrinterService service;
  return service;
}
}  // namespace

std::unique_ptr<Printer> CurrentPrinter() {
  const PrinterService& s = Installed();
  return s.current ? s.current() : nullptr;
}

bool ChoosePrinter() {
  const PrinterService& s = Installed();
  return s.choose ? s.choose() : false;
}

PrinterService InstallPrinterService(PrinterService service) {
  return std::exchange(Installed(), std::move(service));
}

}  // namespace plat
