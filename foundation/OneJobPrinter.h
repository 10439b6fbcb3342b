#pragma once
// Pages printed as one job: the first page begins the job, every later one starts a new page of
// it (a printer that cannot ends the job and begins another), and Finish ends it. A print
// routine that begins and ends a job for its page sees each page as a job of its own, so a
// project's pages, or the copies of a page a printer into a file does not make itself, go out
// as the pages of one job.

#include <cstdint>
#include <string>
#include <utility>

#include "platform/Printer.h"

namespace reru {

class COneJobPrinter : public plat::Printer {
 public:
  COneJobPrinter(plat::Printer& target, std::wstring title) : target_(target), title_(std::move(title)) {}
  ~COneJobPrinter() override { Finish(); }
  COneJobPrinter(const COneJobPrinter&) = delete;
  COneJobPrinter& operator=(const COneJobPrinter&) = delete;

  plat::PrinterCaps Caps() const override { return target_.Caps(); }
  std::wstring Name() const override { return target_.Name(); }
  int Copies() const override { return target_.Copies(); }
  void SetCopies(int copies) override { target_.SetCopies(copies); }
  bool BeginDoc(const std::wstring& title) override;
  bool NewPage() override { return open_ && target_.NewPage(); }
  bool FitSheet(int width, int height) override { return target_.FitSheet(width, height); }
  void SetGreyscale(bool grey) override { target_.SetGreyscale(grey); }
  void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) override {
    target_.Draw(x, y, pixels, width, height, stride);
  }
  // The page is done; the job stays open for the next.
  bool EndDoc() override { return open_; }
  // Ends the job; false when it could not be sent (nothing of it may have been printed).
  bool Finish();
  // Ends the job without sending it where the printer can take it back (a file keeps what it
  // held); false when it cannot, the job left for Finish.
  bool Abandon();

 private:
  plat::Printer& target_;
  std::wstring title_;
  bool open_ = false;
};

}  // namespace reru
