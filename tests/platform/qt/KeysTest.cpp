#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/Keys.h"
#include "platform/TextToShortCut.h"
#include "platform/qt/KeyMap.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

TEST(KeyMap, ToolkitKeysBecomeVirtualKeys) {
  struct Case {
    int qt;
    bool keypad;
    std::uint16_t vk;
  } cases[] = {
      {Qt::Key_A, false, 'A'},          {Qt::Key_Z, false, 'Z'},
      {Qt::Key_0, false, '0'},          {Qt::Key_9, false, '9'},
      {Qt::Key_0, true, 0x60},          {Qt::Key_9, true, 0x69},
      {Qt::Key_Plus, true, 0x6B},       {Qt::Key_Minus, true, 0x6D},
      {Qt::Key_Enter, true, 0x0D},      {Qt::Key_F1, false, 0x70},
      {Qt::Key_F12, false, 0x7B},       {Qt::Key_Space, false, 0x20},
      {Qt::Key_Muhenkan, false, 0x1D},  {Qt::Key_Henkan, false, 0x1C},
      {Qt::Key_Shift, false, 0x10},     {Qt::Key_Control, false, 0x11},
      {Qt::Key_Alt, false, 0x12},       {Qt::Key_Escape, false, 0x1B},
      {Qt::Key_Delete, false, 0x2E},    {Qt::Key_Left, false, 0x25},
      {Qt::Key_PageDown, false, 0x22},  {Qt::Key_BracketLeft, false, 0xDB},
      // A shifted sign is the key that types it on a Japanese layout.
      {Qt::Key_Plus, false, 0xBB},      {Qt::Key_Equal, false, 0xBD},
      {Qt::Key_Exclam, false, '1'},     {Qt::Key_Underscore, false, 0xE2},
      {Qt::Key_unknown, false, 0},      {Qt::Key_MediaPlay, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::VirtualKeyFromQt(c.qt, c.keypad), c.vk) << std::hex << c.qt;
  }
}

TEST(KeyMap, EveryMappedVirtualKeyHasAToolkitKeyThatMapsBack) {
  for (int vk = 1; vk < 256; ++vk) {
    const int qt = plat::QtKeyFromVirtualKey(static_cast<std::uint16_t>(vk));
    if (qt == 0) continue;
    const bool keypad = vk >= 0x60 && vk <= 0x6F;
    EXPECT_EQ(plat::VirtualKeyFromQt(qt, keypad), vk) << std::hex << vk;
  }
  EXPECT_EQ(plat::QtKeyFromVirtualKey('S'), Qt::Key_S);
  EXPECT_EQ(plat::QtKeyFromVirtualKey(0x74), Qt::Key_F5);
}

TEST(KeyMap, SignsMapToTheKeysThatTypeThemOnAJapaneseLayout) {
  struct Case {
    int plain;
    int shifted;  // 0 where the key types nothing else
    std::uint16_t vk;
  } cases[] = {
      {Qt::Key_Colon, Qt::Key_Asterisk, 0xBA},       {Qt::Key_Semicolon, Qt::Key_Plus, 0xBB},
      {Qt::Key_Comma, Qt::Key_Less, 0xBC},           {Qt::Key_Minus, Qt::Key_Equal, 0xBD},
      {Qt::Key_Period, Qt::Key_Greater, 0xBE},       {Qt::Key_Slash, Qt::Key_Question, 0xBF},
      {Qt::Key_At, Qt::Key_QuoteLeft, 0xC0},         {Qt::Key_BracketLeft, Qt::Key_BraceLeft, 0xDB},
      {Qt::Key_Backslash, Qt::Key_Bar, 0xDC},        {Qt::Key_BracketRight, Qt::Key_BraceRight, 0xDD},
      {Qt::Key_AsciiCircum, Qt::Key_AsciiTilde, 0xDE}, {Qt::Key_Underscore, 0, 0xE2},
      {Qt::Key_2, Qt::Key_QuoteDbl, '2'},           {Qt::Key_6, Qt::Key_Ampersand, '6'},
      {Qt::Key_7, Qt::Key_Apostrophe, '7'},         {Qt::Key_8, Qt::Key_ParenLeft, '8'},
      {Qt::Key_9, Qt::Key_ParenRight, '9'},         {Qt::Key_yen, 0, 0xDC},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::VirtualKeyFromQt(c.plain, false), c.vk) << std::hex << c.plain;
    if (c.shifted != 0) {
      EXPECT_EQ(plat::VirtualKeyFromQt(c.shifted, false), c.vk) << std::hex << c.shifted;
    }
    // A key comes back as its plain sign, which menus show and match.
    if (c.plain != Qt::Key_yen) {
      EXPECT_EQ(plat::QtKeyFromVirtualKey(c.vk), c.plain) << std::hex << c.vk;
    }
  }
  // "0" has no shifted sign there; ")" is on 9.
  EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_ParenRight, false), '9');
}

