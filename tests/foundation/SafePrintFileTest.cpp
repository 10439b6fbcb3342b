// A print into a file goes through a file beside it, as the saves do: the file named holds what
// it held (or is missing) until the job has ended whole, and a job that fails, is cancelled or is
// left unended leaves it so, with nothing of its own behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/SafePrintFile.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteError.h"
#include "tests/foundation/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file named, as each step of the job found it ("-" for no file).
struct TSeen {
  std::vector<std::string> target;
  std::vector<std::wstring> files;  // the file each job was written into
};

// A printer that writes its file as a PDF writer does: opened (emptied) at the job's start, a
// line a drawing, the trailer at its end; `endsWhole` false: the end fails (a full disk). With no
// file it is a printer of the desktop.
class TFilePrinter : public plat::Printer {
 public:
  TFilePrinter(std::wstring file, fs::path target, TSeen& seen, bool endsWhole = true)
      : file_(std::move(file)), target_(std::move(target)), seen_(seen), endsWhole_(endsWhole) {}
  plat::PrinterCaps Caps() const override { return {}; }
  int Copies() const override { return 1; }
  void SetCopies(int) override {}
  std::wstring OutputFile() const override { return file_; }
  bool SetOutputFile(const std::wstring& path) override {
    if (file_.empty()) return false;
    file_ = path;
    return true;
  }
  bool BeginDoc(const std::wstring&) override {
    ++begun;
    if (!file_.empty()) {
      seen_.files.push_back(file_);
      out_.open(reru::WideToUtf8(file_), std::ios::binary | std::ios::trunc);
      out_ << "%PDF-1.4\n";
      out_.flush();
    }
    Look();
    return file_.empty() || out_.good();
  }
  void Draw(int, int, const std::uint32_t*, int, int, int) override {
    if (out_.is_open()) {
      out_ << "page\n";
      out_.flush();
    }
    Look();
  }
  bool EndDoc() override {
    ++ended;
    if (!out_.is_open()) return file_.empty();
    if (endsWhole_) out_ << "%%EOF\n";
    out_.close();
    return endsWhole_;
  }
  int begun = 0;
  int ended = 0;

 private:
  void Look() { seen_.target.push_back(fs::exists(target_) ? Read(target_) : "-"); }
  std::wstring file_;
  fs::path target_;
  TSeen& seen_;
  bool endsWhole_;
  std::ofstream out_;
};

enum class EEnd { kEndDoc, kAbandon, kLeftOpen };

