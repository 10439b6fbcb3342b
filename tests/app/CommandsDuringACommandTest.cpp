// One operation at a time: while a long command runs, its progress window hands the user's
// choices over as it handles events. A command asked for there that would open a dialog or a
// document (File > Open, a recent file, the layer panel's Add From File, a brush's properties)
// neither opens nor starts anything: the status line says it has to wait, the command keeps its
// window's clock and its Cancel button, and it ends with its whole result. Looking around (another
// window, zooming) stays free, and once the command is over the same commands work again.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/app/StartUpWindowsCleanUp.h"

#include "app/FormRegistry.h"
#include "app/ToolWindowHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "forms/Dialogs.h"
#include "forms/Menus.h"
#include "foundation/Progress.h"
#include "panels/brush/BrushDesignWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ProgressWin.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"
#include "tests/app/ChildFixture.h"
#include "tests/fileformats/pictures/PictureFiles.h"

#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// What the command writes into its document, band by band.
constexpr std::uint32_t kYellow = 0xFFE0E020u;
constexpr int kBands = 8;
constexpr int kBandRows = 10;

class CommandsDuringACommand : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormProgress, nullptr);
    ASSERT_NE(FormLayer, nullptr);
    ASSERT_NE(FormBrush, nullptr);
    ASSERT_NE(FormBrushDesign, nullptr);
    UseRealControllerAndPen();
    reru::SetLanguage(1);
    clock_ = plat::InstallTickSource([this] { return now_; });
    previousPump_ = plat::InstallMessagePump([this] {
      if (inPump_) inPump_();
    });
    // A small red picture: what File > Open, the recent file and Add From File would bring in.
    picture_ = dir_.path().toStdWString() + L"/red.png";
    pictest::PngSpec png;
    png.width = 4;
    png.height = 4;
    for (int y = 0; y < 4; ++y) {
      png.rows.push_back(pictest::Bytes(12, 0));
      png.rows.back()[0] = 0xFF;
    }
    ASSERT_TRUE(pictest::WritePng(dir_.path().toStdString() + "/red.png", png));
    SetFileDialogScript([this](TFileDialogRequest& r) {
      ++fileDialogs_;
      r.Files = {picture_};
      r.FilterIndex = 1;
      return true;
    });
    // The brush property dialog, should it open, is answered at once and written down.
    designWatch_ = new QTimer();
    QObject::connect(designWatch_, &QTimer::timeout, [this] {
      if (FormBrushDesign == nullptr || !FormBrushDesign->Visible()) return;
      ++designShown_;
      FormBrushDesign->SetModalResult(mrCancel);
    });
    designWatch_->start(5);
  }
  void TearDown() override {
    while (reru::IsProgressRunning()) reru::EndProgress();
    delete designWatch_;
    SetFileDialogScript({});
    plat::InstallMessagePump(previousPump_);
    plat::InstallTickSource(clock_);
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    FreeStartUpWindows();
    reru::SetLanguage(0);
    ChildFixture::TearDown();
  }

  TMDIChild* Page() {
    TMDIChild* child = OpenDocument(120, kBands * kBandRows);
    child->Document()->GetCurrentLayer()->GetTile32().Fill(kWhite);
    child->Show();
    child->SetFocus();
    Pump();
    return child;
  }
  // A command that cannot be cancelled: it writes the page band by band and reports after each.
  // The user's choice is handed over during the report after the third band. True when every
  // report said to go on.
  bool RunCommand(TMDIChild& page, const std::function<void()>& choice) {
    reru::CMangaLayer* layer = page.Document()->GetCurrentLayer();
    bool goOn = true;
    reru::BeginProgress(false);
    const std::uint32_t started = FormProgress->StartTime();
    EXPECT_FALSE(FormProgress->BitBtnCancel->Enabled());
    for (int band = 0; band < kBands && goOn; ++band) {
      for (int y = band * kBandRows; y < (band + 1) * kBandRows; ++y)
        for (int x = 0; x < 120; ++x) layer->GetTile32().SetPixel(x, y, kYellow);
      now_ += 700;
      if (band == 2) inPump_ = choice;
      reru::TProgressInfo info;
      info.kind = 1;
      info.current = band + 1;
      info.total = kBands;
      goOn = reru::GetProgressCallback()(info);
      inPump_ = nullptr;
      EXPECT_TRUE(FormProgress->Visible()) << band;
      EXPECT_EQ(FormProgress->StartTime(), started) << band;
      EXPECT_FALSE(FormProgress->BitBtnCancel->Enabled()) << band;
    }
    reru::EndProgress();
    return goOn;
  }
  static int Written(TMDIChild& page) {
    const reru::CImageTile32& tile = page.Document()->GetCurrentLayer()->GetTile32();
    int n = 0;
    for (int y = 0; y < kBands * kBandRows; ++y)
      for (int x = 0; x < 120; ++x) n += tile.GetPixel(x, y) == kYellow ? 1 : 0;
    return n;
  }

  QTemporaryDir dir_;
  std::wstring picture_;
  std::uint32_t now_ = 500000;
  plat::TickSource clock_;
  plat::MessagePumpImpl previousPump_;
  std::function<void()> inPump_;
  QTimer* designWatch_ = nullptr;
  int fileDialogs_ = 0;
  int designShown_ = 0;
};

