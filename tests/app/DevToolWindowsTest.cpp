// The developer windows as the shell wires them: one debug log for the shell's hook and the
// engine alike, and the developer menu's windows where they exist.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DevToolHooks.h"
#include "app/MenuHooks.h"
#include "app/ShellHooks.h"
#include "devtools/DebugLogWin.h"
#include "devtools/DevBenchWin.h"
#include "devtools/DevTestWin.h"
#include "foundation/DebugLog.h"
#include "tests/app/MainFormFixture.h"

namespace {

class DevToolWindowsTest : public MainFormFixture {};

TEST_F(DevToolWindowsTest, TheShellsHookAndEngineCodeWriteToTheOneLogWindow) {
  EXPECT_FALSE(MenuWindows().HasDebugLog());
  CreateDebugLogWindow(*App());
  ASSERT_NE(FormDebugLog, nullptr);
  EXPECT_TRUE(MenuWindows().HasDebugLog());
  EXPECT_EQ(&reru::DebugLog(), &FormDebugLog->Port());

  // Hidden at first; the Help menu's action shows it, and the shell's hook sees it shown.
  EXPECT_FALSE(ShellHooks().debugLog->Visible());
  form_->ActionHelpDebugExecute(form_);
  EXPECT_TRUE(FormDebugLog->Visible());
  EXPECT_TRUE(ShellHooks().debugLog->Visible());

  ShellHooks().debugLog->Line(L"from the shell");
  reru::DebugLog().Line(L"from the engine");
  ShellHooks().debugLog->Status(L"status");
  ShellHooks().debugLog->PointerState();
  EXPECT_EQ(FormDebugLog->Memo->Lines(), (std::vector<UnicodeString>{L"from the shell", L"from the engine"}));
  EXPECT_EQ(FormDebugLog->Label1->Caption(), L"status");
  // No document window is open.
  EXPECT_EQ(FormDebugLog->Label2->Caption(), L"NULL");

  form_->ActionHelpDebugExecute(form_);
  EXPECT_FALSE(FormDebugLog->Visible());
  TObject::Free(FormDebugLog);
  EXPECT_EQ(FormDebugLog, nullptr);
  // With the window gone, the log is the do-nothing one again.
  EXPECT_FALSE(ShellHooks().debugLog->Visible());
  ShellHooks().debugLog->Line(L"nowhere");
}

TEST_F(DevToolWindowsTest, TheDeveloperMenuOffersTheBenchmarkAndTestWindowsOnceTheyExist) {
  EXPECT_FALSE(MenuWindows().HasDevBench());
  EXPECT_FALSE(MenuWindows().HasDevTest());
  CreateDevBenchWindow(*App());
  CreateDevTestWindow(*App());
  EXPECT_TRUE(MenuWindows().HasDevBench());
  EXPECT_TRUE(MenuWindows().HasDevTest());
  // Without a document window the benchmark window finds no document.
  FormDevBench->ButtonUVClick(FormDevBench->ButtonUV);
  EXPECT_EQ(FormDevBench->Memo->Lines(), std::vector<UnicodeString>{L"No Active Child"});
  TObject::Free(FormDevBench);
  TObject::Free(FormDevTest);
  EXPECT_FALSE(MenuWindows().HasDevBench());
  EXPECT_FALSE(MenuWindows().HasDevTest());
}

}  // namespace
