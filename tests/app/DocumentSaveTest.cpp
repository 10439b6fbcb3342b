// The document save of a document window: the writer chosen by extension, the Save-As dialog,
// backups, side files, the export flattening and what changes once a file is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SaveHooks.h"
#include "app/SaveNames.h"
#include "document/MangaVector.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvrFile.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/TextConvert.h"
#include "forms/Dialogs.h"
#include "tests/foundation/FileSizeCap.h"
#include "tests/foundation/ShownReports.h"
#include "tests/foundation/TempFolder.h"
#include "tests/app/ChildFixture.h"
// Qt last: its keyword macros must not reach the engine headers.
#include <QImage>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PNG colour type from the header: 0 grey, 2 RGB, 6 RGBA.
int PngColourType(const fs::path& p) {
  const Bytes b = ReadBytes(p);
  return b.size() > 25 ? static_cast<unsigned char>(b[25]) : -1;
}

QImage ReadImage(const fs::path& p) { return QImage(QString::fromStdString(p.string())); }

// ---------------------------------------------------------------------------------------------
// Names, sizes and bytes worked out before anything is written.

TEST(SaveNames, BackupStampsHaveTwoDigitFieldsAfterTheYear) {
  struct Case {
    int y, mo, d, h, mi, s;
    const wchar_t* stamp;
  };
  const Case cases[] = {
      {2018, 12, 29, 9, 5, 7, L"20181229-0905-07"},
      {2024, 1, 2, 23, 59, 0, L"20240102-2359-00"},
      {999, 10, 10, 0, 0, 9, L"9991010-0000-09"},
  };
  for (const Case& c : cases) EXPECT_EQ(savenames::BackupStamp(c.y, c.mo, c.d, c.h, c.mi, c.s), c.stamp);
  EXPECT_EQ(savenames::BackupName(L"/w/page.v2.tvr", L"_backup_", L"S", L".tvrbin"),
            L"/w/_backup_/page.v2_S.tvrbin");
}

TEST(SaveNames, TheSaveAsEntryFollowsTheDocumentsExtension) {
  struct Case {
    const wchar_t* name;
    int entry;
  };
  const Case cases[] = {
      {L"/w/a.tvr", 2}, {L"/w/a.psd", 3}, {L"/w/a.PNG", 4}, {L"/w/a.bmp", 5},  {L"/w/a.jpg", 6},
      {L"/w/a.JPEG", 6}, {L"/w/a.tif", 7}, {L"/w/a.tiff", 7}, {L"/w/a.tvp", 1}, {L"/w/a.gif", 1},
      {L"/w.x/noext", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(savenames::SaveAsFilterIndex(c.name), c.entry) << c.name;
  const std::vector<TFileFilter> filters = ParseFileFilter(savenames::SaveAsFilter(L"tovrin+"));
  ASSERT_EQ(filters.size(), 7u);
  EXPECT_EQ(filters[0].Description, L"tovrin+ (*.tvp)");
  EXPECT_EQ(filters[1].Description, L"tovrin+ (*.tvr+.tvrbin)");
  EXPECT_EQ(filters[6].Patterns.at(0), L"*.tif");
}

TEST(SaveNames, SideFilesAreNamedAfterTheStemAndThumbnailsFitTheCanvas) {
  EXPECT_EQ(savenames::ThumbnailName(L"/d/w/page.tvp", true, L"_thumb_"), L"/d/w/_thumb_/page.png");
  EXPECT_EQ(savenames::ThumbnailName(L"/d/w/page.tvp", false, L"_thumb_"), L"/d/w/page_t.png");
  EXPECT_EQ(savenames::TextExportName(L"/d/w/page.tvr"), L"/d/w/page_t.txt");
  struct Case {
    int s, cw, ch, w, h;
  };
  const Case cases[] = {{256, 4000, 2000, 256, 128}, {256, 100, 50, 100, 50}, {256, 2000, 4000, 128, 256},
                        {64, 64, 64, 64, 64}};
  for (const Case& c : cases) {
    int w = 0;
    int h = 0;
    savenames::ThumbnailSize(c.s, c.cw, c.ch, w, h);
    EXPECT_EQ(w, c.w) << c.cw << "x" << c.ch;
    EXPECT_EQ(h, c.h) << c.cw << "x" << c.ch;
  }
}

// Text objects with these lines on a vector layer of the engine.
void AddTextObjects(reru::CMangaEngine& engine, const std::vector<std::vector<std::wstring>>& objects) {
  int index = 0;
  reru::CMangaLayer* layer = engine.AddVectorLayer(index, false);
  ASSERT_NE(layer, nullptr);
  for (const auto& lines : objects) {
    int j = 0;
    reru::CMangaVector* object = layer->GetVectors().Add(j);
    ASSERT_NE(object, nullptr);
    object->SetText(L"text");
    object->GetProp().type = reru::TMangaVectorProp::kText;
    object->GetTextBalloon().SetLines(lines);
  }
}

TEST(SaveNames, TheTextExportListsTheLinesOfEachTextObject) {
  reru::CMangaEngine engine(nullptr, nullptr);
  engine.NewDocument(100, 100, reru::CMangaLayer::k32bpp);
  bool any = true;
  EXPECT_EQ(savenames::ExportText(engine, any), L"");
  EXPECT_FALSE(any);
  AddTextObjects(engine, {{L"A", L"", L"B"}, {L"C"}});
  const std::wstring text = savenames::ExportText(engine, any);
  EXPECT_TRUE(any);
  EXPECT_EQ(text, L"A\nB\n\nC\n\n");
  EXPECT_EQ(savenames::Utf16FileBytes(text), std::string("\xFF\xFE" "A\0\n\0B\0\n\0\n\0C\0\n\0\n\0", 18));
  EXPECT_EQ(savenames::Utf16FileBytes(L"\x1F600"), std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6));
}

// ---------------------------------------------------------------------------------------------
// Saving through a document window.

// The export options dialog as a recorder: answers as set, remembers what it was shown.
struct TSaveLog {
  int exportCalls = 0;
  TExportDialogState shown;
  bool confirm = true;
  bool uncheckAlpha = false;
  int chooseQuality = 0;  // 0 keeps the track bar
  std::vector<std::wstring> projectPages;
  int autoSaveResets = 0;
};

class TRecordingSave : public ISaveServices {
 public:
  explicit TRecordingSave(std::shared_ptr<TSaveLog> log) : log_(std::move(log)) {}
  bool ExportOptions(TExportDialogState& state) override {
    ++log_->exportCalls;
    log_->shown = state;
    if (log_->uncheckAlpha) state.alphaChecked = false;
    if (log_->chooseQuality != 0) state.jpegQuality = log_->chooseQuality;
    return log_->confirm;
  }
  void AutoSaveSaved(TMDIChild&) override { ++log_->autoSaveResets; }
  void ProjectPageSaved(const std::wstring& path) override { log_->projectPages.push_back(path); }

 private:
  std::shared_ptr<TSaveLog> log_;
};

class DocumentSave : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    saveLog_ = std::make_shared<TSaveLog>();
    ShellHooks().save = std::make_unique<TRecordingSave>(saveLog_);
    form_->FSettingsFolder = dir_.W("settings/");
    fs::create_directories(dir_.P("settings"));
  }
  void TearDown() override {
    SetFileDialogScript({});
    ChildFixture::TearDown();
  }

  // The next file dialogs answer with these names (relative to the test folder), or cancel for
  // an empty one; each request is kept.
  void AnswerDialogs(std::vector<std::string> names) {
    auto queue = std::make_shared<std::vector<std::string>>(std::move(names));
    SetFileDialogScript([this, queue](TFileDialogRequest& request) {
      requests_.push_back(request);
      if (queue->empty()) return false;
      const std::string name = queue->front();
      queue->erase(queue->begin());
      if (name.empty()) return false;
      request.Files = {dir_.W(name)};
      return true;
    });
  }

  // A window whose document has one layer of the kind, painted with a pattern in the rectangle.
  TMDIChild* Document(int kind, int width = 200, int height = 100) {
    TMDIChild* child = OpenDocument(width, height);
    reru::CMangaEngine* engine = child->Document();
    engine->NewDocument(width, height, kind);
    Paint(*engine->GetCurrentLayer(), 10, 20, 120, 60);
    return child;
  }
  static void Paint(reru::CMangaLayer& layer, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        if (layer.Is32bpp()) {
          layer.GetTile32().SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 0x010203 + y * 0x030100));
        } else if (layer.Is8bpp()) {
          layer.GetTile8().SetPixel(x, y, std::uint8_t(x + 2 * y));
        } else {
          layer.GetTile1().SetPixel(x, y, std::uint8_t((x + y) % 3 == 0));
        }
      }
    }
  }

  tvtest::TempFolder dir_;
  std::shared_ptr<TSaveLog> saveLog_;
  std::vector<TFileDialogRequest> requests_;
};

