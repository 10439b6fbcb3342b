// The PSD and rasterise option dialogs serve a document's commands and the project window's
// export and print alike. What one of them presets, or the user chose there, must not show up in
// the other: an export's black-and-white ink once reached a later document save, which wrote a
// colour page in black and white without a word. The real dialogs, project window and document
// windows, driven as the user drives them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandHooks.h"
#include "app/ParameterDialogs.h"
#include "app/ProjectDialogs.h"
#include "app/SaveHooks.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/FolderPicker.h"
#include "platform/Printer.h"
#include "project/PrintOutWin.h"
#include "project/ProjectWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"
#include "tests/foundation/TempFolder.h"
// Qt last: its keyword macros must not reach the engine headers.
#include "tests/app/ChildFixture.h"

namespace {

namespace fs = std::filesystem;
using reru::CMangaLayer;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;

// A printer that takes every page and draws nothing anywhere.
class QuietPrinter : public plat::Printer {
 public:
  plat::PrinterCaps Caps() const override { return {600, 600, 4960, 7016, 100, 100}; }
  int Copies() const override { return 1; }
  void SetCopies(int) override {}
  void SetGreyscale(bool) override {}
  bool BeginDoc(const std::wstring&) override { return true; }
  bool NewPage() override { return true; }
  void Draw(int, int, const std::uint32_t*, int, int, int) override {}
  bool EndDoc() override { return true; }
};

class SharedOptionDialogs : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    InstallChildControllerFactory(nullptr);
    reru::SetLanguage(1);
    InstallToolWindowHooks();
    InstallParameterDialogs();
    InstallProjectDialogs();
    psd_ = NewForm<TFormPSDOption>(App());
    rasterize_ = NewForm<TFormRasterizeOption>(App());
    printOut_ = NewForm<TFormPrintOut>(App());
    project_ = NewForm<TFormProject>(nullptr);
    plat::SetFolderPicker([this](const plat::FolderRequest&, fs::path& chosen) {
      chosen = folder_.P("export");
      fs::create_directories(chosen);
      return true;
    });
    plat::InstallPrinterService({[] { return std::make_unique<QuietPrinter>(); }, [] { return false; }});
    // A project of two pages without documents, all of them exported.
    reru::CMangaProjectView& model = project_->Model();
    model.SetPageCount(2);
    model.SetBegin(1);
    model.SetPath(folder_.W("comic.tvps"));
    ASSERT_TRUE(model.Save());
    project_->ManageExportEmptyItem->SetChecked(true);
  }
  void TearDown() override {
    plat::SetFolderPicker({});
    plat::InstallPrinterService({});
    TObject::Free(project_);
    for (TForm* f : std::initializer_list<TForm*>{psd_, rasterize_, printOut_}) TObject::Free(f);
    InstallProjectWindowHost(nullptr);
    InstallToolWindowHost(nullptr);
    InstallBrushWindowHost(nullptr);
    reru::SetLanguage(0);
    ChildFixture::TearDown();
  }
  // Runs `play` inside the next modal dialog's loop.
  static void WhileOpen(std::function<void()> play) { QTimer::singleShot(0, std::move(play)); }
  // Runs `play` once `form` shows, for a dialog that follows another.
  static void WhenShown(TForm* form, std::function<void()> play) {
    QTimer::singleShot(10, [form, play = std::move(play)]() mutable {
      if (form->Visible()) {
        play();
      } else {
        WhenShown(form, std::move(play));
      }
    });
  }

  // A page as other programs' one-colour layers open: a red 8-bit layer and a yellow band above.
  TMDIChild* ColourPage() {
    TMDIChild* child = OpenDocument(64, 32);
    reru::CMangaEngine& document = *child->Document();
    int index = 0;
    CMangaLayer* box = document.AddLayer8(index, false, 0);
    box->SetColor(kRed);
    for (int y = 4; y < 12; ++y)
      for (int x = 4; x < 20; ++x) box->GetTile8().SetPixel(x, y, 255);
    CMangaLayer* band = document.AddLayer8(index, false, 0);
    band->SetColor(kYellow);
    for (int x = 0; x < 64; ++x) band->GetTile8().SetPixel(x, 20, 255);
    return child;
  }

  // The document's File > Save As PSD with the dialog played by `play`; the file read back.
  std::unique_ptr<reru::CMangaEngine> SavePsd(TMDIChild* child, const std::string& name,
                                               std::function<void()> play) {
    WhileOpen([this, play = std::move(play)] {
      play();
      psd_->BitBtnOk->Click();
    });
    bool cancelled = false;
    EXPECT_TRUE(ShellHooks().save->SavePsd(*child, folder_.W(name), cancelled));
    auto loaded = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    EXPECT_TRUE(reru::LoadPsd(folder_.W(name), loaded.get(), nullptr, nullptr));
    return loaded;
  }

  // Manage > Export > PSD File of the project with the dialog played by `play`.
  void ExportPsd(std::function<void()> play) {
    WhileOpen([this, play = std::move(play)] {
      play();
      psd_->BitBtnOk->Click();
    });
    project_->ManageExportPSDItemClick(nullptr);
    EXPECT_TRUE(fs::exists(folder_.P("export/0001.psd")));
  }

  TFormPSDOption* psd_ = nullptr;
  TFormRasterizeOption* rasterize_ = nullptr;
  TFormPrintOut* printOut_ = nullptr;
  TFormProject* project_ = nullptr;
  tvtest::TempFolder folder_;
};