TEST_F(CommandsDuringACommand, ADialogOrADocumentAskedForDuringItStartsNothingAndTheCommandEndsWhole) {
  TMDIChild* page = Page();
  form_->AddRecentFile(picture_);
  // The File menu as it was last opened, before the command: its items are offered.
  form_->FileItemClick(form_->FindMenuItem(L"FileItem"));
  ASSERT_TRUE(form_->FindMenuItem(L"FileOpenItem")->Enabled());
  struct TChoice {
    const char* what;
    std::function<void()> choose;
  };
  const TChoice choices[] = {
      {"File > Open", [&] { form_->FindMenuItem(L"FileOpenItem")->Click(); }},
      {"a recent file", [&] { form_->FindMenuItem(L"ReOpenItem0")->Click(); }},
      {"the layer panel's Add From File", [&] { FormLayer->LayerAddFileItem->Click(); }},
      {"the brush's properties item", [&] { FormBrush->BrushPropertyItem->Click(); }},
      {"a double click on a brush row", [&] { FormBrush->EditBrush(); }},
  };
  for (const TChoice& choice : choices) {
    SCOPED_TRACE(choice.what);
    page->Document()->GetCurrentLayer()->GetTile32().Fill(kWhite);
    const int windows = form_->MDIChildCount();
    const int layers = page->Document()->GetLayers().Count();
    const int steps = page->Controller().GetUndo()->GetCount();
    const int fileDialogs = fileDialogs_;
    const int designShown = designShown_;
    bool chosen = false;
    EXPECT_TRUE(RunCommand(*page, [&] {
      chosen = true;
      choice.choose();
      EXPECT_EQ(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
    }));
    Pump();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(fileDialogs_, fileDialogs);
    EXPECT_EQ(designShown_, designShown);
    EXPECT_EQ(form_->MDIChildCount(), windows);
    EXPECT_EQ(form_->ActiveChild(), page);
    EXPECT_EQ(page->Document()->GetLayers().Count(), layers);
    EXPECT_EQ(page->Controller().GetUndo()->GetCount(), steps);
    EXPECT_EQ(Written(*page), 120 * kBands * kBandRows);
  }
  // Once it is over the status line is cleared, and the same commands work again.
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(form_->StatusBar->Panel(0).Text, L"");
  const int designShown = designShown_;
  FormBrush->EditBrush();
  Pump(50);
  EXPECT_EQ(designShown_, designShown + 1);
  const int windows = form_->MDIChildCount();
  const int fileDialogs = fileDialogs_;
  form_->FindMenuItem(L"FileOpenItem")->Click();
  Pump();
  EXPECT_EQ(fileDialogs_, fileDialogs + 1);
  EXPECT_EQ(form_->MDIChildCount(), windows + 1);
}

TEST_F(CommandsDuringACommand, LookingAroundStaysFree) {
  TMDIChild* held = Page();
  TMDIChild* other = Page();
  form_->ActivateChildByIndex(0);
  Pump();
  ASSERT_EQ(form_->ActiveChild(), held);
  form_->RefreshWindowList();
  const double zoom = other->View().GetInfo()->Zoom();
  EXPECT_TRUE(RunCommand(*held, [&] {
    // The Window menu's list, then the View menu's zoom on the window now in front.
    form_->FindMenuItem(L"MDIChildItem1")->Click();
    Pump();
    EXPECT_EQ(form_->ActiveChild(), other);
    form_->FindMenuItem(L"ViewZoomInItem")->Click();
    EXPECT_NE(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
  }));
  EXPECT_EQ(form_->ActiveChild(), other);
  EXPECT_GT(other->View().GetInfo()->Zoom(), zoom);
  EXPECT_EQ(Written(*held), 120 * kBands * kBandRows);
}

}  // namespace