TEST_F(DocumentSave, SaveAsTvpThenPngWritesBothFilesAndTheDocumentTakesTheName) {
  TMDIChild* child = OpenDocument(200, 100);
  reru::CMangaEngine* engine = child->Document();
  engine->GetLayer(0)->GetTile32().Fill(0xFFFFFFFFu);
  Paint(*engine->GetLayer(0), 10, 20, 120, 60);
  engine->MarkModified();
  AnswerDialogs({"x.tvp", "x.png"});
  bool cancelled = true;
  ASSERT_TRUE(child->SaveAs(cancelled));
  EXPECT_FALSE(cancelled);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].FileName, L"Untitled");
  EXPECT_EQ(requests_[0].FilterIndex, 1);
  EXPECT_TRUE(requests_[0].Options & ofOverwritePrompt);
  EXPECT_EQ(engine->GetName(), dir_.W("x.tvp"));
  EXPECT_FALSE(engine->IsModified());
  EXPECT_EQ(form_->FConfig.LastSaveFile, dir_.W("x.tvp"));
  EXPECT_EQ(saveLog_->autoSaveResets, 1);
  EXPECT_TRUE(form_->FMRUFiles.Contains(dir_.W("x.tvp")));
  EXPECT_TRUE(form_->FMRUFolders.Contains(dir_.W("x.tvp").substr(0, dir_.W().size() - 1)));

  reru::CMangaEngine reopened(nullptr, nullptr);
  reru::CTVROpenInfo info;
  ASSERT_TRUE(reru::LoadTvpFile(reopened, dir_.W("x.tvp"), nullptr, info, nullptr));
  ASSERT_EQ(reopened.GetLayers().Count(), 1);
  EXPECT_EQ(reopened.GetLayer(0)->GetTile32().GetPixel(50, 40), engine->GetLayer(0)->GetTile32().GetPixel(50, 40));

  engine->MarkModified();
  ASSERT_TRUE(child->SaveAs(cancelled));
  EXPECT_FALSE(engine->IsModified()) << "a picture file is a save too";
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_EQ(requests_[1].FileName, L"x");
  EXPECT_EQ(requests_[1].InitialDir + L"/", dir_.W());
  EXPECT_TRUE(fs::exists(dir_.P("x.tvp")));
  EXPECT_EQ(engine->GetName(), dir_.W("x.png"));
  // One 32-bit layer without transparent pixels: no dialog, an RGB file with its pixels.
  EXPECT_EQ(saveLog_->exportCalls, 0);
  EXPECT_EQ(PngColourType(dir_.P("x.png")), 2);
  const QImage png = ReadImage(dir_.P("x.png"));
  ASSERT_EQ(png.width(), 200);
  for (int y = 20; y < 80; y += 7) {
    for (int x = 10; x < 130; x += 11) {
      const std::uint32_t want = engine->GetLayer(0)->GetTile32().GetPixel(x, y) & 0xFFFFFF;
      ASSERT_EQ(png.pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
    }
  }
}

// A black ink layer on a transparent page shows its ink over nothing: the PNG keeps that
// transparency (the box offered ticked). Unticked, the page goes over the white background, which
// a grey file holds exactly. (The grey file was once written at once, opaque, without asking.)
TEST_F(DocumentSave, AnInkLayersPngKeepsThePagesTransparencyAndIsGreyOverTheBackground) {
  TMDIChild* child = Document(reru::CMangaLayer::k8bpp);
  bool cancelled = true;
  ASSERT_TRUE(child->SaveDocument(dir_.W("alpha.png"), L".png", cancelled, false));
  ASSERT_EQ(saveLog_->exportCalls, 1);
  EXPECT_TRUE(saveLog_->shown.alphaEnabled);
  EXPECT_TRUE(saveLog_->shown.alphaChecked);
  EXPECT_EQ(PngColourType(dir_.P("alpha.png")), 6);
  const QImage alpha = ReadImage(dir_.P("alpha.png"));
  EXPECT_EQ(alpha.pixel(30, 40), qRgba(0, 0, 0, 30 + 80));
  EXPECT_EQ(qAlpha(alpha.pixel(150, 90)), 0);

  saveLog_->uncheckAlpha = true;
  ASSERT_TRUE(child->SaveDocument(dir_.W("ink.png"), L".png", cancelled, false));
  EXPECT_EQ(saveLog_->exportCalls, 2);
  EXPECT_EQ(PngColourType(dir_.P("ink.png")), 0);
  const QImage png = ReadImage(dir_.P("ink.png"));
  EXPECT_EQ(qGray(png.pixel(30, 40)), 255 - std::uint8_t(30 + 80));
  EXPECT_EQ(qGray(png.pixel(150, 90)), 255);
  EXPECT_FALSE(form_->FMRUFiles.Contains(dir_.W("ink.png")));

  // Over an opaque background the layer is composited instead: an RGB file, no dialog.
  child->Document()->SetCheckerBG(false);
  ASSERT_TRUE(child->SaveDocument(dir_.W("flat.png"), L".png", cancelled, false));
  EXPECT_EQ(saveLog_->exportCalls, 2);
  EXPECT_EQ(PngColourType(dir_.P("flat.png")), 2);
}

