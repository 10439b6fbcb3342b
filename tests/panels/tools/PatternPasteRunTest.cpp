// The brush palette's pattern paste from start to end: the dialog's OK state, the question before a
// large fill, the fill as one undo step with its debug line and refresh, and the preview's anchor.

// The brush headers come before any Qt header (Qt's keyword macros would rename their members).
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/TexturePropertyWin.h"
#include "panels/tools/PatternPasteRun.h"

#include "tests/panels/tools/ToolWindowsFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "image/Image32.h"
#include "edit/TextureFill.h"
#include "foundation/DebugLog.h"
#include "platform/MessageBox.h"
#include "tests/fileformats/pictures/PictureFiles.h"
#include "view/MangaViewFilter.h"

namespace {

using reru::CMangaLayer;

// The tool windows' host, also noting the debug lines and the re-layouts.
class PasteHost : public tw::Host {
 public:
  void DebugLog(const std::wstring& line) override { lines.push_back(line); }
  void RelayoutAfterResize() override { calls.push_back("relayout"); }
  std::vector<std::wstring> lines;
};

// The brush windows' host sees the same document.
class BrushHost : public IBrushWindowHost {
 public:
  explicit BrushHost(PasteHost& tools) : tools_(tools) {}
  reru::CMangaEngine* Document() override { return tools_.Document(); }
  reru::CMangaView* View() override { return tools_.View(); }

 private:
  PasteHost& tools_;
};

// Paints what it is given green, so that a fill shows.
class GreenWorkers : public reru::ITextureFillWorkers {
 public:
  void FillTextureTiles1(reru::CImageTile32* dst32, reru::CImageTile8*, reru::CImageTile1*,
                         const reru::CImageTile8*, const reru::CImageTile1&, const reru::NRECT& rect, double,
                         double, const reru::CDither&, const reru::TFilterTextureInfo&) override {
    ++calls;
    if (dst32 == nullptr) return;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x) dst32->SetPixel(x, y, 0xFF00FF00u);
  }
  int calls = 0;
};

class PatternPasteRun : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    auto host = std::make_unique<PasteHost>();
    host_ = host.get();
    InstallToolWindowHost(std::move(host));
    InstallBrushWindowHost(std::make_unique<BrushHost>(*host_));
    previousWorkers_ = reru::InstallTextureFillWorkers(&workers_);
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      questions_.push_back(r.text);
      return answer_;
    });
    reru::PatternPasteSource().Reset();
    dialog_ = NewForm<TFormTextureProperty>(FormsApp());

    pictest::BmpSpec bmp;
    bmp.width = 16;
    bmp.height = 2;
    bmp.bitCount = 1;
    bmp.palette = {0xFFFFFF, 0};
    bmp.rows = {pictest::Bytes{0xF0, 0x0F}, pictest::Bytes{0x00, 0x00}};
    pattern_ = folder_.Write("ink.bmp", pictest::MakeBmp(bmp));
  }
  void TearDown() override {
    TObject::Free(dialog_);
    Pump();
    plat::InstallMessageBox(previousBox_);
    reru::InstallTextureFillWorkers(previousWorkers_);
    InstallBrushWindowHost(nullptr);
    InstallToolWindowHost(nullptr);
    reru::SetLanguage(language_);
  }

  tw::Document& OpenDocument(int width = 256, int height = 256) {
    host_->document = std::make_unique<tw::Document>(host_->control);
    if (width != 256 || height != 256) {
      host_->document->engine.NewDocument(width, height, 2);
      host_->document->view.SetEngine(&host_->document->engine);
    }
    return *host_->document;
  }

  // Runs `then` once the dialog, shown, has prepared its pattern (or has closed).
  void WhenPrepared(std::function<void()> then) {
    QTimer::singleShot(0, [this, then] {
      if (dialog_->Visible() && dialog_->PreparationPending())
        WhenPrepared(then);
      else
        then();
    });
  }

  // Pastes the pattern, noting whether OK was enabled once the dialog had its pattern, and closes
  // the dialog with OK (when enabled) or Cancel.
  bool Paste(bool pressOk) {
    bool okEnabled = false;
    WhenPrepared([&] {
      okEnabled = dialog_->BitBtnOk->Enabled();
      dialog_->SetModalResult(pressOk && okEnabled ? mrOk : mrCancel);
    });
    PastePattern(pattern_);
    return okEnabled;
  }

  std::string LastUndoLabel() {
    const reru::TUndoData* last = host_->document->event.GetUndo()->NextUndo();
    return last != nullptr ? last->label : std::string();
  }

  PasteHost* host_ = nullptr;
  TFormTextureProperty* dialog_ = nullptr;
  GreenWorkers workers_;
  reru::ITextureFillWorkers* previousWorkers_ = nullptr;
  plat::MessageBoxImpl previousBox_;
  std::vector<std::wstring> questions_;
  int answer_ = plat::kMsgOk;
  pictest::TempFolder folder_;
  std::wstring pattern_;
  int language_ = 0;
};

