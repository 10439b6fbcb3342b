#pragma once
// Translation of toolkit key codes into the virtual-key codes that key handlers, short-cuts
// and the key-state table use as a key's identity.

#include <cstdint>

class QKeyEvent;

namespace plat {

// Virtual-key codes the program names directly.
enum : std::uint16_t {
  VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04,
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
  VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_KANA = 0x15, VK_KANJI = 0x19,
  VK_ESCAPE = 0x1B, VK_CONVERT = 0x1C, VK_NONCONVERT = 0x1D, VK_SPACE = 0x20, VK_PRIOR = 0x21,
  VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
  VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
  VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
  // A key the input method took, or one that typed a character no key code names (a full-width
  // digit): its release is reported with this code.
  VK_PROCESSKEY = 0xE5,
};

// The virtual key of a toolkit key (a Qt::Key value); `keypad` says the key is on the numeric
// pad. Signs are mapped by the key of a Japanese layout that types them, shifted or not, so that
// ":" and "*" are the same key (0xBA) and "@" is 0xC0, as stored shortcuts name them. 0 when the
// key has no code.
std::uint16_t VirtualKeyFromQt(int qtKey, bool keypad);

// The virtual key of a key as the keyboard sent it: `scanCode` is the window system's code of the
// physical key (the X keycode; 0 when unknown). A key of the row of digits is its digit whatever
// Shift makes it type ("@" of Shift+2 on a US layout is the key "2"), as stored shortcuts bind
// digits by key; only a sign that key types without Shift (the "-" of a French layout) binds
// through the sign, like every other sign key.
std::uint16_t VirtualKeyFromQt(int qtKey, bool keypad, bool shift, std::uint32_t scanCode);
// The same for a key event; every key handler of the program reads keys through this.
std::uint16_t VirtualKeyFromEvent(const QKeyEvent& event);

// The toolkit key for a virtual key, for showing short-cuts in menus (a sign key gives its plain
// sign, so a menu's "@" is matched by the typed "@"); 0 when there is none.
int QtKeyFromVirtualKey(std::uint16_t vk);

}  // namespace plat