TEST_F(DocumentSave, TransparencyIsOfferedOnlyWhenALayerHasTransparentPixels) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  child->Document()->GetLayer(0)->GetTile32().Fill(0xFF336699u);
  child->Document()->GetLayer(0)->GetTile32().SetPixel(5, 5, 0x00000000u);
  bool cancelled = true;
  ASSERT_TRUE(child->SaveDocument(dir_.W("a.png"), L".png", cancelled, false));
  ASSERT_EQ(saveLog_->exportCalls, 1);
  EXPECT_TRUE(saveLog_->shown.alphaEnabled);
  EXPECT_TRUE(saveLog_->shown.alphaChecked);
  EXPECT_FALSE(saveLog_->shown.jpegEnabled);
  EXPECT_EQ(PngColourType(dir_.P("a.png")), 6);
  EXPECT_EQ(qAlpha(ReadImage(dir_.P("a.png")).pixel(5, 5)), 0);

  // Unchecked, the picture goes over the document's background colour.
  saveLog_->uncheckAlpha = true;
  child->Document()->BgColor() = 0xFF00FF00u;
  ASSERT_TRUE(child->SaveDocument(dir_.W("b.png"), L".png", cancelled, false));
  EXPECT_EQ(PngColourType(dir_.P("b.png")), 2);
  EXPECT_EQ(ReadImage(dir_.P("b.png")).pixel(5, 5) & 0xFFFFFF, 0x00FF00u);

  // A dialog that is not confirmed writes nothing and counts as a cancel.
  saveLog_->confirm = false;
  EXPECT_FALSE(child->SaveDocument(dir_.W("c.png"), L".png", cancelled, false));
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(fs::exists(dir_.P("c.png")));
}

TEST_F(DocumentSave, MergingLayersIsAskedFirstAndACancelWritesNothing) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  reru::CMangaEngine* engine = child->Document();
  int index = 0;
  reru::CMangaLayer* top = engine->AddLayer8(index, false, 0);
  ASSERT_NE(top, nullptr);
  Paint(*top, 100, 0, 50, 50);
  answer_ = static_cast<int>(plat::kMsgCancel);
  bool cancelled = false;
  EXPECT_FALSE(child->SaveDocument(dir_.W("m.bmp"), L".bmp", cancelled, false));
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Proceed to save a file with merged layers condition?");
  EXPECT_FALSE(fs::exists(dir_.P("m.bmp")));
  EXPECT_EQ(engine->GetName(), L"Untitled");

  answer_ = static_cast<int>(plat::kMsgOk);
  ASSERT_TRUE(child->SaveDocument(dir_.W("m.bmp"), L".bmp", cancelled, false));
  EXPECT_FALSE(cancelled);
  const QImage bmp = ReadImage(dir_.P("m.bmp"));
  ASSERT_EQ(bmp.width(), 200);
  // Under the ink layer only: its black ink over the composite; elsewhere the 32-bit layer.
  EXPECT_EQ(bmp.pixel(20, 60) & 0xFFFFFF, engine->GetLayer(0)->GetTile32().GetPixel(20, 60) & 0xFFFFFF);
  EXPECT_EQ(bmp.pixel(190, 95) & 0xFFFFFF, 0xFFFFFFu);
}

// A flattened picture written is a save like the native one: the document takes the name and is
// no longer modified; a cancelled flattening leaves it modified.
TEST_F(DocumentSave, APictureFileWrittenClearsTheModifiedFlag) {
  for (const wchar_t* ext : {L".png", L".bmp", L".tif", L".jpg"}) {
    for (const bool twoLayers : {false, true}) {
      const std::wstring wideExt = ext;
      const std::string ext8(wideExt.begin(), wideExt.end());
      SCOPED_TRACE(ext8 + (twoLayers ? " two layers" : " one layer"));
      TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
      reru::CMangaEngine* engine = child->Document();
      if (twoLayers) {
        int index = 0;
        ASSERT_NE(engine->AddLayer8(index, false, 0), nullptr);
      }
      const std::wstring path = dir_.W("flag") + ext;
      bool cancelled = false;
      if (twoLayers) {
        answer_ = static_cast<int>(plat::kMsgCancel);
        engine->MarkModified();
        EXPECT_FALSE(child->SaveDocument(path, ext, cancelled, false));
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(engine->IsModified());
        answer_ = static_cast<int>(plat::kMsgOk);
      }
      engine->MarkModified();
      ASSERT_TRUE(child->SaveDocument(path, ext, cancelled, false));
      EXPECT_FALSE(cancelled);
      EXPECT_TRUE(fs::exists(dir_.P("flag" + ext8)));
      EXPECT_FALSE(engine->IsModified());
      EXPECT_EQ(engine->GetName(), path);
      TObject::Free(child);
      Pump();
    }
  }
}

TEST_F(DocumentSave, AnExtensionWithoutWriterFailsWithoutCancelAndInPlaceRefusesIt) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  bool cancelled = true;
  EXPECT_FALSE(child->SaveDocument(dir_.W("p.gif"), L".gif", cancelled, false));
  EXPECT_FALSE(cancelled);
  EXPECT_FALSE(fs::exists(dir_.P("p.gif")));

  cancelled = false;
  EXPECT_FALSE(child->SaveInPlace(dir_.W("p.gif"), cancelled, false));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"This file format cannot be overwritten.");
}

TEST_F(DocumentSave, JpegTakesTheDialogsQualityAndKeepsItAsTheNextDefault) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  form_->FConfig.JpegQuality = 70;
  saveLog_->chooseQuality = 55;
  bool cancelled = true;
  ASSERT_TRUE(child->SaveDocument(dir_.W("j.jpg"), L".jpg", cancelled, false));
  EXPECT_EQ(saveLog_->shown.jpegQuality, 70);
  EXPECT_TRUE(saveLog_->shown.jpegEnabled);
  EXPECT_FALSE(saveLog_->shown.alphaEnabled);
  EXPECT_EQ(form_->FConfig.JpegQuality, 55);
  EXPECT_EQ(ReadImage(dir_.P("j.jpg")).width(), 200);
}

