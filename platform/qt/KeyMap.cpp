#include "platform/qt/KeyMap.h"

#include <QKeyEvent>
#include <Qt>
#include <array>
#include <utility>

namespace plat {
namespace {

struct Pair {
  int qt;
  std::uint16_t vk;
};

// Keys whose code is not a letter, digit or function key.
constexpr std::array kTable{
    Pair{Qt::Key_Backspace, VK_BACK}, Pair{Qt::Key_Tab, VK_TAB}, Pair{Qt::Key_Backtab, VK_TAB},
    Pair{Qt::Key_Return, VK_RETURN}, Pair{Qt::Key_Enter, VK_RETURN},
    Pair{Qt::Key_Shift, VK_SHIFT}, Pair{Qt::Key_Control, VK_CONTROL},
    Pair{Qt::Key_Alt, VK_MENU}, Pair{Qt::Key_AltGr, VK_MENU}, Pair{Qt::Key_Pause, VK_PAUSE},
    Pair{Qt::Key_CapsLock, VK_CAPITAL}, Pair{Qt::Key_Hiragana_Katakana, VK_KANA},
    Pair{Qt::Key_Zenkaku_Hankaku, VK_KANJI}, Pair{Qt::Key_Escape, VK_ESCAPE},
    Pair{Qt::Key_Henkan, VK_CONVERT}, Pair{Qt::Key_Muhenkan, VK_NONCONVERT},
    Pair{Qt::Key_Space, VK_SPACE}, Pair{Qt::Key_PageUp, VK_PRIOR},
    Pair{Qt::Key_PageDown, VK_NEXT}, Pair{Qt::Key_End, VK_END}, Pair{Qt::Key_Home, VK_HOME},
    Pair{Qt::Key_Left, VK_LEFT}, Pair{Qt::Key_Up, VK_UP}, Pair{Qt::Key_Right, VK_RIGHT},
    Pair{Qt::Key_Down, VK_DOWN}, Pair{Qt::Key_Print, VK_SNAPSHOT},
    Pair{Qt::Key_Insert, VK_INSERT}, Pair{Qt::Key_Delete, VK_DELETE},
    Pair{Qt::Key_NumLock, VK_NUMLOCK}, Pair{Qt::Key_ScrollLock, VK_SCROLL},
    // Sign keys as on a Japanese layout, whose names the stored shortcuts use: every sign, plain
    // or shifted there, gives the code of the key that types it, and the first entry of a code
    // is its plain sign. Qt reports the typed sign, so a binding follows the sign on any layout.
    Pair{Qt::Key_Colon, VK_OEM_1}, Pair{Qt::Key_Asterisk, VK_OEM_1},
    Pair{Qt::Key_Semicolon, VK_OEM_PLUS}, Pair{Qt::Key_Plus, VK_OEM_PLUS},
    Pair{Qt::Key_Comma, VK_OEM_COMMA}, Pair{Qt::Key_Less, VK_OEM_COMMA},
    Pair{Qt::Key_Minus, VK_OEM_MINUS}, Pair{Qt::Key_Equal, VK_OEM_MINUS},
    Pair{Qt::Key_Period, VK_OEM_PERIOD}, Pair{Qt::Key_Greater, VK_OEM_PERIOD},
    Pair{Qt::Key_Slash, VK_OEM_2}, Pair{Qt::Key_Question, VK_OEM_2},
    Pair{Qt::Key_At, VK_OEM_3}, Pair{Qt::Key_QuoteLeft, VK_OEM_3},
    Pair{Qt::Key_BracketLeft, VK_OEM_4}, Pair{Qt::Key_BraceLeft, VK_OEM_4},
    Pair{Qt::Key_Backslash, VK_OEM_5}, Pair{Qt::Key_Bar, VK_OEM_5}, Pair{Qt::Key_yen, VK_OEM_5},
    Pair{Qt::Key_BracketRight, VK_OEM_6}, Pair{Qt::Key_BraceRight, VK_OEM_6},
    Pair{Qt::Key_AsciiCircum, VK_OEM_7}, Pair{Qt::Key_AsciiTilde, VK_OEM_7},
    // The second backslash key of that layout types "_" when shifted.
    Pair{Qt::Key_Underscore, VK_OEM_102},
    // Shifted digits of that layout.
    Pair{Qt::Key_Exclam, '1'}, Pair{Qt::Key_QuoteDbl, '2'}, Pair{Qt::Key_NumberSign, '3'},
    Pair{Qt::Key_Dollar, '4'}, Pair{Qt::Key_Percent, '5'}, Pair{Qt::Key_Ampersand, '6'},
    Pair{Qt::Key_Apostrophe, '7'}, Pair{Qt::Key_ParenLeft, '8'}, Pair{Qt::Key_ParenRight, '9'},
};

std::uint16_t KeypadKey(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    return static_cast<std::uint16_t>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
  }
  switch (qtKey) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
  }
}

// The digit of a key of the row of digits, by its X keycode (evdev's key code + 8, the same in
// the older keycode set and under Wayland): 10 is "1", 18 "9", 19 "0". 0 for any other key.
std::uint16_t DigitRowKey(std::uint32_t scanCode) {
  if (scanCode < 10 || scanCode > 19) return 0;
  return static_cast<std::uint16_t>(scanCode == 19 ? '0' : '1' + (scanCode - 10));
}

bool IsSignKey(std::uint16_t vk) { return vk >= VK_OEM_1 && vk <= VK_OEM_102; }

}  // namespace

std::uint16_t VirtualKeyFromQt(int qtKey, bool keypad, bool shift, std::uint32_t scanCode) {
  const std::uint16_t vk = VirtualKeyFromQt(qtKey, keypad);
  if (keypad) return vk;
  const std::uint16_t digit = DigitRowKey(scanCode);
  if (digit == 0) return vk;
  // What Shift makes of the key does not count; a sign it types plainly does.
  if (!shift && IsSignKey(vk)) return vk;
  return digit;
}

std::uint16_t VirtualKeyFromEvent(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  return VirtualKeyFromQt(event.key(), (mods & Qt::KeypadModifier) != 0, (mods & Qt::ShiftModifier) != 0,
                          event.nativeScanCode());
}

std::uint16_t VirtualKeyFromQt(int qtKey, bool keypad) {
  if (keypad) {
    if (const std::uint16_t vk = KeypadKey(qtKey)) return vk;
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::uint16_t>(qtKey);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<std::uint16_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return static_cast<std::uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
  }
  for (const Pair& p : kTable) {
    if (p.qt == qtKey) return p.vk;
  }
  return 0;
}

int QtKeyFromVirtualKey(std::uint16_t vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + (vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_DIVIDE: return Qt::Key_Slash;
    default: break;
  }
  // The first table entry of a code is its unshifted key.
  for (const Pair& p : kTable) {
    if (p.vk == vk) return p.qt;
  }
  return 0;
}

}  // namespace plat