TEST_F(PatternPasteRun, WithoutADocumentTheDialogOpensWithOkOffAndNothingHappens) {
  EXPECT_FALSE(Paste(true));
  EXPECT_EQ(workers_.calls, 0);
  EXPECT_TRUE(host_->calls.empty());
  // The source was still loaded and described.
  EXPECT_EQ(dialog_->Source().depth, 1);
  EXPECT_EQ(dialog_->StatusBar->SimpleText(), L"16 * 2 pixel (1bpp)");
  EXPECT_FALSE(dialog_->LabelHue->Enabled());
}

TEST_F(PatternPasteRun, ABrokenPatternIsReportedAndNothingElseIsPasted) {
  tw::Document& d = OpenDocument();
  ASSERT_TRUE(Paste(false));  // the good pattern is the source now
  const std::wstring broken = folder_.Write("broken.png", pictest::Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A});
  // The dialog shows before the file is read; when it does not read, the dialog closes by itself.
  bool openAfterReading = true;
  WhenPrepared([&] {
    openAfterReading = dialog_->Visible();
    if (openAfterReading) dialog_->SetModalResult(mrOk);
  });
  PastePattern(broken);
  Pump();
  EXPECT_FALSE(openAfterReading);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], L"Unsupported file format.\n\nbroken.png");
  EXPECT_EQ(workers_.calls, 0);
  EXPECT_EQ(LastUndoLabel(), "");
  EXPECT_FALSE(d.view.GetFilter()->IsActive());
  EXPECT_EQ(dialog_->Source().depth, 1);
}

TEST_F(PatternPasteRun, OkIsOffOnLayersThatCannotTakePixels) {
  struct Case {
    const char* what;
    int kind;
    bool visible, locked, ok;
  } cases[] = {
      {"raster", CMangaLayer::k32bpp, true, false, true}, {"vector", CMangaLayer::kVector, true, false, false},
      {"folder", CMangaLayer::kFolder, true, false, false}, {"hidden", CMangaLayer::k32bpp, false, false, false},
      {"locked", CMangaLayer::k32bpp, true, true, false},
  };
  for (const Case& c : cases) {
    tw::Document& d = OpenDocument();
    CMangaLayer* layer = d.engine.GetCurrentLayer();
    layer->SetType(c.kind);
    layer->SetVisible(c.visible);
    layer->SetLocked(c.locked);
    EXPECT_EQ(Paste(false), c.ok) << c.what;
    // Cancelled: the preview is ended, the canvas redrawn, the document unchanged.
    EXPECT_FALSE(d.view.GetFilter()->IsActive()) << c.what;
    EXPECT_EQ(LastUndoLabel(), "") << c.what;
    EXPECT_EQ(workers_.calls, 0) << c.what;
  }
}

// The debug log, shown: the paste preview puts its times into the status line.
struct StatusLog : reru::IDebugLog {
  bool Visible() override { return true; }
  void Status(const std::wstring& text) override { status = text; }
  std::wstring status;
};