// A picture export flattens the document, then codes and writes the picture: one operation, whose
// window counts it with one percentage from start to end. (A JPEG save once counted its strips
// 0/46 ... 43/46, then emptied its bar and started its clock again for the coding.)
TEST_F(DocumentSave, APictureExportIsOneCountFromFlatteningToWriting) {
  for (const wchar_t* ext : {L".jpg", L".png"}) {
    const std::wstring wideExt = ext;
    SCOPED_TRACE(std::string(wideExt.begin(), wideExt.end()));
    TMDIChild* child = Document(reru::CMangaLayer::k32bpp, 300, 2000);
    int index = 0;
    ASSERT_NE(child->Document()->AddLayer8(index, false, 0), nullptr);
    bool cancelled = true;
    int operations = 0;
    std::vector<tvtest::CShownReports::TShown> shown;
    {
      const tvtest::CShownReports window{tvtest::CShownReports::TCommandOpensIt{}};
      ASSERT_TRUE(child->SaveDocument(dir_.W("count") + ext, ext, cancelled, false));
      operations = window.Operations();
      shown = window.Shown();
      EXPECT_TRUE(window.BarNeverWentBack());
    }
    EXPECT_EQ(operations, 1);
    ASSERT_FALSE(shown.empty());
    // A count of strips ("12/46") is another count than the percentage.
    for (const tvtest::CShownReports::TShown& report : shown)
      EXPECT_EQ(report.status.find(L'/'), std::wstring::npos) << std::string(report.status.begin(), report.status.end());
    // The writing's rows count too, to the end.
    EXPECT_GE(shown.back().bar, 90);
    TObject::Free(child);
    Pump();
  }
}

// A JPEG export keeps the document's resolution, as the BMP and TIFF ones do, so that it prints
// and places at the document's size: the JFIF density in dots per inch.
TEST_F(DocumentSave, AJpegExportCarriesTheDocumentsResolution) {
  for (const int dpi : {600, 350}) {
    TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
    child->Document()->SetDpi(dpi);
    bool cancelled = true;
    ASSERT_TRUE(child->SaveDocument(dir_.W("r.jpg"), L".jpg", cancelled, false));
    const Bytes file = ReadBytes(dir_.P("r.jpg"));
    const std::vector<unsigned char> jpeg(file.begin(), file.end());
    ASSERT_GE(jpeg.size(), 18u);
    EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 11), std::string("JFIF\0", 5));
    EXPECT_EQ(jpeg[13], 1) << "dots per inch";
    EXPECT_EQ(jpeg[14] << 8 | jpeg[15], dpi);
    EXPECT_EQ(jpeg[16] << 8 | jpeg[17], dpi);
    // Qt reads the same resolution back (dots per metre).
    EXPECT_NEAR(ReadImage(dir_.P("r.jpg")).dotsPerMeterX(), dpi / 0.0254, 1.0);
    TObject::Free(child);
    Pump();
  }
}

// A PNG export keeps the resolution too, in pixels per metre: the flattened picture and a single
// ink layer written as it is.
TEST_F(DocumentSave, APngExportCarriesTheDocumentsResolution) {
  struct Case {
    int kind;
    int dpi;
    int dotsPerMetre;
  } cases[] = {{reru::CMangaLayer::k32bpp, 600, 23622}, {reru::CMangaLayer::k8bpp, 350, 13780}};
  for (const Case& c : cases) {
    TMDIChild* child = Document(c.kind);
    child->Document()->SetDpi(c.dpi);
    bool cancelled = true;
    ASSERT_TRUE(child->SaveDocument(dir_.W("r.png"), L".png", cancelled, false));
    const QImage png = ReadImage(dir_.P("r.png"));
    EXPECT_EQ(png.dotsPerMeterX(), c.dotsPerMetre) << c.dpi;
    EXPECT_EQ(png.dotsPerMeterY(), c.dotsPerMetre) << c.dpi;
    TObject::Free(child);
    Pump();
  }
}

TEST_F(DocumentSave, AFailedSaveKeepsTheOldFileTheNameAndTheLockAndSaysSo) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp, 600, 400);
  reru::CMangaEngine* engine = child->Document();
  form_->FLockInfo.FileLock = true;
  const std::vector<std::string> names = {"old.tvp", "old.png", "old.bmp", "old.tif"};
  for (const std::string& name : names) {
    engine->GetLayer(0)->GetTile32().Resize(600, 400);
    Paint(*engine->GetLayer(0), 10, 20, 120, 60);
    AnswerDialogs({name, name});
    bool cancelled = false;
    ASSERT_TRUE(child->SaveAs(cancelled)) << name;
    EXPECT_TRUE(fs::exists(dir_.P(name + ".lock"))) << name;
    const Bytes old = ReadBytes(dir_.P(name));
    // Noise everywhere: the new file is at least as large as the old one.
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x)
        engine->GetLayer(0)->GetTile32().SetPixel(x, y, 0xFF000000u | std::uint32_t((x * 2654435761u) ^ (y * 40503u)));
    engine->MarkModified();
    messages_.clear();
    bool saved = true;
    {
      // Half the old size: every new file outgrows it part way through its write.
      tvtest::TFileSizeCap cap(old.size() / 2);
      saved = child->SaveAs(cancelled);
    }
    EXPECT_FALSE(saved) << name;
    EXPECT_FALSE(cancelled) << name;
    ASSERT_EQ(messages_.size(), 1u) << name;
    // The cap stands for a full disk; the system's refusal is named with the file.
    EXPECT_EQ(messages_[0], L"Failed to save.\n\n" + dir_.W(name) + L"\nThe system reported an error (EFBIG: File too large)")
        << name;
    EXPECT_EQ(ReadBytes(dir_.P(name)), old) << name;
    EXPECT_EQ(engine->GetName(), dir_.W(name)) << name;
    EXPECT_TRUE(engine->IsModified()) << name;
    // The lock of the current name is kept until a save succeeds.
    EXPECT_TRUE(fs::exists(dir_.P(name + ".lock"))) << name;
    for (const auto& entry : fs::directory_iterator(dir_.P())) {
      const std::string file = entry.path().filename().string();
      EXPECT_TRUE(file == "settings" || file.rfind("old.", 0) == 0) << "left behind: " << file;
    }
  }
  // A successful save moves the lock to the new name.
  AnswerDialogs({"new.tvp"});
  bool cancelled = false;
  ASSERT_TRUE(child->SaveAs(cancelled));
  EXPECT_FALSE(fs::exists(dir_.P("old.tif.lock")));
  EXPECT_TRUE(fs::exists(dir_.P("new.tvp.lock")));
}

