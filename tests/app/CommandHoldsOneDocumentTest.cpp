// A long command holds the document that was active when it began; while its progress window
// handles events the user may bring another document to the front (the Window menu). That one is
// drawn and shown in the navigator as usual; the held one keeps its last picture, whatever the
// command has written into its pixels so far, and shows what the command left once it is over.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "tests/app/StartUpWindowsCleanUp.h"

#include "app/FormRegistry.h"
#include "app/ToolWindowHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineMerged.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "foundation/Progress.h"
#include "imaging/MangaSystem.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/ProgressWin.h"
#include "platform/MessagePump.h"
#include "view/MangaView.h"
#include "tests/app/ChildFixture.h"
#include "tests/forms/GrabbedPixels.h"

#include <QImage>
#include <QWidget>

namespace {

constexpr std::uint32_t kGreen = 0xFF20C040u;
constexpr std::uint32_t kBlue = 0xFF2040C0u;
// What the command writes into the held document.
constexpr std::uint32_t kYellow = 0xFFE0E020u;

class CommandHoldsOneDocument : public ChildFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormNavi, nullptr);
    ASSERT_NE(FormProgress, nullptr);
    FormNavi->Show();
    UseRealControllerAndPen();
    rulers_ = ShellHooks().system->RulerShow();
    ShellHooks().system->SetRulerShow(true);
    previousPump_ = plat::InstallMessagePump([this] {
      if (inPump_) inPump_();
    });
  }
  void TearDown() override {
    plat::InstallMessagePump(previousPump_);
    ShellHooks().system->SetRulerShow(rulers_);
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    FreeStartUpWindows();
    ChildFixture::TearDown();
  }

  TMDIChild* Page(std::uint32_t colour) {
    TMDIChild* child = OpenDocument(200, 100);
    Paint(*child, colour);
    child->ClearAndRedraw();
    return child;
  }
  // The whole page in one colour, and the caches told of it as a command tells them.
  static void Paint(TMDIChild& child, std::uint32_t colour) {
    reru::CMangaEngine& document = *child.Document();
    reru::CMangaLayer* layer = document.GetCurrentLayer();
    layer->GetTile32().Fill(colour);
    layer->Update();
    document.GetMerged()->Update(0, 0, document.GetWidth(), document.GetHeight());
  }
  // The Window menu's choice of the n-th window, and the frame's watch over the active window
  // that follows it.
  void Activate(int index) {
    form_->ActivateChildByIndex(index);
    Pump();
    form_->TimerWatchTimer(form_);
    Pump();
  }
  // The page as it is on the screen, one pixel per interface pixel.
  static QImage Screen(TMDIChild& child) { return GrabInInterfacePixels(child.PaintBox->Widget()); }
  static std::uint32_t Centre(TMDIChild& child, const QImage& screen) {
    const reru::NPOINT p = child.View().CanvasToScreen(100, 50);
    return screen.pixel(int(p.x), int(p.y)) | 0xFF000000u;
  }
  static int Pixels(const reru::CImage32& picture, std::uint32_t colour) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) n += (picture.GetPixel(x, y) | 0xFF000000u) == colour ? 1 : 0;
    return n;
  }
  static int NavigatorPixels(std::uint32_t colour) { return Pixels(FormNavi->picture, colour); }
  static bool Selected(TMDIChild& child) {
    const reru::CMangaSelect* select = child.Document()->GetSelects().ActiveItem();
    return select != nullptr && select->GetImage().HasContent();
  }
  void Report() {
    reru::TProgressInfo info;
    info.percent = 50.0;
    EXPECT_TRUE(reru::GetProgressCallback()(info));
  }

  std::function<void()> inPump_;
  plat::MessagePumpImpl previousPump_;
  bool rulers_ = false;
};