// What the user met: after an export, a colour page's PSD came out in black and white, merged and
// unmerged alike, with the box that did it ticked though the user never ticked it.
TEST_F(SharedOptionDialogs, AfterAProjectExportADocumentsPsdKeepsItsColours) {
  bool exportTicked = false;
  ExportPsd([&] { exportTicked = psd_->CheckBoxColor->Checked(); });
  EXPECT_TRUE(exportTicked);

  TMDIChild* child = ColourPage();
  for (const bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merged" : "layers");
    bool offered = false;
    bool ticked = true;
    std::unique_ptr<reru::CMangaEngine> file = SavePsd(child, merge ? "merged.psd" : "layers.psd", [&] {
      offered = psd_->CheckBoxColor->Enabled();
      ticked = psd_->CheckBoxColor->Checked();
      psd_->CheckBoxCombine->SetChecked(merge);
    });
    EXPECT_TRUE(offered);
    EXPECT_FALSE(ticked);
    if (merge) {
      ASSERT_EQ(file->GetLayers().Count(), 1);
      const reru::CImageTile32& pixels = file->GetLayer(0)->GetTile32();
      EXPECT_EQ(pixels.GetPixel(8, 8), kRed);
      EXPECT_EQ(pixels.GetPixel(30, 20), kYellow);
    } else {
      ASSERT_EQ(file->GetLayers().Count(), 3);
      EXPECT_EQ(file->GetLayer(1)->GetTile32().GetPixel(8, 8), kRed);
      EXPECT_EQ(file->GetLayer(2)->GetTile32().GetPixel(30, 20), kYellow);
    }
  }
  EXPECT_TRUE(messages_.empty());
}