TEST_F(DocumentSave, BackupsCopyTheOldNativeFileBeforeItIsReplaced) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  form_->FConfig.AutoBackup = true;
  bool cancelled = false;
  ASSERT_TRUE(child->SaveDocument(dir_.W("b.tvr"), L".tvr", cancelled, false));
  EXPECT_FALSE(fs::exists(dir_.P("_backup_")));
  const Bytes xml = ReadBytes(dir_.P("b.tvr"));
  const Bytes pack = ReadBytes(dir_.P("b.tvrbin"));
  ASSERT_TRUE(child->SaveDocument(dir_.W("b.tvr"), L".tvr", cancelled, false));
  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(dir_.P("_backup_"))) copies.push_back(entry.path().filename().string());
  std::sort(copies.begin(), copies.end());
  ASSERT_EQ(copies.size(), 2u);
  // b_YYYYMMDD-HHMM-SS.tvr and its pack, the very bytes of the first save.
  EXPECT_EQ(copies[0].size(), std::string("b_20181229-0905-07.tvr").size());
  EXPECT_EQ(copies[0].substr(copies[0].size() - 4), ".tvr");
  EXPECT_EQ(copies[1], copies[0] + "bin");
  EXPECT_EQ(ReadBytes(dir_.P("_backup_") / copies[0]), xml);
  EXPECT_EQ(ReadBytes(dir_.P("_backup_") / copies[1]), pack);
  // Pictures get no backup.
  ASSERT_TRUE(child->SaveDocument(dir_.W("b.png"), L".png", cancelled, false));
  ASSERT_TRUE(child->SaveDocument(dir_.W("b.png"), L".png", cancelled, false));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.P("_backup_")), fs::directory_iterator()), 2);
}

TEST_F(DocumentSave, NativeSavesLeaveTheSwitchedOnSideFiles) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  AddTextObjects(*child->Document(), {{L"A", L"", L"B"}, {L"C"}});
  form_->FConfig.ThumbSave = true;
  form_->FConfig.TextSave = true;
  bool cancelled = false;
  ASSERT_TRUE(child->SaveDocument(dir_.W("page.tvp"), L".tvp", cancelled, false));
  const QImage thumb = ReadImage(dir_.P("_thumb_/page.png"));
  EXPECT_EQ(thumb.width(), 200);
  EXPECT_EQ(thumb.height(), 100);
  EXPECT_EQ(PngColourType(dir_.P("_thumb_/page.png")), 2);
  const Bytes text = ReadBytes(dir_.P("page_t.txt"));
  EXPECT_EQ(std::string(text.begin(), text.end()), std::string("\xFF\xFE" "A\0\n\0B\0\n\0\n\0C\0\n\0\n\0", 18));

  form_->FConfig.ThumbFolder = false;
  ASSERT_TRUE(child->SaveDocument(dir_.W("page.tvr"), L".tvr", cancelled, false));
  EXPECT_TRUE(fs::exists(dir_.P("page_t.png")));
  // Pictures never get side files.
  ASSERT_TRUE(child->SaveDocument(dir_.W("pic.png"), L".png", cancelled, false));
  EXPECT_FALSE(fs::exists(dir_.P("pic_t.png")));
  EXPECT_FALSE(fs::exists(dir_.P("pic_t.txt")));
}

TEST_F(DocumentSave, TheSaveAsDialogStartsFromTheDocumentsFolderNameAndFormat) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  child->Document()->SetName(dir_.W("a.psd"));
  AnswerDialogs({""});
  bool cancelled = false;
  EXPECT_FALSE(child->SaveAs(cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(messages_.empty());
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].FileName, L"a");
  EXPECT_EQ(requests_[0].FilterIndex, 3);
  EXPECT_EQ(requests_[0].InitialDir + L"/", dir_.W());

  // An untitled document starts in the folder of the last Save-As path.
  child->Document()->SetName(L"Untitled");
  form_->FConfig.LastSaveFile = dir_.W("settings/last.tvp");
  AnswerDialogs({""});
  EXPECT_FALSE(child->SaveAs(cancelled));
  EXPECT_EQ(requests_.back().InitialDir, dir_.W("settings"));
  EXPECT_EQ(requests_.back().FilterIndex, 1);
}

