// Closing a document window or the main window while a long operation's progress window handles
// pending events: the close waits until the operation is over, and no second edit starts meanwhile.
// A picture dropped meanwhile is not lost: it goes in once the operation is over, and a file
// dropped on the frame or handed over then opens once it is over too.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/EntryPoint.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/MessageTable.h"
#include "foundation/Progress.h"
#include "foundation/TextConvert.h"
#include "panels/tools/ProgressWin.h"
#include "platform/MessagePump.h"
#include "tests/app/ChildFixture.h"
#include "tests/fileformats/native/TvrTestSupport.h"
#include "tests/fileformats/pictures/PictureFiles.h"

// Qt's own words (slots among them) after the program's headers.
#include "tests/app/DesktopDrop.h"

#include <QMdiArea>

namespace {

class ProgressClose : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    progress_ = NewForm<TFormProgress>(App());
    previousPump_ = plat::InstallMessagePump([this] {
      if (inPump_) inPump_();
    });
  }
  void TearDown() override {
    plat::InstallMessagePump(previousPump_);
    TObject::Free(progress_);
    ChildFixture::TearDown();
  }
  // One report of the operation, which shows the window at once (it cannot be cancelled) and
  // handles pending events, here whatever the test does in inPump_.
  void Report() {
    reru::TProgressInfo info;
    info.percent = 50.0;
    EXPECT_TRUE(reru::GetProgressCallback()(info));
  }
  bool Selected(TMDIChild& child) {
    const reru::CMangaSelect* select = child.Document()->GetSelects().ActiveItem();
    return select != nullptr && select->GetImage().HasContent();
  }

  TFormProgress* progress_ = nullptr;
  std::function<void()> inPump_;
  plat::MessagePumpImpl previousPump_;
};

TEST_F(ProgressClose, ADocumentWindowClosedFromInsideTheCallbackWaitsAndNoEditStarts) {
  UseRealControllerAndPen();
  TMDIChild* child = OpenDocument();
  ASSERT_EQ(form_->MDIChildCount(), 1);
  reru::BeginProgress(false);
  inPump_ = [&] {
    child->Close();
    // A menu command in the middle of the operation is an edit that must not start.
    form_->ActionSelectAllExecute(form_);
  };
  Report();
  inPump_ = nullptr;
  Pump();
  ASSERT_EQ(form_->MDIChildCount(), 1);  // the operation may still be using it
  EXPECT_FALSE(Selected(*child));
  ASSERT_EQ(progress_->PendingCloses().size(), 1u);
  EXPECT_EQ(progress_->PendingCloses()[0], child);

  reru::EndProgress();
  // The operation's code after its bracket still finds its window.
  EXPECT_EQ(form_->MDIChildCount(), 1);
  Pump(60);
  EXPECT_EQ(form_->MDIChildCount(), 0);
}

TEST_F(ProgressClose, EditsAndClosesActAgainOnceTheOperationIsOver) {
  UseRealControllerAndPen();
  TMDIChild* child = OpenDocument();
  reru::BeginProgress(false);
  Report();
  reru::EndProgress();
  // Nothing was asked for during the operation: nothing is closed afterwards.
  Pump(60);
  ASSERT_EQ(form_->MDIChildCount(), 1);
  form_->ActionSelectAllExecute(form_);
  EXPECT_TRUE(Selected(*child));
  child->Close();
  Pump(60);
  EXPECT_EQ(form_->MDIChildCount(), 0);
}

TEST_F(ProgressClose, TheMainWindowAsksItsDocumentsOnlyOnceTheOperationIsOver) {
  OpenDocument();
  bool allowed = true;
  reru::BeginProgress(false);
  inPump_ = [&] { allowed = form_->CloseQuery(); };
  Report();
  inPump_ = nullptr;
  EXPECT_FALSE(allowed);
  // The frame waits as a whole: its document windows are not asked (and not queued) one by one.
  ASSERT_EQ(progress_->PendingCloses().size(), 1u);
  EXPECT_EQ(progress_->PendingCloses()[0], form_);
  EXPECT_EQ(form_->MDIChildCount(), 1);
  EXPECT_TRUE(messages_.empty());
  reru::EndProgress();
  // The close itself is the frame's whole shut-down; the test's frame is freed by the fixture
  // instead, so the waiting close goes with the progress window.
  TObject::Free(progress_);
  progress_ = nullptr;
}

// Pictures dropped while the operation handles events: a grey one, ink 255 - grey.
class ProgressDrop : public ProgressClose {
 protected:
  void SetUp() override {
    ProgressClose::SetUp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    UseRealControllerAndPen();
    pictest::PngSpec grey;
    grey.width = 3;
    grey.height = 1;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{0, 100, 255}};
    ASSERT_TRUE(pictest::WritePng(dir_.Utf8("grey.png"), grey));
    picture_ = dir_.Path("grey.png");
  }
  void TearDown() override {
    reru::SetLanguage(language_);
    ProgressClose::TearDown();
  }
  static int Layers(TMDIChild& child) { return child.Document()->GetLayers().Count(); }

  pictest::TempFolder dir_;
  std::wstring picture_;
  int language_ = 0;
};