TEST_F(PatternPasteRun, OkFillsAsOneUndoStepWithItsDebugLineAndRefresh) {
  tw::Document& d = OpenDocument();
  d.view.CenterOn(100, 60);
  StatusLog log;
  reru::IDebugLog* previousLog = reru::InstallDebugLog(&log);
  ASSERT_TRUE(Paste(true));
  reru::InstallDebugLog(previousLog);
  EXPECT_EQ(log.status.rfind(L"[Filter Preview] Work: ", 0), 0u);
  EXPECT_NE(log.status.find(L" ms   Filter: "), std::wstring::npos);
  EXPECT_NE(log.status.find(L" ms   View: "), std::wstring::npos);
  for (const std::wstring& line : host_->lines) EXPECT_EQ(line.find(L"[Filter Preview]"), std::wstring::npos);
  EXPECT_EQ(workers_.calls, 1);
  EXPECT_EQ(LastUndoLabel(), "Fill (Texture)");
  EXPECT_EQ(d.engine.GetCurrentLayer()->GetTile32().GetPixel(10, 10), 0xFF00FF00u);
  EXPECT_TRUE(questions_.empty());
  // The pattern was anchored at the view's centre when the dialog opened.
  EXPECT_EQ(dialog_->originX, 100);
  EXPECT_EQ(dialog_->originY, 60);
  ASSERT_FALSE(host_->lines.empty());
  EXPECT_EQ(host_->lines.back().rfind(L"Texture (Src 1): ", 0), 0u);
  // Preview redraws while open; after OK the re-layout, then the preview's end and a last redraw.
  ASSERT_GE(host_->calls.size(), 3u);
  EXPECT_EQ(host_->calls[host_->calls.size() - 2], "relayout");
  EXPECT_EQ(host_->calls.back(), "redraw");
  EXPECT_FALSE(d.view.GetFilter()->IsActive());
  // The second paste of the same pattern does not read its file again.
  const int read = dialog_->Source().filesRead;
  Paste(false);
  EXPECT_EQ(dialog_->Source().filesRead, read);
}

TEST_F(PatternPasteRun, LargeAreasAskFirstAndASelectionCountsItsTiles) {
  struct Case {
    int width, height;
    bool select, asked;
    int answer;
    bool filled;
  } cases[] = {
      {2048, 2047, false, false, plat::kMsgOk, true},
      {2048, 2048, false, true, plat::kMsgCancel, false},
      {2048, 2048, false, true, plat::kMsgOk, true},
      {2048, 2048, true, false, plat::kMsgOk, true},  // a selection inside one tile: 128 x 128
  };
  for (const Case& c : cases) {
    tw::Document& d = OpenDocument(c.width, c.height);
    if (c.select) {
      d.engine.GetSelects().ActiveItem()->GetImage().SetPixel(1000, 1000, 255);
      d.engine.GetSelects().ActiveItem()->UpdateAll();
    }
    questions_.clear();
    answer_ = c.answer;
    workers_.calls = 0;
    ASSERT_TRUE(Paste(true)) << c.width << " x " << c.height;
    ASSERT_EQ(questions_.size(), c.asked ? 1u : 0u) << c.width << " x " << c.height;
    if (c.asked) {
      EXPECT_EQ(questions_[0], L"Proceed to paste in a large range?\n\n2048 * 2048 pixel");
    }
    EXPECT_EQ(workers_.calls, c.filled ? 1 : 0) << c.width << " x " << c.height;
    EXPECT_EQ(LastUndoLabel(), c.filled ? "Fill (Texture)" : "") << c.width << " x " << c.height;
  }
}

// FNV-1a over the pixels of a picture, row by row.
template <class TImage>
std::uint64_t PixelHash(const TImage& image) {
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      std::uint32_t p = image.GetPixel(x, y);
      for (int i = 0; i < 4; ++i, p >>= 8) h = (h ^ (p & 0xFFu)) * 1099511628211ull;
    }
  return h;
}