// A new document that the user has never saved anywhere opens Save As in the pictures folder of
// the desktop's user folders, else in $HOME/Pictures, else at home, never in the process's
// working folder (for the start command, the program's own source folder); a last save folder
// that has gone since counts as none.
TEST_F(DocumentSave, TheSaveAsDialogOfANewDocumentStartsInTheUsersOwnFolders) {
  struct Case {
    const char* what;
    const char* last;      // LastSaveFile below the test folder, "" for none
    const char* userDirs;  // the line of user-dirs.dirs, "" for no file
    std::vector<const char*> folders;  // made below the home folder
    const char* expected;  // below the test folder
  } cases[] = {
      {"last save folder", "saved/last.tvp", "", {"Pictures"}, "saved"},
      {"gone last folder, user dirs", "gone/last.tvp", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", {"Bilder", "Pictures"},
       "home/Bilder"},
      {"absolute user dir", "", "XDG_PICTURES_DIR=\"@/art\"", {}, "art"},
      {"default pictures", "", "", {"Pictures"}, "home/Pictures"},
      {"user dir missing", "", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", {}, "home"},
      {"home only", "", "", {}, "home"},
  };
  const auto saved = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
  };
  const std::optional<std::string> home = saved("HOME");
  const std::optional<std::string> config = saved("XDG_CONFIG_HOME");
  const fs::path cwd = fs::current_path();
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  child->Document()->SetName(L"Untitled");
  int run = 0;
  for (const Case& c : cases) {
    const fs::path root = dir_.P("case" + std::to_string(run++));
    fs::create_directories(root / "home");
    fs::create_directories(root / "saved");
    fs::create_directories(root / "art");
    fs::create_directories(root / "config");
    for (const char* f : c.folders) fs::create_directories(root / "home" / f);
    if (c.userDirs[0] != '\0') {
      std::string line = c.userDirs;
      if (const std::size_t at = line.find('@'); at != std::string::npos) line.replace(at, 1, root.string());
      std::ofstream(root / "config" / "user-dirs.dirs") << "# written by the test\n" << line << "\n";
    }
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    fs::current_path(root);
    form_->FConfig.LastSaveFile = c.last[0] != '\0' ? reru::Utf8ToWide((root / c.last).string()) : L"";
    AnswerDialogs({""});
    bool cancelled = false;
    EXPECT_FALSE(child->SaveAs(cancelled)) << c.what;
    ASSERT_FALSE(requests_.empty());
    EXPECT_EQ(requests_.back().InitialDir, reru::Utf8ToWide((root / c.expected).string())) << c.what;
  }
  fs::current_path(cwd);
  if (home) ::setenv("HOME", home->c_str(), 1); else ::unsetenv("HOME");
  if (config) ::setenv("XDG_CONFIG_HOME", config->c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
}

struct TPlacementCase {
  int kind;
  int ofsx, ofsy;
};

TEST_F(DocumentSave, TheActiveLayerIsCopiedAtItsPixelOffset) {
  const TPlacementCase cases[] = {
      {reru::CMangaLayer::k32bpp, 130, 5},  {reru::CMangaLayer::k8bpp, 130, 5},
      {reru::CMangaLayer::k1bpp, 131, 7},   {reru::CMangaLayer::k8bpp, -3, 129},
      {reru::CMangaLayer::k32bpp, 128, 128}, {reru::CMangaLayer::k1bpp, 256, 0},
  };
  TMDIChild* child = OpenDocument(400, 300);
  reru::CMangaEngine* engine = child->Document();
  for (const TPlacementCase& c : cases) {
    engine->NewDocument(400, 300, c.kind);
    reru::CMangaLayer* layer = engine->GetCurrentLayer();
    Paint(*layer, 0, 0, 100, 90);
    layer->SetOffset(c.ofsx, c.ofsy);
    auto expectAt = [&](auto& target, const auto& plane) {
      ASSERT_EQ(target.Width(), 400);
      ASSERT_EQ(target.Height(), 300);
      for (int y = 0; y < 300; y += 3) {
        for (int x = 0; x < 400; x += 3) {
          const int sx = x - c.ofsx;
          const int sy = y - c.ofsy;
          const auto want = (sx >= 0 && sy >= 0 && sx < plane.Width() && sy < plane.Height()) ? plane.GetPixel(sx, sy) : 0;
          ASSERT_EQ(target.GetPixel(x, y), want) << c.kind << " at " << x << "," << y << " offset " << c.ofsx;
        }
      }
    };
    if (c.kind == reru::CMangaLayer::k32bpp) {
      reru::CImageTile32 target;
      child->CopyActiveLayer32(target);
      expectAt(target, layer->GetTile32());
    } else if (c.kind == reru::CMangaLayer::k8bpp) {
      reru::CImageTile8 target;
      child->CopyActiveLayer8(target);
      expectAt(target, layer->GetTile8());
    } else {
      reru::CImageTile1 target;
      child->CopyActiveLayer1(target);
      expectAt(target, layer->GetTile1());
    }
  }
}

TEST_F(DocumentSave, AnOffsetSingleLayerIsExportedWhereItShowsOnTheCanvas) {
  TMDIChild* child = Document(reru::CMangaLayer::k8bpp, 300, 200);
  child->Document()->GetCurrentLayer()->SetOffset(70, 33);
  bool cancelled = false;
  ASSERT_TRUE(child->SaveDocument(dir_.W("o.bmp"), L".bmp", cancelled, false));
  const QImage bmp = ReadImage(dir_.P("o.bmp"));
  ASSERT_EQ(bmp.width(), 300);
  const reru::CImageTile8& plane = child->Document()->GetCurrentLayer()->GetTile8();
  EXPECT_EQ(qGray(bmp.pixel(70 + 40, 33 + 50)), 255 - plane.GetPixel(40, 50));
  EXPECT_EQ(qGray(bmp.pixel(5, 5)), 255);
}

TEST_F(DocumentSave, TheFastSaveRewritesOnlyTheFileTheDocumentLastWent) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  reru::CMangaEngine* engine = child->Document();
  TMenuItem* fast = form_->FindMenuItem(L"HelpSaveTVPFastItem");
  ASSERT_NE(fast, nullptr);
  fast->SetChecked(true);
  // Another document whose only layer has the same id: a stale file at b.tvp.
  {
    reru::CMangaEngine other(nullptr, nullptr);
    other.NewDocument(200, 100, reru::CMangaLayer::k32bpp);
    other.GetLayer(0)->SetId(engine->GetLayer(0)->GetId());
    other.GetLayer(0)->GetTile32().Fill(0xFFFF0000u);
    ASSERT_TRUE(reru::SaveTvp(other, dir_.W("b.tvp"), {}));
  }
  bool cancelled = false;
  ASSERT_TRUE(child->SaveDocument(dir_.W("a.tvp"), L".tvp", cancelled, false));
  // In place: the fast path, after which no layer counts as modified.
  ASSERT_TRUE(child->SaveInPlace(dir_.W("a.tvp"), cancelled, false));
  EXPECT_FALSE(engine->GetLayer(0)->IsModified());
  // b.tvp was never this document's file: it is written whole, not patched from stale chunks.
  ASSERT_TRUE(child->SaveInPlace(dir_.W("b.tvp"), cancelled, false));
  for (const char* name : {"a.tvp", "b.tvp"}) {
    reru::CMangaEngine reopened(nullptr, nullptr);
    reru::CTVROpenInfo info;
    ASSERT_TRUE(reru::LoadTvpFile(reopened, dir_.W(name), nullptr, info, nullptr)) << name;
    EXPECT_EQ(reopened.GetLayer(0)->GetTile32().GetPixel(50, 40), engine->GetLayer(0)->GetTile32().GetPixel(50, 40))
        << name;
  }
  // No part of a fast save is left in the folder.
  for (const auto& entry : fs::directory_iterator(dir_.P())) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(file == "settings" || file == "a.tvp" || file == "b.tvp") << file;
  }
}

TEST_F(DocumentSave, PsdIsWrittenByTheLayeredWriterAndReadsBack) {
  ShellHooks().save = std::make_unique<ISaveServices>();
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  reru::CMangaEngine* engine = child->Document();
  bool cancelled = false;
  ASSERT_TRUE(child->SaveDocument(dir_.W("x.psd"), L".psd", cancelled, false));
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(messages_.empty());
  reru::CMangaEngine reopened(nullptr, nullptr);
  ASSERT_TRUE(reru::LoadPsd(dir_.W("x.psd"), &reopened, nullptr, nullptr));
  EXPECT_EQ(reopened.GetWidth(), engine->GetWidth());
  EXPECT_EQ(reopened.GetHeight(), engine->GetHeight());
  ASSERT_GE(reopened.GetLayers().Count(), 1);
  EXPECT_EQ(reopened.GetLayer(0)->GetTile32().GetPixel(50, 40), engine->GetLayer(0)->GetTile32().GetPixel(50, 40));

  // A folder that cannot be written fails the save without a half-written file.
  EXPECT_FALSE(child->SaveDocument(dir_.W("missing/x.psd"), L".psd", cancelled, false));
  EXPECT_FALSE(cancelled);
  EXPECT_FALSE(fs::exists(dir_.P("missing/x.psd")));
}

}  // namespace