// X keycodes of a PC keyboard: 10 to 19 the row of digits "1" to "0", 15 the key "6", 20 the
// key right of "0", 34 the key right of "P", 47 the key right of "L".
TEST(KeyMap, ADigitKeyIsItsDigitWhateverShiftMakesItType) {
  struct Case {
    const char* what;
    int qt;
    bool shift;
    std::uint32_t scan;
    std::uint16_t vk;
  } cases[] = {
      {"US Shift+2 types @", Qt::Key_At, true, 11, '2'},
      {"US Shift+6 types ^", Qt::Key_AsciiCircum, true, 15, '6'},
      {"US Shift+7 types &", Qt::Key_Ampersand, true, 16, '7'},
      {"US Shift+8 types *", Qt::Key_Asterisk, true, 17, '8'},
      {"US Shift+0 types )", Qt::Key_ParenRight, true, 19, '0'},
      {"US Shift+1 types !", Qt::Key_Exclam, true, 10, '1'},
      {"Japanese Shift+2 types \"", Qt::Key_QuoteDbl, true, 11, '2'},
      {"French 2 types e acute", Qt::Key_Eacute, false, 11, '2'},
      {"French 5 types (", Qt::Key_ParenLeft, false, 14, '5'},
      {"French Shift+6 types 6", Qt::Key_6, true, 15, '6'},
      {"plain digit", Qt::Key_2, false, 11, '2'},
      // Signs keep binding through the sign they type.
      {"French 6 types -", Qt::Key_Minus, false, 15, 0xBD},
      {"Japanese @ key", Qt::Key_At, false, 34, 0xC0},
      {"US Shift+; types :", Qt::Key_Colon, true, 47, 0xBA},
      {"US Shift+- types _", Qt::Key_Underscore, true, 20, 0xE2},
      {"letter", Qt::Key_Q, true, 24, 'Q'},
      // Without the physical key the character decides, as before.
      {"@ from nowhere", Qt::Key_At, true, 0, 0xC0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::VirtualKeyFromQt(c.qt, false, c.shift, c.scan), c.vk) << c.what;
  }
  // The numeric pad is its own keys.
  EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_2, true, false, 88), 0x62);
  // Events are read the same way, the modifiers taken from the event.
  const QKeyEvent at(QEvent::KeyPress, Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier, 11, 0x40, 0);
  EXPECT_EQ(plat::VirtualKeyFromEvent(at), '2');
  const QKeyEvent pad(QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier, 63, 0, 0);
  EXPECT_EQ(plat::VirtualKeyFromEvent(pad), 0x6A);
}

TEST(KeyMap, EveryKeyNameSurvivesTheWayThroughTheToolkit) {
  int signs = 0;
  for (int vk = 1; vk < 256; ++vk) {
    const std::wstring name = plat::VirtualKeyName(static_cast<std::uint16_t>(vk));
    if (name.empty()) continue;
    const std::uint16_t code = plat::TextToShortCut(name);
    ASSERT_EQ(code, vk) << std::hex << vk;
    const int qt = plat::QtKeyFromVirtualKey(code);
    EXPECT_NE(qt, 0) << std::hex << vk;
    EXPECT_EQ(plat::VirtualKeyFromQt(qt, false), code) << std::hex << vk;
    if (vk >= 0xBA) ++signs;
  }
  EXPECT_EQ(signs, 11);
  EXPECT_EQ(plat::QtKeyFromVirtualKey(plat::TextToShortCut(L"@")), Qt::Key_At);
  EXPECT_EQ(plat::QtKeyFromVirtualKey(plat::TextToShortCut(L":")), Qt::Key_Colon);
}

void SendKey(QWidget* w, QEvent::Type type, int key, bool autoRepeat = false) {
  QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
  QApplication::sendEvent(w, &e);
}

