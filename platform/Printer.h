#pragma once
// Print jobs. The print commands draw strips of 32-bit pixels onto a printer's page in its own
// device dots; the desktop layer installs the printers of the desktop (and the printer dialog),
// tests install printers that write PDF files or record what is drawn. Headless there is no
// printer and nothing can be chosen. A desktop without printers still has its file printer: the
// print commands then ask for a PDF file and print into it (FilePrinterScope). Pictures reach the
// page as they are drawn, pixel for pixel, never through a lossy coding.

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
  // Before BeginDoc or NewPage: a printer whose sheets are cut to what it prints (a PDF file)
  // makes the sheet of the page begun next width x height device dots without margins, so that
  // each page of a job gets a sheet of its own size, and answers true. A printer with paper of
  // its own keeps it and answers false.
  virtual bool FitSheet(int /*width*/, int /*height*/) { return false; }
  // Set before BeginDoc: every page of the job is grey (the pixels drawn have equal red, green
  // and blue), so the printer may take it as greyscale.
  virtual void SetGreyscale(bool /*grey*/) {}
  // Ends the job and sends it; false when it could not be finished (a file printer: the file is
  // not a whole one).
  virtual bool EndDoc() = 0;
  // A printer that writes a file (a PDF file, also a desktop printer set to print into one): that
  // file; empty for a printer that sends its jobs to the desktop.
  virtual std::wstring OutputFile() const { return {}; }
  // Before BeginDoc: the jobs begun from now on go into the file at `path` instead. False for a
  // printer that writes no file. Lets a print into a file be written beside it first, as the
  // saves do, and take the file's place only once whole.
  virtual bool SetOutputFile(const std::wstring& /*path*/) { return false; }
  // Ends the job without sending it, for a print the user cancelled: a printer that can take it
  // back (one that writes a file beside the file it was asked for) leaves that file as it was and
  // answers true. Any other answers false: what it printed is out, and EndDoc ends the job.
  virtual bool AbandonDoc() { return false; }
};

// The printer the print commands use: the one last chosen in the printer dialog, else the
// desktop's default printer; null when there is none.
std::unique_ptr<Printer> CurrentPrinter();
// The printer dialog; the printer chosen there becomes the current one. False when cancelled
// or when there is nothing to choose from.
bool ChoosePrinter();

// Whether there is a printer to print on: one of the desktop's own, or one chosen in the printer
// dialog (a service that does not say has one when it can give a current printer). Asking makes
// no printer.
bool HasSystemPrinter();
// A printer that writes its pages into the PDF file at `path`: sheets of width x height device
// dots at `dpi`, without margins, each page's sheet fitted to it by FitSheet. Null where no file
// printer is installed or it cannot be made.
std::unique_ptr<Printer> MakeFilePrinter(const std::wstring& path, int dpi, int width, int height);

struct PrinterService {
  std::function<std::unique_ptr<Printer>()> current;
  std::function<bool()> choose;
  // Both may be left out: a service without them has a system printer when it gives current
  // printers, and no file printer.
  std::function<bool()> hasSystemPrinter = nullptr;
  std::function<std::unique_ptr<Printer>(const std::wstring& path, int dpi, int width, int height)> filePrinter =
      nullptr;
};
// Installs the printers (an empty service brings back "no printer") and hands back the previous.
PrinterService InstallPrinterService(PrinterService service);

// While one lives, CurrentPrinter gives printers that write into its PDF file (made as
// MakeFilePrinter makes them), whatever else is installed: a print command on a desktop without
// printers prints into the file the user named, its dialogs showing that file as the printer.
class FilePrinterScope {
 public:
  FilePrinterScope(std::wstring path, int dpi, int width, int height);
  ~FilePrinterScope();
  FilePrinterScope(const FilePrinterScope&) = delete;
  FilePrinterScope& operator=(const FilePrinterScope&) = delete;
  const std::wstring& Path() const { return path_; }
  // A printer into the file; null when none can be made.
  std::unique_ptr<Printer> Make() const;

 private:
  std::wstring path_;
  int dpi_;
  int width_;
  int height_;
  FilePrinterScope* previous_;
};

}  // namespace plat