TEST_F(ProgressDrop, APictureDroppedDuringTheOperationGoesInOnceItIsOverIntoItsWindow) {
  TMDIChild* other = OpenDocument();
  TMDIChild* page = OpenDocument();
  ASSERT_EQ(form_->ActiveChild(), page);
  reru::BeginProgress(false);
  inPump_ = [&] { page->DropFiles(page, {picture_}, TPoint{}); };
  Report();
  inPump_ = nullptr;
  EXPECT_EQ(Layers(*page), 1);
  // The user turns to the other window; the watch leaves the picture waiting while the operation
  // is still under way.
  other->SetFocus();
  Pump();
  ASSERT_EQ(form_->ActiveChild(), other);
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(Layers(*page), 1);

  reru::EndProgress();
  form_->TimerWatchTimer(form_);
  ASSERT_EQ(Layers(*page), 2);
  const reru::CMangaLayer& layer = *page->Document()->GetLayer(1);
  EXPECT_EQ(layer.Type(), reru::CMangaLayer::k8bpp);
  EXPECT_EQ(layer.GetTile8().GetPixel(0, 0), 255);
  EXPECT_EQ(layer.GetTile8().GetPixel(1, 0), 155);
  EXPECT_EQ(page->Controller().GetUndo()->NextUndo()->label, "Add 8bpp Image");
  EXPECT_EQ(Layers(*other), 1);
  EXPECT_TRUE(messages_.empty());
  // It went in once.
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(Layers(*page), 2);
  EXPECT_EQ(page->Controller().GetUndo()->GetCount(), 1);
}

// A document's layers appended under the operation would change the document it works on.
TEST_F(ProgressDrop, ADocumentDroppedDuringTheOperationAddsItsLayersOnceItIsOver) {
  auto source = tvtest::NewEngine(40, 30);
  reru::CMangaLayer* ink = tvtest::AddLayer(*source, reru::CMangaLayer::k1bpp);
  ink->SetName(L"ink");
  const std::wstring file = dir_.Path("more.tvp");
  ASSERT_TRUE(reru::SaveTvp(*source, file, {}));
  TMDIChild* page = OpenDocument();
  reru::BeginProgress(false);
  inPump_ = [&] { page->DropFiles(page, {file}, TPoint{}); };
  Report();
  inPump_ = nullptr;
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(Layers(*page), 1);
  EXPECT_EQ(page->Controller().GetUndo()->GetCount(), 0);

  reru::EndProgress();
  form_->TimerWatchTimer(form_);
  ASSERT_EQ(Layers(*page), 2);
  EXPECT_EQ(page->Document()->GetLayer(1)->GetName(), L"ink");
  EXPECT_EQ(page->Controller().GetUndo()->GetCount(), 1);
  EXPECT_EQ(page->Controller().GetUndo()->NextUndo()->label, "Import Layers");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ProgressDrop, APictureWhoseWindowClosedBeforeTheOperationEndedIsSaidWithItsPath) {
  TMDIChild* page = OpenDocument();
  reru::BeginProgress(false);
  inPump_ = [&] {
    page->DropFiles(page, {picture_}, TPoint{});
    page->Close();
  };
  Report();
  inPump_ = nullptr;
  reru::EndProgress();
  // The close that waited for the operation comes first.
  Pump(60);
  ASSERT_EQ(form_->MDIChildCount(), 0);
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(messages_, std::vector<std::wstring>{L"Cannot add the image because its document window was closed\n\n" +
                                                 picture_});
  messages_.clear();
  form_->TimerWatchTimer(form_);
  EXPECT_TRUE(messages_.empty());
}


// Files dropped on the frame's empty workspace, or handed over by a second start, while the
// operation runs open as documents of their own once it is over. Opened under it, a file's own
// progress would restart the operation's window (its time, its Cancel button) and a question
// about the file would hold the operation up.
TEST_F(ProgressDrop, FilesGivenToTheFrameDuringTheOperationOpenOnceItIsOver) {
  TMDIChild* page = OpenDocument();
  pictest::PngSpec colour;
  colour.width = 2;
  colour.height = 1;
  colour.colorType = PNG_COLOR_TYPE_RGB;
  colour.rows = {{255, 0, 0, 0, 0, 255}};
  ASSERT_TRUE(pictest::WritePng(dir_.Utf8("handed.png"), colour));
  const std::wstring handed = dir_.Path("handed.png");
  Pump();

  reru::BeginProgress(false);
  const std::uint32_t started = progress_->StartTime();
  bool dropped = false;
  bool handedOver = false;
  inPump_ = [&] {
    // Far enough into the operation that a restarted clock would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The workspace beside the document window.
    dropped = tvtest::DropFromDesktop(form_->MdiArea(), QPoint(800, 600), {picture_});
    handedOver = form_->CopyDataOpen(kHandOverTag, EncodeHandOverPath(reru::WideToUtf8(handed)));
  };
  Report();
  inPump_ = nullptr;
  EXPECT_TRUE(dropped);
  EXPECT_TRUE(handedOver);
  EXPECT_EQ(form_->MDIChildCount(), 1);
  EXPECT_TRUE(progress_->Visible());
  EXPECT_FALSE(progress_->BitBtnCancel->Enabled());
  EXPECT_EQ(progress_->StartTime(), started);
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(form_->MDIChildCount(), 1);

  reru::EndProgress();
  form_->TimerWatchTimer(form_);
  ASSERT_EQ(form_->MDIChildCount(), 3);
  // In the order given, the last in front; the document under the operation is as it was.
  TMDIChild* front = form_->ActiveChild();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->Document()->GetName(), handed);
  EXPECT_EQ(front->Document()->GetWidth(), 2);
  std::vector<std::wstring> names;
  for (int i = 0; i < form_->MDIChildCount(); ++i) {
    auto* child = dynamic_cast<TMDIChild*>(form_->MDIChildren(i));
    if (child != nullptr && child != page) names.push_back(child->Document()->GetName());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{picture_, handed}));
  EXPECT_EQ(Layers(*page), 1);
  EXPECT_TRUE(messages_.empty());
  // Each opened once.
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(form_->MDIChildCount(), 3);
}

}  // namespace
