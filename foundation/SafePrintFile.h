#pragma once
// A print into a file written as the saves write theirs: the job goes into a fresh file beside
// the one named, which takes that file's place by one rename once the job has ended whole. Until
// then a file of that name keeps what it held (or there is none); a job that fails, or that the
// user cancels, leaves it so and no file of its own behind. A printer that sends its jobs to the
// desktop is printed on as it is.

#include <memory>
#include <string>

#include "foundation/SafeReplace.h"
#include "platform/Printer.h"

namespace reru {

class CSafePrintFile : public plat::Printer {
 public:
  explicit CSafePrintFile(std::unique_ptr<plat::Printer> printer);
  // A job begun and not ended is dropped: the file named keeps what it held.
  ~CSafePrintFile() override;
  CSafePrintFile(const CSafePrintFile&) = delete;
  CSafePrintFile& operator=(const CSafePrintFile&) = delete;

  plat::PrinterCaps Caps() const override { return printer_->Caps(); }
  std::wstring Name() const override { return printer_->Name(); }
  int Copies() const override { return printer_->Copies(); }
  void SetCopies(int copies) override { printer_->SetCopies(copies); }
  // For a file: makes the file beside it (refused, with the system's reason noted, where the saves
  // would refuse: a read-only file, a folder that cannot be written) and begins the job there.
  bool BeginDoc(const std::wstring& title) override;
  void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) override {
    printer_->Draw(x, y, pixels, width, height, stride);
  }
  bool NewPage() override { return printer_->NewPage(); }
  bool FitSheet(int width, int height) override { return printer_->FitSheet(width, height); }
  void SetGreyscale(bool grey) override { printer_->SetGreyscale(grey); }
  // For a file: ends the job and, when it is whole and on the disk, puts it in the file's place.
  bool EndDoc() override;
  // The file named, not the one the job is written into.
  std::wstring OutputFile() const override { return target_.empty() ? printer_->OutputFile() : target_; }
  bool SetOutputFile(const std::wstring& path) override;
  // For a file: ends the job and throws it away (true). Otherwise the printer's own answer.
  bool AbandonDoc() override;

 private:
  // Ends the job in the file beside the target and keeps it in the target's place, or not.
  bool Finish(bool keep);

  std::unique_ptr<plat::Printer> printer_;
  // While a job into a file runs: the file named and the one beside it.
  std::wstring target_;
  TTempBeside temp_;
};

// The printer given, its prints into a file made safe as above; null for null.
std::unique_ptr<plat::Printer> SafePrintFile(std::unique_ptr<plat::Printer> printer);

}  // namespace reru
