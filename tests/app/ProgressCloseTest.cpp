// Closing a document window or the main window while a long operation's progress window handles
// pending events is refused there and then: the window stays, no question is asked, and nothing
// closes once the operation is over. And a document window closed for good is never asked about,
// saved or closed again by a close that follows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "document/MangaSelect.h"
#include "foundation/MessageTable.h"
#include "foundation/Progress.h"
#include "panels/tools/ProgressWin.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"
#include "tests/app/ChildFixture.h"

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
  // A document with work the user has not saved, under its own name: closing it asks.
  TMDIChild* ChangedDocument(const std::wstring& name) {
    TMDIChild* child = OpenDocument();
    child->Document()->SetName(name);
    child->SetAskOnClose(true);
    return child;
  }
  // How many times the close question named `name`.
  int AskedAbout(const std::wstring& name) const {
    return static_cast<int>(std::count_if(messages_.begin(), messages_.end(), [&](const std::wstring& text) {
      return text.size() >= name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0;
    }));
  }

  TFormProgress* progress_ = nullptr;
  std::function<void()> inPump_;
  plat::MessagePumpImpl previousPump_;
};

TEST_F(ProgressClose, ADocumentWindowClosedFromInsideTheCallbackStaysAndNoEditStarts) {
  UseRealControllerAndPen();
  TMDIChild* child = OpenDocument();
  child->SetAskOnClose(true);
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
  EXPECT_EQ(form_->MDIChildCount(), 1);
  EXPECT_FALSE(Selected(*child));
  reru::EndProgress();
  // Nothing of the close was kept: once the operation is over the window is still there and
  // nobody was asked whether to save it.
  Pump(60);
  form_->TimerWatchTimer(form_);
  Pump(60);
  EXPECT_EQ(form_->MDIChildCount(), 1);
  EXPECT_TRUE(messages_.empty());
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

TEST_F(ProgressClose, TheMainWindowsCloseIsRefusedWithoutAskingItsDocuments) {
  ChangedDocument(L"/pictures/held.tvp");
  bool allowed = true;
  reru::BeginProgress(false);
  inPump_ = [&] { allowed = form_->CloseQuery(); };
  Report();
  inPump_ = nullptr;
  EXPECT_FALSE(allowed);
  reru::EndProgress();
  Pump(60);
  form_->TimerWatchTimer(form_);
  Pump(60);
  EXPECT_TRUE(form_->Visible());
  EXPECT_EQ(form_->MDIChildCount(), 1);
  EXPECT_TRUE(messages_.empty());
}

// The user closes one document (and does not save it), then the program: the window closed first
// is on its way out until the event loop frees it, and the program's close must not ask about it
// again. Asked again, a Yes saved a document whose window was gone, and crashed.
TEST_F(ProgressClose, ADocumentWindowClosedForGoodIsNotAskedAboutAgain) {
  TMDIChild* first = ChangedDocument(L"/pictures/first.tvp");
  ChangedDocument(L"/pictures/second.tvp");
  answer_ = static_cast<int>(plat::kMsgNo);
  first->Close();
  ASSERT_EQ(AskedAbout(L"/pictures/first.tvp"), 1);
  EXPECT_EQ(form_->MDIChildCount(), 1);
  // In the same turn of the event loop, before the closed window is freed.
  EXPECT_TRUE(form_->CloseQuery());
  EXPECT_EQ(AskedAbout(L"/pictures/first.tvp"), 1);
  EXPECT_EQ(AskedAbout(L"/pictures/second.tvp"), 1);
  // A second close request for the window already closed asks nothing either.
  first->Close();
  EXPECT_EQ(messages_.size(), 2u);
  Pump(60);
}

}  // namespace