// A colour pattern, large enough for the dialog's picture to come from the mipmap (at least four
// times the picture box each way) or small enough to be repeated over it.
std::wstring WriteColourPattern(const pictest::TempFolder& folder, const std::string& name, int width, int height) {
  pictest::PngSpec png;
  png.width = width;
  png.height = height;
  for (int y = 0; y < height; ++y) {
    pictest::Bytes row;
    for (int x = 0; x < width; ++x) {
      row.push_back(static_cast<std::uint8_t>(x * 7 + y));
      row.push_back(static_cast<std::uint8_t>((x ^ y) * 3));
      row.push_back(static_cast<std::uint8_t>(y * 5 - x));
    }
    png.rows.push_back(row);
  }
  pictest::WritePng(folder.Utf8(name), png);
  return folder.Path(name);
}

// The dialog's picture of the pattern and the canvas preview it opens with, pinned to what they
// were when both were made before the dialog showed (they are made after it shows now).
TEST_F(PatternPasteRun, ThePreparedPicturesKeepTheirBytes) {
  struct Case {
    const char* name;
    int width, height;
    std::uint64_t picture, canvas;
  } cases[] = {
      {"large.png", 1300, 1200, 0x0c0d67e5eaee46f3ull, 0x6b2a7fad881d4383ull},
      {"small.png", 90, 70, 0x200b584a9cd1e053ull, 0xe0bd3237e53ca7d3ull},
  };
  for (const Case& c : cases) {
    tw::Document& d = OpenDocument();
    d.view.CenterOn(100, 60);
    pattern_ = WriteColourPattern(folder_, c.name, c.width, c.height);
    std::uint64_t canvas = 0;
    WhenPrepared([&] {
      canvas = PixelHash(d.view.GetFilter()->GetImage32());
      dialog_->SetModalResult(mrCancel);
    });
    PastePattern(pattern_);
    EXPECT_EQ(PixelHash(dialog_->previewImage), c.picture) << c.name;
    EXPECT_EQ(canvas, c.canvas) << c.name;
  }
}

// The dialog is on screen before the pattern is read: at its first turn of the event loop the file
// is unread, the picture is empty (the checkerboard) and Paste is off; once prepared, the picture
// shows the pattern and Paste is on.
TEST_F(PatternPasteRun, TheDialogShowsBeforeItsPatternIsRead) {
  OpenDocument();
  pattern_ = WriteColourPattern(folder_, "page.png", 1300, 1200);
  const std::uint64_t before = PixelHash(dialog_->previewImage);
  const int read = dialog_->Source().filesRead;
  bool shown = false, pending = false, okWhileShown = true;
  int readWhileShown = -1;
  std::uint64_t pictureWhileShown = 0;
  QTimer::singleShot(0, [&] {
    shown = dialog_->Visible();
    pending = dialog_->PreparationPending();
    okWhileShown = dialog_->BitBtnOk->Enabled();
    readWhileShown = dialog_->Source().filesRead;
    pictureWhileShown = PixelHash(dialog_->previewImage);
  });
  EXPECT_TRUE(Paste(false));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(pending);
  EXPECT_FALSE(okWhileShown);
  EXPECT_EQ(readWhileShown, read);
  // The empty picture: the checkerboard of 4-pixel squares, white and light grey.
  reru::CImage32 empty(dialog_->previewImage.Width(), dialog_->previewImage.Height());
  empty.FillChecker(0xFFFFFFFFu, 0xFFE8E8E8u, 4);
  EXPECT_EQ(pictureWhileShown, PixelHash(empty));
  EXPECT_EQ(dialog_->Source().filesRead, read + 1);
  EXPECT_NE(PixelHash(dialog_->previewImage), before);
  EXPECT_FALSE(dialog_->PreparationPending());

  // The same pattern again: nothing to read, and its picture stays while the dialog opens.
  const std::uint64_t prepared = PixelHash(dialog_->previewImage);
  std::uint64_t pictureAgain = 0;
  QTimer::singleShot(0, [&] { pictureAgain = PixelHash(dialog_->previewImage); });
  EXPECT_TRUE(Paste(false));
  EXPECT_EQ(pictureAgain, prepared);
  EXPECT_EQ(PixelHash(dialog_->previewImage), prepared);
  EXPECT_EQ(dialog_->Source().filesRead, read + 1);
}

