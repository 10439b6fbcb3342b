/*
 * Reports the current printer's page geometry through one replaceable callback, empty until one is
 * installed.
 */
#include "platform/PrinterCaps.h"

#include <utility>

namespace plat {
namespace {
PrinterCapsFn& Installed() {
  static PrinterCapsFn fn;
  return fn;
}
}  // namespace

bool CurrentPrinterCaps(PrinterCaps& caps) {
  const PrinterCapsFn& fn = Installed();
  if (!fn) return false;
  // Filled apart, so a callback that fails halfway leaves the caller's values alone.
  PrinterCaps got;
  if (!fn(got)) return false;
  caps = got;
  return true;
}

PrinterCapsFn InstallPrinterCaps(PrinterCapsFn fn) { return std::exchange(Installed(), std::move(fn)); }

}  // namespace plat