TEST(KeyState, FollowsTheKeyEventsTheApplicationSees) {
  TestApp();
  plat::ReleaseAllKeys();
  QWidget w;
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
  SendKey(&w, QEvent::KeyPress, Qt::Key_Space);
  EXPECT_TRUE(plat::KeyDown(plat::kVkSpace));
  // Holding a key repeats it as release and press pairs: it stays down.
  SendKey(&w, QEvent::KeyRelease, Qt::Key_Space, true);
  EXPECT_TRUE(plat::KeyDown(plat::kVkSpace));
  SendKey(&w, QEvent::KeyPress, Qt::Key_Muhenkan);
  EXPECT_TRUE(plat::KeyDown(plat::kVkNonConvert));
  SendKey(&w, QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
  EXPECT_TRUE(plat::KeyDown(plat::kVkNonConvert));
  SendKey(&w, QEvent::KeyRelease, Qt::Key_Muhenkan);
  EXPECT_FALSE(plat::KeyDown(plat::kVkNonConvert));
}

// A key event as a keyboard sends it: the physical key's scan code and the character typed.
void SendPhysicalKey(QWidget* w, QEvent::Type type, int key, quint32 scanCode,
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(type, key, mods, scanCode, 0, 0);
  QApplication::sendEvent(w, &e);
}

TEST(KeyState, AReleaseFreesTheCodeOfItsPressWhateverCharacterItTypesThen) {
  TestApp();
  QWidget w;
  // On a keyboard other than the Japanese one, Shift pressed while a sign key is held changes
  // the character, and with it the code, the release arrives with.
  struct Case {
    const char* what;
    int pressed;
    int released;
    std::uint16_t pressedVk;
    std::uint16_t releasedVk;
  } cases[] = {
      {"= then +", Qt::Key_Equal, Qt::Key_Plus, 0xBD, 0xBB},
      {"; then :", Qt::Key_Semicolon, Qt::Key_Colon, 0xBB, 0xBA},
      {"2 then @", Qt::Key_2, Qt::Key_At, '2', 0xC0},
      {"' then \"", Qt::Key_Apostrophe, Qt::Key_QuoteDbl, '7', '2'},
      {"[ then {", Qt::Key_BracketLeft, Qt::Key_BraceLeft, 0xDB, 0xDB},
  };
  for (const Case& c : cases) {
    plat::ReleaseAllKeys();
    SendPhysicalKey(&w, QEvent::KeyPress, c.pressed, 21);
    ASSERT_TRUE(plat::KeyDown(c.pressedVk)) << c.what;
    SendPhysicalKey(&w, QEvent::KeyPress, Qt::Key_Shift, 50, Qt::ShiftModifier);
    SendPhysicalKey(&w, QEvent::KeyRelease, c.released, 21, Qt::ShiftModifier);
    EXPECT_FALSE(plat::KeyDown(c.pressedVk)) << c.what;
    EXPECT_FALSE(plat::KeyDown(c.releasedVk)) << c.what;
    SendPhysicalKey(&w, QEvent::KeyRelease, Qt::Key_Shift, 50);
  }
}

TEST(KeyState, TwoKeysOfOneCodeKeepItDownUntilBothAreReleased) {
  TestApp();
  plat::ReleaseAllKeys();
  QWidget w;
  // "-" and "=" are both 0xBD; on a US keyboard they are two keys.
  SendPhysicalKey(&w, QEvent::KeyPress, Qt::Key_Minus, 20);
  SendPhysicalKey(&w, QEvent::KeyPress, Qt::Key_Equal, 21);
  SendPhysicalKey(&w, QEvent::KeyRelease, Qt::Key_Minus, 20);
  EXPECT_TRUE(plat::KeyDown(0xBD));
  SendPhysicalKey(&w, QEvent::KeyRelease, Qt::Key_Equal, 21);
  EXPECT_FALSE(plat::KeyDown(0xBD));
  // A digit typed with Shift is the digit's key, down and up.
  SendPhysicalKey(&w, QEvent::KeyPress, Qt::Key_At, 11, Qt::ShiftModifier);
  EXPECT_TRUE(plat::KeyDown('2'));
  EXPECT_FALSE(plat::KeyDown(0xC0));
  SendPhysicalKey(&w, QEvent::KeyRelease, Qt::Key_At, 11, Qt::ShiftModifier);
  EXPECT_FALSE(plat::KeyDown('2'));
  // A repeat of a held key keeps the code of its first press.
  SendPhysicalKey(&w, QEvent::KeyPress, Qt::Key_Minus, 20);
  SendPhysicalKey(&w, QEvent::KeyPress, Qt::Key_Underscore, 20, Qt::ShiftModifier);
  EXPECT_TRUE(plat::KeyDown(0xBD));
  EXPECT_FALSE(plat::KeyDown(0xE2));
  SendPhysicalKey(&w, QEvent::KeyRelease, Qt::Key_Underscore, 20, Qt::ShiftModifier);
  EXPECT_FALSE(plat::KeyDown(0xBD));
}

TEST(KeyState, LosingTheKeyboardToAnotherProgramReleasesEveryKey) {
  TestApp();
  plat::ReleaseAllKeys();
  QWidget w;
  SendKey(&w, QEvent::KeyPress, Qt::Key_Space);
  SendKey(&w, QEvent::KeyPress, Qt::Key_Z);
  ASSERT_TRUE(plat::KeyDown('Z'));
  // The releases happen while another program has the keyboard and never arrive.
  QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
  QApplication::sendEvent(qApp, &inactive);
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
  EXPECT_FALSE(plat::KeyDown('Z'));
}

// Stands in for the keyboard's own modifier state, which the window system answers.
class HeldModifiers {
 public:
  explicit HeldModifiers(std::vector<int> held) : held_(std::move(held)) {
    previous_ = plat::InstallKeyQuery([this](int vk) {
      return std::find(held_.begin(), held_.end(), vk) != held_.end();
    });
  }
  ~HeldModifiers() { plat::InstallKeyQuery(previous_); }

 private:
  std::vector<int> held_;
  plat::KeyQueryImpl previous_;
};

void Activate(QWidget* window) {
  QEvent e(QEvent::WindowActivate);
  QApplication::sendEvent(window, &e);
}

TEST(KeyState, KeysLetGoWhileAModalDialogHadTheKeyboardAreTakenFromTheKeyboardAgain) {
  TestApp();
  plat::ReleaseAllKeys();
  QWidget frame;
  // Ctrl+Shift+S opens a dialog; the releases reach a window the dialog blocks and are dropped
  // before anyone sees them. Ctrl is still held when the frame gets the keyboard back.
  SendPhysicalKey(&frame, QEvent::KeyPress, Qt::Key_Control, 37, Qt::ControlModifier);
  SendPhysicalKey(&frame, QEvent::KeyPress, Qt::Key_Shift, 50, Qt::ControlModifier | Qt::ShiftModifier);
  SendPhysicalKey(&frame, QEvent::KeyPress, Qt::Key_S, 39, Qt::ControlModifier | Qt::ShiftModifier);
  SendPhysicalKey(&frame, QEvent::KeyPress, Qt::Key_Alt, 64, Qt::AltModifier);
  ASSERT_TRUE(plat::KeyDown(plat::kVkShift));
  ASSERT_TRUE(plat::KeyDown('S'));
  plat::SetKeyDown(plat::VK_LBUTTON, true);
  {
    HeldModifiers keyboard({plat::kVkControl});
    Activate(&frame);
    EXPECT_FALSE(plat::KeyDown(plat::kVkShift));
    EXPECT_FALSE(plat::KeyDown(plat::kVkMenu));
    EXPECT_FALSE(plat::KeyDown('S'));
    EXPECT_TRUE(plat::KeyDown(plat::kVkControl));
    // Buttons are no business of the keyboard.
    EXPECT_TRUE(plat::KeyDown(plat::VK_LBUTTON));
  }
  plat::SetKeyDown(plat::VK_LBUTTON, false);
  SendPhysicalKey(&frame, QEvent::KeyRelease, Qt::Key_Control, 37);
  EXPECT_FALSE(plat::KeyDown(plat::kVkControl));
  // A key dropped that way leaves nothing behind that would hold its code: "-" and "=" share
  // one, and "=" alone now presses and frees it.
  SendPhysicalKey(&frame, QEvent::KeyPress, Qt::Key_Minus, 20);
  {
    HeldModifiers keyboard({});
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QApplication::sendEvent(qApp, &active);
  }
  EXPECT_FALSE(plat::KeyDown(0xBD));
  SendPhysicalKey(&frame, QEvent::KeyPress, Qt::Key_Equal, 21);
  EXPECT_TRUE(plat::KeyDown(0xBD));
  SendPhysicalKey(&frame, QEvent::KeyRelease, Qt::Key_Equal, 21);
  EXPECT_FALSE(plat::KeyDown(0xBD));
  // A key still held comes back with its next repeat.
  SendPhysicalKey(&frame, QEvent::KeyPress, Qt::Key_Space, 65);
  Activate(&frame);
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
  SendPhysicalKey(&frame, QEvent::KeyPress, Qt::Key_Space, 65);
  EXPECT_TRUE(plat::KeyDown(plat::kVkSpace));
  SendPhysicalKey(&frame, QEvent::KeyRelease, Qt::Key_Space, 65);
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
}

// Two windows of the program, as a tool window and the frame: the desktop activates them, and
// the keys go to the active one.
class TwoWindows {
 public:
  TwoWindows() {
    for (QWidget* w : {&tool_, &frame_}) {
      w->resize(200, 150);
      w->show();
      (void)QTest::qWaitForWindowExposed(w);
    }
  }
  QWidget& Tool() { return tool_; }
  QWidget& Frame() { return frame_; }
  static bool Activate(QWidget& w) {
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
  }
  static void Key(QWidget& w, QEvent::Type type, int key) {
    QTest::simulateEvent(w.windowHandle(), type == QEvent::KeyPress, key, Qt::NoModifier, QString(), false);
  }

 private:
  QWidget tool_;
  QWidget frame_;
};

TEST(KeyState, AKeyHeldOverOneWindowOfTheProgramStaysHeldWhenAnotherGetsTheKeyboard) {
  TestApp();
  plat::ReleaseAllKeys();
  HeldModifiers keyboard({});
  TwoWindows windows;
  ASSERT_TRUE(TwoWindows::Activate(windows.Tool()));
  TwoWindows::Key(windows.Tool(), QEvent::KeyPress, Qt::Key_Space);
  TwoWindows::Key(windows.Tool(), QEvent::KeyPress, Qt::Key_A);
  // The press on the frame's canvas activates it: no key event was missed on the way.
  ASSERT_TRUE(TwoWindows::Activate(windows.Frame()));
  EXPECT_TRUE(plat::KeyDown(plat::kVkSpace));
  EXPECT_TRUE(plat::KeyDown('A'));
  // Released over the frame, which now has the keyboard.
  TwoWindows::Key(windows.Frame(), QEvent::KeyRelease, Qt::Key_A);
  EXPECT_FALSE(plat::KeyDown('A'));
  // Released over the tool window after it got the keyboard back.
  ASSERT_TRUE(TwoWindows::Activate(windows.Tool()));
  EXPECT_TRUE(plat::KeyDown(plat::kVkSpace));
  TwoWindows::Key(windows.Tool(), QEvent::KeyRelease, Qt::Key_Space);
  ASSERT_TRUE(TwoWindows::Activate(windows.Frame()));
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
}

// Where a release may have gone unseen, the keys come from the keyboard again: a modal dialog
// blocked the window the release was aimed at, or the window that had the keyboard went away.
TEST(KeyState, KeysHeldWhenADialogBlockedTheWindowsOrTheirWindowWentAreTakenAfresh) {
  TestApp();
  plat::ReleaseAllKeys();
  HeldModifiers keyboard({});
  TwoWindows windows;
  ASSERT_TRUE(TwoWindows::Activate(windows.Tool()));
  TwoWindows::Key(windows.Tool(), QEvent::KeyPress, Qt::Key_Space);
  auto* dialog = new QDialog(&windows.Frame());
  dialog->setModal(true);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
  TwoWindows::Key(windows.Tool(), QEvent::KeyPress, Qt::Key_Space);
  delete dialog;
  ASSERT_TRUE(TwoWindows::Activate(windows.Frame()));
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace)) << "a press aimed at a blocked window";
  TwoWindows::Key(windows.Frame(), QEvent::KeyPress, Qt::Key_Space);
  ASSERT_TRUE(plat::KeyDown(plat::kVkSpace));
  // The frame goes before the tool window gets the keyboard.
  windows.Frame().hide();
  ASSERT_TRUE(TwoWindows::Activate(windows.Tool()));
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
}

TEST(KeyState, WithoutTheKeyboardsWordTheModifiersStayAsRecorded) {
  plat::ReleaseAllKeys();
  const plat::KeyQueryImpl previous = plat::InstallKeyQuery(nullptr);
  plat::SetKeyDown(plat::kVkShift, true);
  plat::SetKeyDown(plat::kVkSpace, true);
  plat::ResyncKeys();
  EXPECT_TRUE(plat::KeyDown(plat::kVkShift));
  EXPECT_FALSE(plat::KeyDown(plat::kVkSpace));
  plat::InstallKeyQuery(previous);
  plat::ReleaseAllKeys();
}

TEST(KeyState, MouseButtonsCountAsKeys) {
  TestApp();
  plat::ReleaseAllKeys();
  QWidget w;
  w.resize(20, 20);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  EXPECT_TRUE(plat::KeyDown(plat::VK_RBUTTON));
  EXPECT_FALSE(plat::KeyDown(plat::VK_LBUTTON));
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
  EXPECT_FALSE(plat::KeyDown(plat::VK_RBUTTON));
}

}  // namespace