// Every choice of the PSD dialog belongs to the command that made it: a document's save shows
// its own last choices after an export, and an export its own after a save.
TEST_F(SharedOptionDialogs, EachCommandOfThePsdDialogKeepsItsOwnChoices) {
  TMDIChild* child = ColourPage();
  child->Document()->GetLayer(1)->SetHalftone(1, 60, false);
  // The save: no compression, not merged, black and white ink, halftones ignored.
  SavePsd(child, "first.psd", [&] {
    psd_->CheckBoxCompress->SetChecked(false);
    psd_->CheckBoxCombine->SetChecked(false);
    psd_->CheckBoxColor->SetChecked(true);
    psd_->CheckBoxHalftone->SetChecked(true);
  });

  struct Seen {
    bool compress, combine, combineEnabled, color, halftone, ignoreText, ignoreTextEnabled, range;
    int bpp, begin, end;
  };
  const auto look = [this] {
    return Seen{psd_->CheckBoxCompress->Checked(),   psd_->CheckBoxCombine->Checked(),
                psd_->CheckBoxCombine->Enabled(),    psd_->CheckBoxColor->Checked(),
                psd_->CheckBoxHalftone->Checked(),   psd_->CheckBoxIgnoreText->Checked(),
                psd_->CheckBoxIgnoreText->Enabled(), psd_->GroupBoxRange->Enabled(),
                psd_->ComboBoxBpp->ItemIndex(),      psd_->RangeBegin(),
                psd_->RangeEnd()};
  };
  // The export starts from its own choices: compressed, merged to grey with black and white ink,
  // halftones and text kept, every page; the user then changes some of them.
  Seen exported{};
  ExportPsd([&] {
    exported = look();
    psd_->CheckBoxCompress->SetChecked(false);
    psd_->CheckBoxIgnoreText->SetChecked(true);
    psd_->UpDownTo->SetPosition(1);
  });
  EXPECT_TRUE(exported.compress);
  EXPECT_TRUE(exported.combine);
  EXPECT_FALSE(exported.combineEnabled);
  EXPECT_EQ(exported.bpp, 1);
  EXPECT_TRUE(exported.color);
  EXPECT_FALSE(exported.halftone);
  EXPECT_FALSE(exported.ignoreText);
  // Merged pages can leave their text out, though the save's unmerged choice greyed the box.
  EXPECT_TRUE(exported.ignoreTextEnabled);
  EXPECT_TRUE(exported.range);
  EXPECT_EQ(exported.begin, 1);
  EXPECT_EQ(exported.end, 2);

  // The next save shows what the save chose, none of the export's.
  Seen saved{};
  SavePsd(child, "second.psd", [&] { saved = look(); });
  EXPECT_FALSE(saved.compress);
  EXPECT_FALSE(saved.combine);
  EXPECT_TRUE(saved.combineEnabled);
  EXPECT_TRUE(saved.color);
  EXPECT_TRUE(saved.halftone);
  EXPECT_FALSE(saved.ignoreText);
  EXPECT_FALSE(saved.range);
  EXPECT_EQ(saved.begin, 1);
  EXPECT_EQ(saved.end, 1);

  // The next export shows what the export chose, none of the save's; its range is the project's.
  Seen again{};
  ExportPsd([&] { again = look(); });
  EXPECT_FALSE(again.compress);
  EXPECT_TRUE(again.ignoreText);
  EXPECT_FALSE(again.halftone);
  EXPECT_EQ(again.end, 2);

  // At shut-down the stored merge choice is the save's, not the export's forced one.
  psd_->SaveSettings();
  bool stored = true;
  ASSERT_NE(ToolWindowHost().Settings(), nullptr);
  ASSERT_TRUE(ToolWindowHost().Settings()->GetBool("PSDOptionWindow", "LayerCombine", stored));
  EXPECT_FALSE(stored);
}

// With no document open the dialog's own update leaves its controls as the last save left them:
// a save of separate layers greys Ignore Text, and the export, whose pages are always merged,
// must offer it again itself.
TEST_F(SharedOptionDialogs, TheExportOffersIgnoreTextWithNoDocumentOpen) {
  TMDIChild* child = ColourPage();
  bool greyedBySave = false;
  SavePsd(child, "layers.psd", [&] {
    psd_->CheckBoxCombine->SetChecked(false);
    greyedBySave = !psd_->CheckBoxIgnoreText->Enabled();
  });
  ASSERT_TRUE(greyedBySave);
  TObject::Free(child);
  Pump();
  ASSERT_EQ(ToolWindowHost().Document(), nullptr);

  bool offered = false;
  bool ticked = true;
  ExportPsd([&] {
    offered = psd_->CheckBoxIgnoreText->Enabled();
    ticked = psd_->CheckBoxIgnoreText->Checked();
  });
  EXPECT_TRUE(offered);
  EXPECT_FALSE(ticked);
  EXPECT_TRUE(messages_.empty());
}

