#pragma once
// The page geometry of the current printer in device dots. The desktop layer installs the real
// printer; headless there is none.

#include <functional>

namespace plat {

struct PrinterCaps {
  int dpiX = 0;
  int dpiY = 0;
  int paperWidth = 0;   // the whole sheet
  int paperHeight = 0;
  int offsetX = 0;      // the unprintable margin at the left and top
  int offsetY = 0;
};

// False, leaving `caps` alone, when there is no printer.
bool CurrentPrinterCaps(PrinterCaps& caps);

using PrinterCapsFn = std::function<bool(PrinterCaps&)>;
PrinterCapsFn InstallPrinterCaps(PrinterCapsFn fn);

}  // namespace plat