TEST_P(CommandHoldsOneDocument, TheOtherDocumentIsDrawnAndNavigatedAndTheHeldOneKeepsItsPicture) {
  TMDIChild* held = Page(kGreen);
  TMDIChild* other = Page(kBlue);
  // The document windows are all maximised once the active one is.
  if (GetParam()) other->SetWindowState(wsMaximized);
  // How each page looks drawn as usual, rulers and all.
  Activate(1);
  ASSERT_EQ(form_->ActiveChild(), other);
  const QImage otherBefore = Screen(*other);
  ASSERT_EQ(Centre(*other, otherBefore), kBlue);
  Activate(0);
  ASSERT_EQ(form_->ActiveChild(), held);
  const QImage heldBefore = Screen(*held);
  ASSERT_EQ(Centre(*held, heldBefore), kGreen);
  ASSERT_GT(NavigatorPixels(kGreen), 0);

  bool ran = false;
  reru::BeginProgress(false);
  inPump_ = [&] {
    if (ran) return;
    ran = true;
    // The command has written part of its result.
    Paint(*held, kYellow);
    Activate(1);
    ASSERT_EQ(form_->ActiveChild(), other);
    const QImage otherDuring = Screen(*other);
    EXPECT_EQ(Centre(*other, otherDuring), kBlue);
    EXPECT_TRUE(otherDuring == otherBefore) << "the page, its rulers and its margin as drawn before";
    EXPECT_GT(NavigatorPixels(kBlue), 0);
    EXPECT_EQ(NavigatorPixels(kGreen), 0);
    // Drawing is all: an edit does not start on the other document either.
    form_->ActionSelectAllExecute(form_);
    EXPECT_FALSE(Selected(*other));

    // Back to the held document: its last picture, not the half-changed one.
    Activate(0);
    ASSERT_EQ(form_->ActiveChild(), held);
    const QImage heldDuring = Screen(*held);
    EXPECT_EQ(Centre(*held, heldDuring), kGreen);
    EXPECT_TRUE(heldDuring == heldBefore);
    EXPECT_GT(NavigatorPixels(kGreen), 0);
    EXPECT_EQ(NavigatorPixels(kYellow), 0);
    EXPECT_EQ(NavigatorPixels(kBlue), 0);
    // Nor was its reduced picture made again from the pixels under the command.
    EXPECT_EQ(Pixels(held->Document()->GetNavigatorImage(), kYellow), 0);
    Activate(1);
  };
  Report();
  inPump_ = nullptr;
  ASSERT_TRUE(ran);
  reru::EndProgress();
  EXPECT_EQ(form_->ActiveChild(), other);
  // Once the command has returned to the event loop, the held page left behind the other shows
  // what the command wrote.
  bool shown = false;
  for (int i = 0; i < 50 && !shown; ++i) {
    Pump();
    const reru::NPOINT p = held->View().CanvasToScreen(100, 50);
    shown = held->Picture().GetPixel(int(p.x), int(p.y)) == kYellow;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(held->View().ViewWidth(), held->PaintBox->Width());
  EXPECT_EQ(held->View().ViewHeight(), held->PaintBox->Height());
}

// A page the operation fills itself (opening a project's page reads it inside its bracket): the
// navigator waited for the end, and then shows what the operation put there without any edit.
TEST_P(CommandHoldsOneDocument, ThePageAnOperationFillsShowsInTheNavigatorOnceItIsOver) {
  // The page's window is new and its document just set, as the operation begins: the navigator
  // has not drawn it yet.
  TMDIChild* page = form_->NewDocumentWindow(L"");
  page->SetBounds(0, 0, 600, 450);
  if (GetParam()) page->SetWindowState(wsMaximized);
  Pump();
  auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  engine->NewDocument(200, 100, reru::CMangaLayer::k32bpp);
  page->SetEngine(engine.release());
  ASSERT_EQ(form_->ActiveChild(), page);
  reru::BeginProgress(false);
  bool ran = false;
  inPump_ = [&] {
    if (ran) return;
    ran = true;
    Paint(*page, kGreen);
    form_->TimerWatchTimer(form_);
    EXPECT_EQ(NavigatorPixels(kGreen), 0);
  };
  Report();
  inPump_ = nullptr;
  ASSERT_TRUE(ran);
  reru::EndProgress();
  bool shown = false;
  for (int i = 0; i < 50 && !shown; ++i) {
    Pump();
    shown = NavigatorPixels(kGreen) > 0;
  }
  EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(WindowStates, CommandHoldsOneDocument, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Maximised") : std::string("Normal");
                         });

}  // namespace
