/*
 * Answers every printer request from one process-wide set of callbacks, unless a file scope is
 * alive: then the current printer is made from the scope's path and page size. Scopes are chained
 * through previous_, so the innermost wins and ending it brings the outer one back.
 */
#include "platform/Printer.h"

#include <utility>

#include "platform/OperationPump.h"

namespace plat {
namespace {
PrinterService& Installed() {
  static PrinterService service;
  return service;
}
// The innermost file printer scope alive; the print commands run on the UI thread only.
FilePrinterScope*& ActiveScope() {
  static FilePrinterScope* scope = nullptr;
  return scope;
}
}  // namespace

std::unique_ptr<Printer> CurrentPrinter() {
  if (const FilePrinterScope* scope = ActiveScope()) return scope->Make();
  const PrinterService& s = Installed();
  return s.current ? s.current() : nullptr;
}

bool ChoosePrinter() {
  const PrinterService& s = Installed();
  if (!s.choose || RefusedWhileOperationRuns()) return false;
  return s.choose();
}

bool HasSystemPrinter() {
  const PrinterService& s = Installed();
  // The service's own answer comes first. Otherwise a std::function tests true when it holds a
  // target, so no printer is made to find out.
  if (s.hasSystemPrinter) return s.hasSystemPrinter();
  return static_cast<bool>(s.current);
}

std::unique_ptr<Printer> MakeFilePrinter(const std::wstring& path, int dpi, int width, int height) {
  const PrinterService& s = Installed();
  if (!s.filePrinter || path.empty() || dpi <= 0 || width <= 0 || height <= 0) return nullptr;
  return s.filePrinter(path, dpi, width, height);
}

PrinterService InstallPrinterService(PrinterService service) {
  return std::exchange(Installed(), std::move(service));
}

FilePrinterScope::FilePrinterScope(std::wstring path, int dpi, int width, int height)
    : path_(std::move(path)), dpi_(dpi), width_(width), height_(height), previous_(ActiveScope()) {
  ActiveScope() = this;
}

// Scopes must end in the reverse order of their creation, since each puts back the pointer it
// found when it began.
FilePrinterScope::~FilePrinterScope() { ActiveScope() = previous_; }

std::unique_ptr<Printer> FilePrinterScope::Make() const { return MakeFilePrinter(path_, dpi_, width_, height_); }

}  // namespace plat