// The rasterise options: the project's print presets grey pages and a document's rasterising
// greys the ink and halftone boxes of a document without them. Neither reaches the other.
TEST_F(SharedOptionDialogs, TheRasterizeDialogKeepsThePrintsChoicesApartFromTheDocuments) {
  // A plain page: nothing to force to black or white, no halftone, so both boxes are greyed.
  TMDIChild* child = OpenDocument(64, 32);
  (void)child;
  struct Seen {
    bool colorEnabled, color, halftoneEnabled, halftone, resize, resizeEnabled, sizeEnabled, bppEnabled;
    int bpp;
  };
  const auto look = [this] {
    return Seen{rasterize_->CheckBoxColor->Enabled(),    rasterize_->CheckBoxColor->Checked(),
                rasterize_->CheckBoxHalftone->Enabled(), rasterize_->CheckBoxHalftone->Checked(),
                rasterize_->CheckBoxResize->Checked(),   rasterize_->CheckBoxResize->Enabled(),
                rasterize_->EditWidth->Enabled(),        rasterize_->ComboBoxBpp->Enabled(),
                rasterize_->ComboBoxBpp->ItemIndex()};
  };
  const auto rasterizeDocument = [&](std::function<void()> play) {
    WhileOpen([this, play = std::move(play)] {
      play();
      rasterize_->BitBtnOk->Click();
    });
    reru::CImageTile32 image32;
    reru::CImageTile8 image8;
    int dpi = 0;
    EXPECT_GT(form_->RasterizeDocument(image32, image8, dpi), 0);
  };
  Seen document{};
  rasterizeDocument([&] {
    document = look();
    rasterize_->CheckBoxResize->SetChecked(true);
  });
  EXPECT_FALSE(document.colorEnabled);
  EXPECT_FALSE(document.halftoneEnabled);

  // The print offers both boxes for its pages, from its own choices; the user ticks them.
  Seen print{};
  WhileOpen([&] {
    print = look();
    rasterize_->CheckBoxColor->SetChecked(true);
    rasterize_->CheckBoxHalftone->SetChecked(true);
    rasterize_->BitBtnOk->Click();
  });
  WhenShown(printOut_, [&] { printOut_->BitBtnCancel->Click(); });
  project_->ManageExportPrintItemClick(nullptr);
  EXPECT_TRUE(print.colorEnabled);
  EXPECT_FALSE(print.color);
  EXPECT_TRUE(print.halftoneEnabled);
  EXPECT_FALSE(print.halftone);
  EXPECT_FALSE(print.resize);
  // Pages print at their own size: the fit size is not offered.
  EXPECT_FALSE(print.resizeEnabled);
  EXPECT_FALSE(print.sizeEnabled);
  EXPECT_FALSE(print.bppEnabled);
  EXPECT_EQ(print.bpp, 1);

  // The document's rasterising again: its own resize, none of the print's ticks, its depth.
  rasterizeDocument([&] { document = look(); });
  EXPECT_FALSE(document.color);
  EXPECT_FALSE(document.halftone);
  EXPECT_TRUE(document.resize);
  EXPECT_TRUE(document.resizeEnabled);
  EXPECT_TRUE(document.sizeEnabled);
  EXPECT_TRUE(document.bppEnabled);
  EXPECT_EQ(document.bpp, 0);

  // And the print again: its own ticks.
  WhileOpen([&] {
    print = look();
    rasterize_->BitBtnCancel->Click();
  });
  project_->ManageExportPrintItemClick(nullptr);
  EXPECT_TRUE(print.color);
  EXPECT_TRUE(print.halftone);
  EXPECT_FALSE(print.resize);
}

}  // namespace
