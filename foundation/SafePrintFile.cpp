#include "foundation/SafePrintFile.h"

#include <utility>

#include "foundation/TextConvert.h"

namespace reru {

CSafePrintFile::CSafePrintFile(std::unique_ptr<plat::Printer> printer) : printer_(std::move(printer)) {}

CSafePrintFile::~CSafePrintFile() {
  if (!target_.empty()) Finish(false);
}

bool CSafePrintFile::BeginDoc(const std::wstring& title) {
  if (!target_.empty()) Finish(false);
  const std::wstring target = printer_->OutputFile();
  if (target.empty()) return printer_->BeginDoc(title);
  const std::string targetUtf8 = WideToUtf8(target);
  temp_ = CreateTempBeside(targetUtf8);
  if (temp_.stream == nullptr) return false;
  target_ = target;
  if (!printer_->SetOutputFile(Utf8ToWide(temp_.tempPath)) || !printer_->BeginDoc(title)) {
    Finish(false);
    return false;
  }
  return true;
}

bool CSafePrintFile::EndDoc() {
  if (target_.empty()) return printer_->EndDoc();
  return Finish(true);
}

bool CSafePrintFile::AbandonDoc() {
  if (target_.empty()) return printer_->AbandonDoc();
  Finish(false);
  return true;
}

bool CSafePrintFile::SetOutputFile(const std::wstring& path) {
  // Not in the middle of a job: its file is being written beside the one named.
  if (!target_.empty()) return false;
  return printer_->SetOutputFile(path);
}

bool CSafePrintFile::Finish(bool keep) {
  // The job closes its file before that file is flushed and renamed, or removed.
  const bool ended = printer_->EndDoc();
  // The printer writes into the file named again, for the jobs after this one.
  printer_->SetOutputFile(target_);
  const bool kept = FinishTempBeside(temp_, WideToUtf8(target_), keep && ended);
  target_.clear();
  temp_ = TTempBeside();
  return kept;
}

std::unique_ptr<plat::Printer> SafePrintFile(std::unique_ptr<plat::Printer> printer) {
  if (!printer) return nullptr;
  return std::make_unique<CSafePrintFile>(std::move(printer));
}

}  // namespace reru