namespace {

TEST_F(DocumentSave, FileSaveGoesToSaveAsForAnUntitledDocumentAndInPlaceOtherwise) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  child->SetReady(true);
  AnswerDialogs({"f.tvp"});
  form_->ActionFileSaveExecute(nullptr);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(child->Document()->GetName(), dir_.W("f.tvp"));

  // In place: a format that cannot be written gives the window's message, then the frame's.
  child->Document()->SetName(dir_.W("f.gif"));
  messages_.clear();
  form_->ActionFileSaveExecute(nullptr);
  EXPECT_EQ(requests_.size(), 1u);
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], L"This file format cannot be overwritten.");
  EXPECT_EQ(messages_[1], form_->MessageTextU(46) + L"\n\n" + dir_.W("f.gif"));
  EXPECT_FALSE(fs::exists(dir_.P("f.gif")));
}

}  // namespace

namespace {

TEST_F(DocumentSave, ANetworkFolderThatCannotBeWrittenIsReportedAsACancel) {
  TMDIChild* child = Document(reru::CMangaLayer::k32bpp);
  // Paths starting with two separators are probed with a test file; others are not.
  EXPECT_TRUE(child->ProbeFolderAccess(L"/" + dir_.W("p.tvp")));
  EXPECT_FALSE(child->ProbeFolderAccess(L"//no-such-share-43/w/p.tvp"));
  EXPECT_TRUE(child->ProbeFolderAccess(L"/no-such-folder-43/p.tvp"));
  for (const auto& entry : fs::directory_iterator(dir_.P())) {
    EXPECT_EQ(entry.path().filename().string(), "settings");
  }
  bool cancelled = false;
  EXPECT_FALSE(child->SaveDocument(L"//no-such-share-43/w/p.tvp", L".tvp", cancelled, false));
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Access Failed\n\n//no-such-share-43/w");
  // A local folder that cannot be written fails in the writer, not as a cancel.
  messages_.clear();
  EXPECT_FALSE(child->SaveDocument(L"/no-such-folder-43/p.tvp", L".tvp", cancelled, false));
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(messages_.empty());
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// A picture file shows what the page shows: one layer of each kind and colour, saved as PNG, BMP
// and TIFF, read back by the program's own readers and compared with the compositor's picture of
// the page, pixel by pixel.

struct TPageCase {
  const char* what;
  int kind;
  std::uint32_t colour;  // of a 1- or 8-bit layer
  std::uint8_t opacity;
  bool visible;
  bool whole;  // the whole canvas painted, else the pattern stroke of Paint
  std::uint32_t background;
  // The PNG, BMP and TIFF file: 'a' colour with alpha, 'c' colour, 'g' grey, '1' black and white.
  const char* kinds;
  // Pixel (30, 42) as the PNG and as the BMP hold it (any colour where fully transparent).
  std::uint32_t pngAt, bmpAt;
};

// The file's kind by its header bytes, as the writers lay them out.
char FileKind(const fs::path& p, const std::string& ext) {
  const Bytes b = ReadBytes(p);
  if (b.size() < 46) return '?';
  if (ext == ".png") {
    const int type = static_cast<unsigned char>(b[25]);
    return type == 6 ? 'a' : type == 2 ? 'c' : type == 0 ? 'g' : '?';
  }
  // BMP: bits per pixel at 28; TIFF: the BitsPerSample entry's value (an offset for RGB).
  const int bits = static_cast<unsigned char>(b[ext == ".bmp" ? 28 : 42]);
  return bits == 24 || bits == 146 ? 'c' : bits == 8 ? 'g' : bits == 1 ? '1' : '?';
}

TEST_F(DocumentSave, APictureFileShowsWhatThePageShows) {
  const std::uint32_t kWhite = 0xFFFFFFFFu;
  const TPageCase cases[] = {
      {"blue 8-bit stroke", reru::CMangaLayer::k8bpp, 0xFF0000FFu, 255, true, false, kWhite, "acc", 0x720000FFu,
       0xFF8D8DFFu},
      {"green 1-bit stroke", reru::CMangaLayer::k1bpp, 0xFF5AA028u, 255, true, false, kWhite, "acc", 0xFF5AA028u,
       0xFF5AA028u},
      {"pale yellow 8-bit at 40 %", reru::CMangaLayer::k8bpp, 0xFFFFF0A0u, 102, true, true, kWhite, "acc",
       0x66FFF0A0u, 0xFFFFF9D9u},
      {"black 8-bit stroke", reru::CMangaLayer::k8bpp, 0xFF000000u, 255, true, false, kWhite, "agg", 0x72000000u,
       0xFF8D8D8Du},
      {"black 8-bit stroke, tinted background", reru::CMangaLayer::k8bpp, 0xFF000000u, 255, true, false,
       0xFFE0F0FFu, "acc", 0x72000000u, 0xFF7C858Du},
      {"black 1-bit stroke", reru::CMangaLayer::k1bpp, 0xFF000000u, 255, true, false, kWhite, "a11", 0xFF000000u,
       0xFF000000u},
      {"black 8-bit, whole page", reru::CMangaLayer::k8bpp, 0xFF000000u, 255, true, true, kWhite, "ggg",
       0xFF000000u, 0xFF000000u},
      {"black 1-bit, whole page", reru::CMangaLayer::k1bpp, 0xFF000000u, 255, true, true, kWhite, "g11",
       0xFF000000u, 0xFF000000u},
      {"hidden 32-bit", reru::CMangaLayer::k32bpp, 0, 255, false, true, 0xFFE0F0FFu, "acc", 0x00000000u,
       0xFFE0F0FFu},
      {"32-bit at half opacity", reru::CMangaLayer::k32bpp, 0, 128, true, true, kWhite, "acc", 0x809C665Au,
       0xFFCDB2ACu},
      {"opaque 32-bit, as a picture opens", reru::CMangaLayer::k32bpp, 0, 255, true, true, kWhite, "ccc",
       0xFF9C665Au, 0xFF9C665Au},
  };
  const std::wstring noTransparency =
      L"This file format cannot keep transparency.\n\nThe transparent parts of the page will be saved over the "
      L"background color. Proceed to save?";
  TMDIChild* child = OpenDocument(200, 100);
  reru::CMangaEngine* engine = child->Document();
  for (const TPageCase& c : cases) {
    engine->NewDocument(200, 100, c.kind);
    engine->BgColor() = c.background;
    reru::CMangaLayer& layer = *engine->GetCurrentLayer();
    // A stroke, or the whole page in full ink (a 32-bit page with the stroke's colours on it).
    if (c.whole && layer.Is8bpp()) layer.GetTile8().Fill(255);
    if (c.whole && layer.Is1bpp()) layer.GetTile1().Fill(1);
    if (c.whole && layer.Is32bpp()) layer.GetTile32().Fill(0xFF336699u);
    if (!c.whole || layer.Is32bpp()) Paint(layer, 10, 20, 120, 60);
    layer.SetColor(c.colour);
    layer.SetAlpha(c.opacity);
    layer.SetVisible(c.visible);
    // The page as it shows, and over the background colour.
    reru::TRasterInfo info;
    info.colorManage = true;
    info.background = 0;
    reru::CImageTile32 page;
    ASSERT_TRUE(page.Resize(200, 100));
    engine->GetRaster()->Flatten32(page, info, 0, 100, nullptr);
    const bool transparent = page.HasTransparency();
    info.background = c.background;
    reru::CImageTile32 over;
    ASSERT_TRUE(over.Resize(200, 100));
    engine->GetRaster()->Flatten32(over, info, 0, 100, nullptr);
    const char* exts[] = {".png", ".bmp", ".tif"};
    for (int f = 0; f < 3; ++f) {
      const std::string ext = exts[f];
      SCOPED_TRACE(std::string(c.what) + " as " + ext);
      const std::wstring wideExt(ext.begin(), ext.end());
      saveLog_->exportCalls = 0;
      saveLog_->shown = {};
      messages_.clear();
      const fs::path file = dir_.P("page" + ext);
      bool cancelled = true;
      ASSERT_TRUE(child->SaveDocument(reru::Utf8ToWide(file.string()), wideExt, cancelled, false));
      EXPECT_FALSE(cancelled);
      // PNG keeps the page's transparency, the box ticked; BMP and TIFF say they cannot.
      const bool png = ext == ".png";
      EXPECT_EQ(saveLog_->exportCalls, png && transparent ? 1 : 0);
      EXPECT_EQ(saveLog_->shown.alphaEnabled, png && transparent);
      EXPECT_EQ(saveLog_->shown.alphaChecked, png && transparent);
      EXPECT_EQ(messages_, !png && transparent ? std::vector<std::wstring>{noTransparency} : std::vector<std::wstring>{});
      EXPECT_EQ(FileKind(file, ext), c.kinds[f]);
      reru::CImage32 read;
      int dpi = 0;
      ASSERT_TRUE(reru::LoadImageFile(read, reru::Utf8ToWide(file.string()), wideExt, dpi));
      ASSERT_EQ(read.Width(), 200);
      ASSERT_EQ(read.Height(), 100);
      const reru::CImageTile32& shown = png || !transparent ? page : over;
      int wrong = 0;
      for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
          const std::uint32_t want = shown.GetPixel(x, y);
          const std::uint32_t got = read.GetPixel(x, y);
          // A fully transparent pixel has no colour to keep.
          if (got != want && !((want >> 24) == 0 && (got >> 24) == 0) && wrong++ == 0)
            ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << got << " for " << want;
        }
      }
      EXPECT_EQ(wrong, 0);
      const std::uint32_t at = read.GetPixel(30, 42);
      EXPECT_EQ((at >> 24) != 0 ? at : 0u, png ? c.pngAt : c.bmpAt) << std::hex << at;
    }
  }
}

