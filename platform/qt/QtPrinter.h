#pragma once
// The desktop's printers behind plat::CurrentPrinter, plat::ChoosePrinter and
// plat::CurrentPrinterCaps, and printers that write PDF files.

#include <memory>
#include <string>

namespace plat {

class Printer;

void InstallQtPrinter();
// A printer that writes its pages to a PDF file at the resolution (dots per inch) on A4 paper.
std::unique_ptr<Printer> MakePdfPrinter(const std::wstring& path, int dpi);
// The same on sheets of width x height dots (rounded up to whole points) without margins, which
// FitSheet sizes anew for each page: the file printer of a desktop without printers. Null for a
// size or resolution of 0 or less.
std::unique_ptr<Printer> MakePdfPrinter(const std::wstring& path, int dpi, int width, int height);

}  // namespace plat
