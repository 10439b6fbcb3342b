#pragma once
// Print jobs. The print commands draw strips of 32-bit pixels onto a printer's page in its own
// device dots; the desktop layer installs the printers of the desktop (and the printer dialog),
// tests install printers that write PDF files or record what is drawn. Headless there is no
// printer and nothing can be chosen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/PrinterCaps.h"

namespace plat {

class Printer {
 public:
  virtual ~Printer() = default;
  // The page geometry in device dots.
  virtual PrinterCaps Caps() const = 0;
  // The printer's name as the desktop lists it (a file printer: the file it writes).
  virtual std::wstring Name() const { return {}; }
  virtual int Copies() const = 0;
  virtual void SetCopies(int copies) = 0;
  // Starts the job on a new page; false when the printer cannot be opened.
  virtual bool BeginDoc(const std::wstring& title) = 0;
  // Rows of 32-bit pixels (bytes B, G, R, A), top row first, `stride` pixels apart, drawn one
  // pixel a dot with the top-left corner at device dot (x, y) of the page's printable area.
  virtual void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) = 0;
  // Ends the page and starts another in the same job; false when the printer cannot (the
  // caller then ends the job and begins a new one).
  virtual bool NewPage() { return false; }
  // Ends the job and sends it; false when it could not be finished.
  virtual bool EndDoc() = 0;
};

// The printer the print commands use: the one last chosen in the printer dialog, else the
// desktop's default printer; null when there is none.
std::unique_ptr<Printer> CurrentPrinter();
// The printer dialog; the printer chosen there becomes the current one. False when cancelled
// or when there is nothing to choose from.
bool ChoosePrinter();

struct PrinterService {
  std::function<std::unique_ptr<Printer>()> current;
  std::function<bool()> choose;
};
// Installs the printers (an empty service brings back "no printer") and hands back the previous.
PrinterService InstallPrinterService(PrinterService service);

}  // namespace plat
