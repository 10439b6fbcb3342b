/*
 * Checks the debug log window from three sides: the lines in its memo, the two labels for status
 * and pointer state, and its use through the installed log that other code calls. The fixture
 * builds a fresh form for each test and gives it a clock that moves when the test sets it, so
 * elapsed times are exact numbers. Visibility runs through the tests as shared state: hidden, the
 * window drops text but still records the start tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/DebugLogWin.h"
#include "foundation/DebugLog.h"
#include "tests/forms/FormsTestApp.h"

namespace {

// A clock the test sets.
class SetClock : public reru::IBenchClock {
 public:
  std::uint32_t NowMs() override { return now; }
  std::uint32_t now = 1000;
};

class DebugLogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    form_.reset(NewForm<TFormDebugLog>(nullptr));
    form_->Clock = &clock_;
  }
  void TearDown() override { form_.reset(); }

  // An empty log gives "(none)", so a missing line fails as a readable mismatch instead of calling
  // back() on an empty vector.
  std::wstring LastLine() const {
    const std::vector<UnicodeString> lines = form_->Memo->Lines();
    return lines.empty() ? std::wstring(L"(none)") : lines.back();
  }

  // Declared before the form, which holds a pointer to it, so the clock is destroyed after the
  // form.
  SetClock clock_;
  std::unique_ptr<TFormDebugLog> form_;
};

TEST_F(DebugLogWindow, TimingsShareOneStartTickAndJoinLabelNumberAndUnit) {
  form_->Show();
  clock_.now = 1000;
  form_->StartTimer();
  clock_.now = 1025;
  form_->LogElapsed(L"Draw: ");
  EXPECT_EQ(LastLine(), L"Draw: 25 [ms]");
  // Later lines after the same start are cumulative; the bare form has the number alone.
  clock_.now = 1040;
  // LogElapsed leaves the start tick alone: 1040 - 1000 is 40, not the 15 since the line before.
  form_->LogElapsed();
  EXPECT_EQ(LastLine(), L"40 [ms]");
  // The clock wraps at 2^32: the difference stays the time that passed.
  clock_.now = 0xFFFFFFF0u;
  form_->StartTimer();
  // In 32-bit unsigned arithmetic 0x10 - 0xFFFFFFF0 is 0x20, the 32 ms expected below.
  clock_.now = 0x10u;
  form_->LogElapsed(L"Undo: ");
  EXPECT_EQ(LastLine(), L"Undo: 32 [ms]");
  EXPECT_EQ(form_->Memo->LineCount(), 3);
}

TEST_F(DebugLogWindow, HiddenItChangesNothingButStillTakesTheStartTick) {
  form_->Hide();
  form_->Log(L"line");
  form_->LogElapsed(L"Draw: ");
  form_->SetStatus(L"status");
  form_->ShowFilterTimes(3, 12, 40);
  // With the window showing, this answer would turn the label into "NULL"; the dashes left in
  // Label2 prove that the hidden window did not write.
  form_->ActivePointers = [](TPointerInputs&) { return false; };
  form_->ShowPointerState();
  EXPECT_EQ(form_->Memo->LineCount(), 0);
  EXPECT_EQ(form_->Label1->Caption(), L"--------");
  EXPECT_EQ(form_->Label2->Caption(), L"--------");

  clock_.now = 5000;
  // The tick is taken while hidden, so the line logged after showing measures from 5000: 5007 -
  // 5000 = 7.
  form_->StartTimer();
  EXPECT_EQ(form_->StartTick(), 5000u);
  form_->Show();
  clock_.now = 5007;
  form_->LogElapsed(L"Gauss 32: ");
  EXPECT_EQ(LastLine(), L"Gauss 32: 7 [ms]");
}

TEST_F(DebugLogWindow, StatusAndFilterTimesGoToTheStatusLine) {
  form_->Show();
  form_->SetStatus(L"<Current Mode> SC: 50 %");
  EXPECT_EQ(form_->Label1->Caption(), L"<Current Mode> SC: 50 %");
  form_->ShowFilterTimes(3, 12, 40);
  EXPECT_EQ(form_->Label1->Caption(), L"[Filter Preview] Work: 3 ms   Filter: 12 ms   View: 40 ms");
  // The status line is not a log line.
  EXPECT_EQ(form_->Memo->LineCount(), 0);
  // Hidden, the status keeps its last text.
  form_->Hide();
  // The figures differ from those already shown, so a write while hidden would change the caption.
  form_->ShowFilterTimes(1, 1, 1);
  EXPECT_EQ(form_->Label1->Caption(), L"[Filter Preview] Work: 3 ms   Filter: 12 ms   View: 40 ms");
}

TEST_F(DebugLogWindow, ThePointerLineDescribesTheActiveDocumentWindow) {
  form_->Show();
  // No ActivePointers callback is set yet. That reads the same as a callback that returns false,
  // tried at the end of the test.
  form_->ShowPointerState();
  EXPECT_EQ(form_->Label2->Caption(), L"NULL");

  struct Case {
    std::vector<std::int32_t> sources;
    std::int32_t presses;
    std::wstring text;
  };
  // The Touch figure is the number of sources and the Mouse figure the number of presses. The
  // words follow the order of the sources, each with its own comma and space, so the text ends in
  // a separator: {1, 0} gives "Pen, Finger, ".
  const Case cases[] = {
      {{1, 0}, 0, L"Touch 2 / Mouse 0 ->  Pen, Finger, "},
      {{}, 1, L"Touch 0 / Mouse 1 ->  "},
      {{3, 5, 4, 2}, 2, L"Touch 4 / Mouse 2 ->  Left, Right, Middle, Eraser, "},
      // A kind without a word is counted but adds nothing.
      {{9, 0}, 0, L"Touch 2 / Mouse 0 ->  Finger, "},
  };
  for (const Case& c : cases) {
    form_->ActivePointers = [&c](TPointerInputs& inputs) {
      inputs.sources = c.sources;
      inputs.presses = c.presses;
      return true;
    };
    form_->ShowPointerState();
    EXPECT_EQ(form_->Label2->Caption(), c.text);
  }
  form_->ActivePointers = [](TPointerInputs&) { return false; };
  form_->ShowPointerState();
  EXPECT_EQ(form_->Label2->Caption(), L"NULL");
}

TEST_F(DebugLogWindow, ClearEmptiesTheLogWhichOtherwiseKeepsEveryLine) {
  form_->Show();
  for (int i = 0; i < 500; ++i) form_->Log(L"line " + std::to_wstring(i));
  // Hiding keeps the lines.
  form_->Hide();
  form_->Show();
  ASSERT_EQ(form_->Memo->LineCount(), 500);
  EXPECT_EQ(form_->Memo->Lines().front(), L"line 0");
  EXPECT_TRUE(form_->Memo->ReadOnly());
  form_->Button1->Click();
  EXPECT_EQ(form_->Memo->LineCount(), 0);
}

TEST_F(DebugLogWindow, ShownItSitsAtTheMainWindowsLeftFiftyPixelsAboveItsBottom) {
  TForm* main = Application->MainForm();
  // The main form depends on what ran earlier in the process, so one is made when there is none.
  if (main == nullptr) {
    TForm* made = nullptr;
    FormsApp()->CreateForm(made);
    main = made;
  }
  // Measured against itself, the window could not show the gap.
  ASSERT_NE(main, form_.get());
  main->SetBounds(120, 60, 900, 700);
  main->Show();
  Pump();
  form_->Show();
  Pump();
  EXPECT_EQ(form_->Left(), main->Left());
  // Both bottoms include the extra height of the frame, so the gap is measured between outer
  // edges.
  const int mainBottom = main->Top() + main->Height() + main->FrameExtraHeight();
  const int ownBottom = form_->Top() + form_->Height() + form_->FrameExtraHeight();
  EXPECT_EQ(mainBottom - ownBottom, TFormDebugLog::kBottomGap);
  main->Hide();
}

TEST_F(DebugLogWindow, EveryCallerReachesTheWindowThroughTheInstalledLog) {
  // The installed log is shared by the whole process. The previous one is kept and put back at the
  // end, so that later tests do not inherit this one's.
  reru::IDebugLog* previous = reru::InstallDebugLog(&form_->Port());
  reru::IDebugLog& log = reru::DebugLog();
  form_->Hide();
  EXPECT_FALSE(log.Visible());
  form_->Show();
  EXPECT_TRUE(log.Visible());
  clock_.now = 200;
  log.StartTimer();
  clock_.now = 212;
  log.LogElapsed(L"Extract: ");
  log.Line(L"plain");
  log.ShowFilterTimes(1, 2, 3);
  log.PointerState();
  EXPECT_EQ(form_->Memo->Lines(), (std::vector<UnicodeString>{L"Extract: 12 [ms]", L"plain"}));
  EXPECT_EQ(form_->Label1->Caption(), L"[Filter Preview] Work: 1 ms   Filter: 2 ms   View: 3 ms");
  EXPECT_EQ(form_->Label2->Caption(), L"NULL");
  // A window that goes away takes itself out: later lines fall into the do-nothing log.
  form_.reset();
  EXPECT_FALSE(reru::DebugLog().Visible());
  reru::DebugLog().Line(L"after");
  reru::InstallDebugLog(previous);
}

}  // namespace
