/*
 * Exercises the replaceable platform services: message box, cursor, keys, clock, message pump and
 * clipboard text. The tests look at the headless default where there is one, then install a fake
 * and check that calls reach it. Each install call hands back the handler it replaced, and the
 * tests put that one back at the end, because the state is shared by the process and several fakes
 * capture locals by reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ClipboardText.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"

namespace {

TEST(MessageBoxSeam, HeadlessCannotShowAndScriptedAnswerIsPassedOn) {
  EXPECT_EQ(plat::MessageBox(L"text", L"cap", plat::MsgIcon::Warning, plat::MsgButtons::YesNo),
            plat::kMsgFailed);

  std::vector<plat::MessageBoxRequest> seen;
  // Only this first result is kept. The second install below returns the scripted lambda, which is
  // dropped, so the final restore goes straight back to the original handler.
  auto previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    seen.push_back(r);
    return plat::kMsgNo;
  });
  EXPECT_EQ(plat::MessageBox(L"Proceed?", L"Title", plat::MsgIcon::Question,
                             plat::MsgButtons::YesNoCancel),
            plat::kMsgNo);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, L"Proceed?");
  EXPECT_EQ(seen[0].caption, L"Title");
  EXPECT_EQ(seen[0].icon, plat::MsgIcon::Question);
  EXPECT_EQ(seen[0].buttons, plat::MsgButtons::YesNoCancel);

  // An implementation answering outside 1..5 counts as a box that failed.
  plat::InstallMessageBox([](const plat::MessageBoxRequest&) { return 42; });
  EXPECT_EQ(plat::MessageBox(L"x", L"y", plat::MsgIcon::None, plat::MsgButtons::Ok),
            plat::kMsgFailed);
  plat::InstallMessageBox(previous);
}

TEST(CursorSeam, WaitCursorSavesAndRestoresWhatWasShown) {
  std::vector<bool> shown;
  auto previous = plat::InstallCursorShow([&](bool wait) { shown.push_back(wait); });
  ASSERT_EQ(plat::CurrentCursor(), plat::kNormalCursor);
  // Each token holds the cursor shown before the call, so tokens must be restored in reverse
  // order. The inner one restores the wait cursor and changes nothing; only the outer one brings
  // back the normal cursor. Four calls therefore give two notifications.
  const plat::CursorToken outer = plat::SetWaitCursor();
  const plat::CursorToken inner = plat::SetWaitCursor();  // nested: already busy
  EXPECT_EQ(outer, plat::kNormalCursor);
  EXPECT_EQ(inner, plat::kWaitCursor);
  plat::RestoreCursor(inner);
  EXPECT_EQ(plat::CurrentCursor(), plat::kWaitCursor);
  plat::RestoreCursor(outer);
  EXPECT_EQ(plat::CurrentCursor(), plat::kNormalCursor);
  // The desktop layer hears only real changes.
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  plat::InstallCursorShow(previous);
}

TEST(KeySeam, RecordedStateAndExtraQuery) {
  plat::ReleaseAllKeys();
  EXPECT_FALSE(plat::KeyDown(plat::kVkShift));
  plat::SetKeyDown(plat::kVkShift, true);
  EXPECT_TRUE(plat::KeyDown(plat::kVkShift));
  plat::SetKeyDown(plat::kVkShift, false);
  EXPECT_FALSE(plat::KeyDown(plat::kVkShift));

  plat::SetKeyDown(300, true);  // out of range: ignored, never down
  EXPECT_FALSE(plat::KeyDown(300));
  EXPECT_FALSE(plat::KeyDown(-1));

  // Control was not recorded as down, so a true answer can only come from the installed query.
  // Once the query is replaced, the key reads as up again.
  auto previous = plat::InstallKeyQuery([](int vk) { return vk == plat::kVkControl; });
  EXPECT_TRUE(plat::KeyDown(plat::kVkControl));
  EXPECT_FALSE(plat::KeyDown(plat::kVkMenu));
  plat::InstallKeyQuery(previous);
  EXPECT_FALSE(plat::KeyDown(plat::kVkControl));
}

TEST(ClockSeam, FakeSourceAndSteadyDefault) {
  const std::uint32_t a = plat::TickMs();
  const std::uint32_t b = plat::TickMs();
  EXPECT_LT(static_cast<std::uint32_t>(b - a), 1000u);  // monotonic, unsigned difference

  // Starts 16 below the 32-bit limit: adding 0x20 gives 0x10, while the unsigned difference of the
  // two readings is still 32.
  std::uint32_t now = 0xFFFFFFF0u;
  auto previous = plat::InstallTickSource([&] { return now; });
  EXPECT_EQ(plat::TickMs(), 0xFFFFFFF0u);
  now += 0x20;  // wraps
  EXPECT_EQ(plat::TickMs(), 0x10u);
  plat::InstallTickSource(previous);
}

TEST(PumpAndClipboardSeams, HeadlessDefaultsAndInstalledFakes) {
  plat::ProcessMessages();  // headless: nothing to do, must not fail
  int pumped = 0;
  auto previousPump = plat::InstallMessagePump([&] { ++pumped; });
  plat::ProcessMessages();
  EXPECT_EQ(pumped, 1);
  plat::InstallMessagePump(previousPump);

  // Without a clipboard the result is an empty optional, which callers can tell from a clipboard
  // holding empty text.
  EXPECT_FALSE(plat::ClipboardText().has_value());
  auto previousClip = plat::InstallClipboardText([] { return std::optional<std::string>("<a/>"); });
  EXPECT_EQ(plat::ClipboardText().value(), "<a/>");
  plat::InstallClipboardText(previousClip);
}

}  // namespace
