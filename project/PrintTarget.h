#pragma once
// What the print commands (File > Print and the project's Print) print on: the current printer,
// or, on a desktop without a printer of its own, a PDF file the user names in the save dialog. The
// file printer then stays the current printer while the scope lives, so the print options show it
// and the print goes into it; its first sheet is the size of the page given, at its resolution,
// and every page printed into it gets a sheet of its own size (plat::Printer::FitSheet), so that
// each lands in the file whole, pixel for pixel at the file's resolution.

#include <memory>
#include <string>

namespace plat {
class FilePrinterScope;
}

enum class EPrintTarget {
  kPrinter,    // the desktop's printers (the print command finds out whether one can be had)
  kFile,       // the PDF file the user named; `scope` holds it
  kCancelled,  // the user cancelled the file name
  kNone,       // nothing to print on: the caller tells the user
};

// `folder` and `name` (without extension) are the dialog's suggestion (without a folder of its own
// it opens where other file dialogs do, never in the working folder); width, height and dpi the
// page's. A desktop without printers where no file printer can be made gives kNone.
EPrintTarget ObtainPrintTarget(const std::wstring& folder, const std::wstring& name, int dpi, int width, int height,
                               std::unique_ptr<plat::FilePrinterScope>& scope);