TEST(SafePrintFile, TheFileNamedHoldsWhatItHeldUntilTheJobEndsWhole) {
  struct TCase {
    const char* what;
    bool earlier;      // a file of that name was there before
    bool endsWhole;    // the printer ends the job whole
    EEnd end;
    bool replaceFails; // the rename is refused
    bool replaced;     // the file named holds the new job afterwards
  };
  const TCase cases[] = {
      {"a new file", false, true, EEnd::kEndDoc, false, true},
      {"over an earlier file", true, true, EEnd::kEndDoc, false, true},
      {"a job that does not end whole", true, false, EEnd::kEndDoc, false, false},
      {"a cancelled job", true, true, EEnd::kAbandon, false, false},
      {"a cancelled job, no earlier file", false, true, EEnd::kAbandon, false, false},
      {"a job never ended", true, true, EEnd::kLeftOpen, false, false},
      {"a rename the system refuses", true, true, EEnd::kEndDoc, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    tvtest::TempFolder folder;
    const fs::path target = folder.P("print.pdf");
    if (c.earlier) std::ofstream(target, std::ios::binary) << "earlier";
    const std::string before = c.earlier ? "earlier" : "-";
    if (c.replaceFails)
      reru::InstallWriteFault([](const std::string&, reru::TWriteStep step) {
        return step == reru::TWriteStep::kReplace ? EIO : 0;
      });
    TSeen seen;
    auto made = std::make_unique<TFilePrinter>(folder.W("print.pdf"), target, seen, c.endsWhole);
    TFilePrinter* inner = made.get();
    bool ended = false;
    reru::TWriteError error;
    {
      const reru::CWriteErrorScope scope;
      auto printer = std::make_unique<reru::CSafePrintFile>(std::move(made));
      EXPECT_EQ(printer->OutputFile(), folder.W("print.pdf"));
      ASSERT_TRUE(printer->BeginDoc(L"job"));
      printer->Draw(0, 0, nullptr, 1, 1, 1);
      printer->Draw(0, 0, nullptr, 1, 1, 1);
      switch (c.end) {
        case EEnd::kEndDoc: ended = printer->EndDoc(); break;
        case EEnd::kAbandon: EXPECT_TRUE(printer->AbandonDoc()); break;
        case EEnd::kLeftOpen: break;
      }
      if (c.end != EEnd::kLeftOpen) {
        // The printer writes into the file named again, for the next job.
        EXPECT_EQ(inner->OutputFile(), folder.W("print.pdf"));
      }
      printer.reset();
      error = scope.Error();
    }
    reru::InstallWriteFault({});
    // Every job was written beside the file named, never into it; the printer's job was ended.
    ASSERT_EQ(seen.files.size(), 1u);
    EXPECT_NE(seen.files[0], folder.W("print.pdf"));
    EXPECT_EQ(fs::path(reru::WideToUtf8(seen.files[0])).parent_path(), folder.P("").parent_path());
    // While the job ran, the file named was as it was before.
    for (const std::string& during : seen.target) EXPECT_EQ(during, before);
    EXPECT_EQ(ended, c.replaced);
    EXPECT_EQ(Read(target), c.replaced ? "%PDF-1.4\npage\npage\n%%EOF\n" : (c.earlier ? "earlier" : ""));
    EXPECT_EQ(fs::exists(target), c.replaced || c.earlier);
    if (c.replaceFails) {
      EXPECT_EQ(error.code, EIO);
    }
    // Nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.P(""))) {
      ++files;
      EXPECT_EQ(entry.path().filename(), "print.pdf");
    }
    EXPECT_EQ(files, c.replaced || c.earlier ? 1 : 0);
  }
}

// A file that may not be written is refused as a save refuses it, before anything is printed;
// the printer is asked nothing and the file keeps what it held.
TEST(SafePrintFile, AReadOnlyFileIsRefusedBeforeTheJob) {
  tvtest::TempFolder folder;
  const fs::path target = folder.P("print.pdf");
  std::ofstream(target, std::ios::binary) << "earlier";
  ::chmod(target.c_str(), 0444);
  TSeen seen;
  auto made = std::make_unique<TFilePrinter>(folder.W("print.pdf"), target, seen);
  TFilePrinter* inner = made.get();
  reru::CSafePrintFile printer(std::move(made));
  const reru::CWriteErrorScope scope;
  EXPECT_FALSE(printer.BeginDoc(L"job"));
  EXPECT_EQ(inner->begun, 0);
  EXPECT_EQ(scope.Error().code, EACCES);
  EXPECT_TRUE(scope.Error().readOnlyFile);
  EXPECT_EQ(Read(target), "earlier");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.P("")), fs::directory_iterator()), 1);
}

// A printer of the desktop is printed on as it is: its job begins and ends there, and a cancelled
// one cannot be taken back.
TEST(SafePrintFile, ADesktopPrinterIsPrintedOnAsItIs) {
  tvtest::TempFolder folder;
  TSeen seen;
  auto made = std::make_unique<TFilePrinter>(L"", folder.P("none"), seen);
  TFilePrinter* inner = made.get();
  reru::CSafePrintFile printer(std::move(made));
  EXPECT_EQ(printer.OutputFile(), L"");
  EXPECT_TRUE(printer.BeginDoc(L"job"));
  EXPECT_FALSE(printer.AbandonDoc());
  EXPECT_TRUE(printer.EndDoc());
  EXPECT_EQ(inner->begun, 1);
  EXPECT_EQ(inner->ended, 1);
  EXPECT_TRUE(seen.files.empty());
  EXPECT_TRUE(fs::is_empty(folder.P("")));
}

}  // namespace