// The palette passes an entry of its pattern list, which may change while the dialog is up (the
// folder read again, a pattern added): the pattern read is still the one that was chosen.
TEST_F(PatternPasteRun, ThePatternChosenIsReadWhenTheListChangesWhileTheDialogShows) {
  OpenDocument();
  const std::wstring other = WriteColourPattern(folder_, "other.png", 90, 70);
  std::vector<std::wstring> list = {pattern_};
  QTimer::singleShot(0, [&] { list.front() = other; });
  WhenPrepared([&] { dialog_->SetModalResult(mrCancel); });
  PastePattern(list.front());
  EXPECT_EQ(dialog_->Source().depth, 1);
  EXPECT_EQ(dialog_->StatusBar->SimpleText(), L"16 * 2 pixel (1bpp)");
}

// Paste is off on a layer that cannot take pixels, and the status line says why, in the language
// of the interface; on a raster layer it is on and the line only describes the pattern.
TEST_F(PatternPasteRun, TheStatusLineSaysWhyPasteIsOff) {
  struct Case {
    const char* what;
    int kind;
    bool locked;
    int language;
    const wchar_t* reason;
  } cases[] = {
      {"raster", CMangaLayer::k32bpp, false, 1, L""},
      {"vector, English", CMangaLayer::kVector, false, 1, L"A pattern can only be pasted onto a raster layer."},
      {"vector, Japanese", CMangaLayer::kVector, false, 0, L"パターンはラスターレイヤーにのみ貼り付けられます"},
      {"vector, Chinese", CMangaLayer::kVector, false, 2, L"图案只能粘贴到栅格图层上"},
      {"folder", CMangaLayer::kFolder, false, 1, L"A pattern can only be pasted onto a raster layer."},
      {"locked", CMangaLayer::k32bpp, true, 1, L"Cannot edit because the layer is locked"},
  };
  for (const Case& c : cases) {
    reru::SetLanguage(c.language);
    tw::Document& d = OpenDocument();
    CMangaLayer* layer = d.engine.GetCurrentLayer();
    layer->SetType(c.kind);
    layer->SetLocked(c.locked);
    // Said from the start, before the pattern is read, and still said afterwards.
    std::wstring whileShown;
    QTimer::singleShot(0, [&] { whileShown = dialog_->StatusBar->SimpleText(); });
    const bool ok = Paste(false);
    const std::wstring reason = c.reason;
    EXPECT_EQ(ok, reason.empty()) << c.what;
    EXPECT_EQ(whileShown, reason) << c.what;
    const std::wstring described = L"16 * 2 pixel (1bpp)";
    EXPECT_EQ(dialog_->StatusBar->SimpleText(), reason.empty() ? described : reason + L"   " + described) << c.what;
  }
}

// Closed before it had its pattern (Escape at once): the waiting work is dropped, so nothing is
// read, previewed or pasted, then or later.
TEST_F(PatternPasteRun, ClosedBeforeItsPatternIsReadNothingIsRead) {
  tw::Document& d = OpenDocument();
  const int read = dialog_->Source().filesRead;
  QTimer::singleShot(0, [&] { dialog_->SetModalResult(mrOk); });
  PastePattern(pattern_);
  Pump();
  EXPECT_FALSE(dialog_->PreparationPending());
  EXPECT_EQ(dialog_->Source().filesRead, read);
  EXPECT_EQ(workers_.calls, 0);
  EXPECT_EQ(LastUndoLabel(), "");
  EXPECT_TRUE(questions_.empty());
  EXPECT_FALSE(d.view.GetFilter()->IsActive());
}

}  // namespace