// A picture of one colour opens as a 1-bit layer of that colour (opaque) or an 8-bit one holding
// its alpha; saved again, it keeps that colour and alpha. (Such layers were once written as black
// or grey ink.) The notice that BMP cannot keep transparency comes before anything is written, and
// its Cancel writes nothing.
TEST_F(DocumentSave, APictureOfOneColourSavesItsColourAndAlpha) {
  struct Case {
    std::uint32_t colour;
    int kind;  // after the open's depth reduction
    char png;  // the PNG's kind, as FileKind has it
    std::uint32_t pngAt, bmpAt;
  } cases[] = {
      {0xFF5AA028u, reru::CMangaLayer::k1bpp, 'c', 0xFF5AA028u, 0xFF5AA028u},
      {0x66FFF0A0u, reru::CMangaLayer::k8bpp, 'a', 0x66FFF0A0u, 0xFFFFF9D9u},
  };
  TMDIChild* child = OpenDocument(60, 40);
  reru::CMangaEngine* engine = child->Document();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    engine->NewDocument(60, 40, reru::CMangaLayer::k32bpp);
    reru::CMangaLayer& layer = *engine->GetCurrentLayer();
    layer.GetTile32().Fill(c.colour);
    ASSERT_TRUE(layer.ReduceKind());
    ASSERT_EQ(layer.Type(), c.kind);
    ASSERT_EQ(layer.GetColor() & 0xFFFFFFu, c.colour & 0xFFFFFFu);
    bool cancelled = false;
    ASSERT_TRUE(child->SaveDocument(dir_.W("g.png"), L".png", cancelled, false));
    EXPECT_EQ(FileKind(dir_.P("g.png"), ".png"), c.png);
    reru::CImage32 read;
    int dpi = 0;
    ASSERT_TRUE(reru::LoadImageFile(read, dir_.W("g.png"), L".png", dpi));
    EXPECT_EQ(read.GetPixel(59, 39), c.pngAt);

    messages_.clear();
    answer_ = static_cast<int>(plat::kMsgCancel);
    EXPECT_EQ(child->SaveDocument(dir_.W("g.bmp"), L".bmp", cancelled, false), c.png != 'a');
    EXPECT_EQ(messages_.size(), c.png == 'a' ? 1u : 0u);
    EXPECT_EQ(cancelled, c.png == 'a');
    EXPECT_EQ(fs::exists(dir_.P("g.bmp")), c.png != 'a');
    answer_ = static_cast<int>(plat::kMsgOk);
    ASSERT_TRUE(child->SaveDocument(dir_.W("g.bmp"), L".bmp", cancelled, false));
    ASSERT_TRUE(reru::LoadImageFile(read, dir_.W("g.bmp"), L".bmp", dpi));
    EXPECT_EQ(read.GetPixel(0, 0), c.bmpAt);
    fs::remove(dir_.P("g.bmp"));
  }
}

}  // namespace
