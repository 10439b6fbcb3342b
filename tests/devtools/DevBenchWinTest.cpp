/*
 * Drives the developer bench window through its buttons and menu handlers and reads the results
 * back from its memo. The fixture replaces what would vary between machines: small run sizes, a
 * clock that steps 7 ms per reading, scripted file dialogs and menus, and a temporary folder for
 * the files. Tests that need a document attach a host built on a real engine set; the others run
 * without one. The memo already holds the machine report when the form is made, so a test that
 * compares whole contents either clears it first or uses a run that replaces it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devtools/BenchWindow.h"
#include "devtools/DevBenchWin.h"
#include "devtools/MangaEngineSet.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpContainer.h"
#include "foundation/ChunkPack.h"
#include "foundation/TextConvert.h"
#include "platform/Cursor.h"
#include "forms/Dialogs.h"
#include "forms/Menus.h"
#include "tests/devtools/BenchTestSupport.h"
#include "tests/forms/FormsTestApp.h"
#include "view/MangaView.h"

namespace fs = std::filesystem;

namespace {

// A clock that notes, at every reading, whether the wait cursor shows.
class CursorWatchingClock : public reru::IBenchClock {
 public:
  // The step is added before the value is returned, so two readings in a row lie 7 apart and a run
  // with one start and one stop takes exactly 7 ms.
  std::uint32_t NowMs() override {
    waiting.push_back(plat::CurrentCursor() == plat::kWaitCursor);
    now += 7;
    return now;
  }
  std::uint32_t now = 100;
  std::vector<bool> waiting;
};

// A document of the engine set standing in for the active document window.
class DocumentHost : public IDevBenchHost {
 public:
  // Layer 0 gets a known colour, which the import test looks for after reading the exported file
  // back.
  DocumentHost() {
    set.NewDocument(64, 48, 600);
    set.SetViewSize(64, 48);
    set.GetView()->CenterOn(32, 24);
    set.GetEngine()->GetLayer(0)->GetTile32().Fill(0xFF336699u);
  }
  // Hands out pointers to the host's own engine, view and window, so the host has to outlive their
  // use by the form.
  bool ActiveDocument(reru::TBenchDocument& document) override {
    if (!open) return false;
    document = {set.GetEngine(), set.GetView(), &window};
    return true;
  }
  void CenterActiveLayer() override { ++centred; }
  void RefreshAfterImport() override { ++refreshed; }
  std::string SettingsFolder() override { return folder; }

  bool open = true;
  int centred = 0;
  int refreshed = 0;
  std::string folder;
  reru::CMangaEngineSet set;
  reru::CBenchWindow window{64, 48};
};

class DevBenchWindow : public ::testing::Test {
 protected:
  // The folder name carries the test name, so tests of this fixture do not share files. Sizes and
  // clock are set after the form is made, so the opening report does not add to the clock's
  // readings.
  void SetUp() override {
    FormsApp();
    dir_ = fs::temp_directory_path() /
           ("tv_devbench_win_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    host_.folder = dir_.string() + "/";
    form_.reset(NewForm<TFormDevBench>(nullptr));
    form_->Context().sizes = bt::SmallSizes();
    form_->Context().clock = &clock_;
  }
  // The dialog and menu scripts live outside the fixture, and their lambdas hold references into
  // the test, so they are replaced by empty ones before those objects go. The form is destroyed
  // before its folder is removed.
  void TearDown() override {
    SetFileDialogScript({});
    SetPopupMenuScript({});
    form_.reset();
    fs::remove_all(dir_);
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const UnicodeString& line : form_->Memo->Lines()) out.push_back(reru::WideToUtf8(line));
    return out;
  }
  // Every file dialog answers with the path; the requests are kept.
  void AnswerDialogs(const fs::path& path) {
    // The path is captured by value because the script runs long after this call has returned.
    SetFileDialogScript([this, path](TFileDialogRequest& request) {
      // Copied before the answer is filled in, so the tests see the request just as the form made
      // it.
      requests_.push_back(request);
      request.Files = {reru::Utf8ToWide(path.string())};
      return true;
    });
  }

  fs::path dir_;
  CursorWatchingClock clock_;
  DocumentHost host_;
  std::vector<TFileDialogRequest> requests_;
  // Declared last, so it is destroyed first even without TearDown; the clock and the host it
  // points to are still there.
  std::unique_ptr<TFormDevBench> form_;
};

TEST_F(DevBenchWindow, OpensWithTheReportOfTheMachine) {
  // Read before the window is shown: the report is written while the form is being made.
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_NE(lines[0].find(" Processor(s)"), std::string::npos);
  EXPECT_NE(lines[1].find(" ppi (PixelsPerInch)"), std::string::npos);
  EXPECT_NE(lines[2].find(" dpi ( LOGPIXELS X,Y )"), std::string::npos);
  EXPECT_EQ(form_->Caption(), L"Dev Bench");
  form_->Show();
  Pump();
  EXPECT_EQ(form_->ClientWidth(), TFormDevBench::kClientWidth);
  EXPECT_EQ(form_->ClientHeight(), TFormDevBench::kClientHeight);
  form_->Hide();
}

// The window is made at start-up among the others, half made: its report of the machine lets
// no event run meanwhile (a repaint of a half-made window is how start-up once crashed).
TEST(DevBenchCreation, TheReportOfTheMachineLetsNoEventRun) {
  FormsApp();
  bool ran = false;
  // A zero timer fires as soon as events are processed. Still unfired after the form is made, it
  // shows that no event ran; firing in Pump, it shows that the timer really was waiting.
  QTimer::singleShot(0, [&ran] { ran = true; });
  std::unique_ptr<TFormDevBench> form(NewForm<TFormDevBench>(nullptr));
  EXPECT_FALSE(form->Memo->Lines().empty());
  EXPECT_FALSE(ran);
  Pump();
  EXPECT_TRUE(ran);
}

TEST_F(DevBenchWindow, AButtonReplacesTheLinesAndTimesEveryRunUnderTheWaitCursor) {
  const plat::CursorToken before = plat::CurrentCursor();
  form_->ButtonFillTest1->Click();
  const std::vector<std::string> lines = Lines();
  // The click drops the opening report and leaves one line for each of the three runs. A start and
  // a stop for each makes the six clock readings checked below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Fill Once: 7 ms");
  EXPECT_EQ(lines[1].rfind("Fill PS: ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Fill Cache: ", 0), 0u);
  // Each start and stop reads the clock with the wait cursor up; afterwards the cursor is back.
  ASSERT_EQ(clock_.waiting.size(), 6u);
  for (bool waiting : clock_.waiting) EXPECT_TRUE(waiting);
  EXPECT_EQ(plat::CurrentCursor(), before);

  clock_.waiting.clear();
  // The timer pair used directly keeps the same rule as a button: the wait cursor is up at both
  // readings and the earlier cursor is back afterwards.
  form_->StartTimer();
  form_->StopTimer();
  EXPECT_EQ(form_->Elapsed(), 7u);
  EXPECT_EQ(clock_.waiting, (std::vector<bool>{true, true}));
  EXPECT_EQ(plat::CurrentCursor(), before);
}

TEST_F(DevBenchWindow, EachLineIsShownAsItComes) {
  form_->Show();
  Pump();
  form_->Memo->ClearLines();
  bool handled = false;
  QTimer::singleShot(0, [&handled] { handled = true; });
  // The waiting timer fires inside AddLine, so adding a line processes events and the window can
  // repaint in the middle of a run. The report made at creation must not do this.
  form_->AddLine("first");
  EXPECT_TRUE(handled);
  EXPECT_EQ(Lines(), std::vector<std::string>{"first"});
  form_->Hide();
}

TEST_F(DevBenchWindow, WithoutADocumentTheDocumentRunsFindNone) {
  form_->SetHost(nullptr);
  // Each of these two handlers replaces the memo, so the message stands alone both times instead
  // of adding up.
  form_->ButtonUVClick(form_->ButtonUV);
  EXPECT_EQ(Lines(), std::vector<std::string>{"No Active Child"});
  form_->ButtonUV2Click(form_->ButtonUV2);
  EXPECT_EQ(Lines(), std::vector<std::string>{"No Active Child"});

  AnswerDialogs(dir_ / "never.tvp");
  // SaveFast empties the memo before it finds that there is no document, while the three handlers
  // after it leave the lines as they are. None of the four gets as far as a file dialog, hence the
  // empty request list.
  form_->ItemTvpSaveFastClick(form_->ItemTvpSaveFast);
  EXPECT_TRUE(Lines().empty());
  form_->AddLine("kept");
  form_->ItemTvpSaveAllClick(form_->ItemTvpSaveAll);
  form_->ItemTvpSaveDiffClick(form_->ItemTvpSaveDiff);
  form_->ItemTvpImportDiffClick(form_->ItemTvpImportDiff);
  EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
  EXPECT_TRUE(requests_.empty());
  EXPECT_FALSE(fs::exists(dir_ / "never.tvp"));
}

TEST_F(DevBenchWindow, ValidTvpTellsAGoodFileFromOneWhosePackLacksALayerChunk) {
  // The layer names its pixel chunk "layer0img". The file without that chunk in its pack has to be
  // found invalid although its header and XML are well formed.
  const std::string xml = "<Tovrin><Layers><Layer type=\"32bpp\" bin=\"layer0img\" /></Layers></Tovrin>";
  // Builds name.tvp by way of a separate pack and XML file. A failed ASSERT inside returns from
  // the lambda alone, so the test itself would carry on.
  auto write = [&](const char* name, const std::vector<std::string>& chunks) {
    const fs::path packPath = dir_ / (std::string(name) + ".tvrbin");
    {
      // The pack is closed before its size is taken, as that size goes into the header.
      reru::CPackerEncode pack;
      ASSERT_TRUE(pack.Open(reru::Utf8ToWide(packPath.string())));
      const std::uint8_t data[4] = {1, 2, 3, 4};
      for (const std::string& chunk : chunks) ASSERT_TRUE(pack.AddChunk(data, sizeof data, chunk, 1));
      ASSERT_TRUE(pack.Close());
    }
    const fs::path xmlPath = dir_ / (std::string(name) + ".tvr");
    std::FILE* f = std::fopen(xmlPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(xml.c_str(), f);
    std::fclose(f);
    // Joined by hand: the joining routine itself refuses a pack without the layer's pixels.
    const std::uintmax_t packSize = fs::file_size(packPath);
    reru::TTvpHeader header;
    reru::InitTvpHeader(header);
    // The header holds the byte counts of the two parts that follow it, first the XML and then the
    // pack. The three writes below have to keep that order.
    header.xmlSize = static_cast<std::uint32_t>(xml.size());
    header.packSize = static_cast<std::uint32_t>(packSize);
    std::uint8_t bytes[reru::kTvpHeaderSize];
    reru::EncodeTvpHeader(header, bytes);
    std::vector<char> pack(packSize);
    std::FILE* in = std::fopen(packPath.c_str(), "rb");
    ASSERT_EQ(std::fread(pack.data(), 1, pack.size(), in), pack.size());
    std::fclose(in);
    std::FILE* out = std::fopen((dir_ / (std::string(name) + ".tvp")).c_str(), "wb");
    std::fwrite(bytes, 1, sizeof bytes, out);
    std::fwrite(xml.data(), 1, xml.size(), out);
    std::fwrite(pack.data(), 1, pack.size(), out);
    std::fclose(out);
  };
  write("good", {"thumb", "layer0img"});
  write("nolayer", {"thumb"});

  form_->Memo->ClearLines();
  // This line must survive both checks, which shows that the button adds to the memo instead of
  // replacing it.
  form_->AddLine("kept");
  for (const char* name : {"good", "nolayer"}) {
    AnswerDialogs(dir_ / (std::string(name) + ".tvp"));
    form_->ButtonValidTvp->Click();
  }
  // Each check adds three lines: a blank, the path and the verdict. With the kept line that makes
  // 1 + 3 + 3 = 7, the count that the cancelled dialog must leave unchanged.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"kept", "", (dir_ / "good.tvp").string(), "Valid TVP",
                                               "", (dir_ / "nolayer.tvp").string(), "Invalid TVP"}));
  ASSERT_EQ(requests_.size(), 2u);
  ASSERT_EQ(requests_[0].Filters.size(), 1u);
  EXPECT_EQ(requests_[0].Filters[0].Description, L"TVP (*.tvp)");
  EXPECT_FALSE(requests_[0].Save);

  // A cancelled dialog adds nothing.
  SetFileDialogScript([](TFileDialogRequest&) { return false; });
  form_->ButtonValidTvp->Click();
  EXPECT_EQ(Lines().size(), 7u);
}

TEST_F(DevBenchWindow, SaveFastGivesABareNameTheTvpExtensionAndReportsTheSteps) {
  form_->SetHost(&host_);
  AnswerDialogs(dir_ / "fast");
  form_->ItemTvpSaveFastClick(form_->ItemTvpSaveFast);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_TRUE(requests_[0].Save);
  // A default extension in the form of a filter pattern, with its star, would turn "fast" into
  // "fast.*.tvp"; the file checks below look for both names.
  EXPECT_EQ(requests_[0].DefaultExt.find(L'*'), std::wstring::npos);
  EXPECT_TRUE(fs::exists(dir_ / "fast.tvp"));
  EXPECT_FALSE(fs::exists(dir_ / "fast.*.tvp"));
  EXPECT_TRUE(reru::ValidateTvp(reru::Utf8ToWide((dir_ / "fast.tvp").string())));
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("SaveFast: ", 0), 0u);
  EXPECT_EQ(lines[1], "Save Success");
  EXPECT_EQ(lines[2], "");

  // Cancelled, the memo is left empty and nothing is written.
  SetFileDialogScript([](TFileDialogRequest&) { return false; });
  form_->ItemTvpSaveFastClick(form_->ItemTvpSaveFast);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DevBenchWindow, TheTvpMenuOpensAtTheButtonAndExportsTheActiveDocument) {
  form_->SetHost(&host_);
  form_->Show();
  Pump();
  // Starts at a point that is not the button's corner, so a menu that never opened cannot pass the
  // comparison.
  TPoint at{-1, -1};
  // Stands in for the user: it notes where the menu opens and picks the full export. For another
  // menu it picks nothing.
  SetPopupMenuScript([&](TPopupMenu* menu, int x, int y) -> TMenuItem* {
    at = {x, y};
    return menu == form_->PopupMenuTvp ? form_->ItemTvpSaveAll : nullptr;
  });
  AnswerDialogs(dir_ / "all");
  form_->Memo->ClearLines();
  form_->ButtonTvpTest->Click();
  const TPoint corner = form_->ButtonTvpTest->ClientToScreen({0, 0});
  EXPECT_EQ(at, corner);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_NE(requests_[0].Options & ofOverwritePrompt, 0);
  EXPECT_EQ(requests_[0].Filters[0].Description, L"test export (*.tvp)");
  EXPECT_TRUE(reru::ValidateTvp(reru::Utf8ToWide((dir_ / "all.tvp").string())));
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].rfind("Export: ", 0), 0u);

  // A file that cannot be written says so instead of standing as a timing.
  AnswerDialogs(dir_ / "no" / "such" / "folder.tvp");
  form_->ItemTvpSaveDiffClick(form_->ItemTvpSaveDiff);
  // The memo is not cleared between the exports. The first line is still the timing from before,
  // and the failed export adds two, the message being the last.
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[2], "Export Failed");
  form_->Hide();
}

TEST_F(DevBenchWindow, ImportDiffReadsIntoTheActiveDocumentAndRefreshesTheWindows) {
  form_->SetHost(&host_);
  AnswerDialogs(dir_ / "source.tvp");
  form_->ItemTvpSaveAllClick(form_->ItemTvpSaveAll);
  ASSERT_TRUE(fs::exists(dir_ / "source.tvp"));
  // The layer is painted over after the export, so the old colour can come back only from the
  // file.
  host_.set.GetEngine()->GetLayer(0)->GetTile32().Fill(0xFF000000u);
  form_->Memo->ClearLines();
  form_->ItemTvpImportDiffClick(form_->ItemTvpImportDiff);
  // The host counts the calls: one import asks for one refresh of the windows.
  EXPECT_EQ(host_.refreshed, 1);
  EXPECT_EQ(host_.set.GetEngine()->GetLayer(0)->GetTile32().GetPixel(5, 5), 0xFF336699u);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DevBenchWindow, TheUnlabelledButtonTimesTheLayerCentring) {
  form_->SetHost(&host_);
  form_->ButtonExperiment->Click();
  EXPECT_EQ(host_.centred, 1);
  // The lines are compared whole, so the opening report must be gone. What is left is a blank and
  // the time, 7 ms for one start and one stop.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "Done: 7 ms"}));
  EXPECT_EQ(form_->ButtonExperiment->Caption(), L"");
}

}  // namespace
