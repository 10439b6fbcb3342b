// Keys for the characters a check types that no key of the X server's keyboard types (the
// full-width digits of an input method, say). xdotool types such a character by giving a spare
// key its symbol for that one keystroke and taking it back at once; a program that reads the
// keyboard's map only after that finds the key typing nothing, and the character is lost. Here
// each is given a spare key of its own until the check, once the program has taken the text,
// gives the keys back; xdotool then types it as it types any other.
//   tovrin-e2e-keymap TEXT          binds the characters; prints the key codes bound, one line
//   tovrin-e2e-keymap --free CODE...   the keys type nothing again
// Exits with 1 when the X server cannot be reached or has no spare key left.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <clocale>
#include <string>
#include <vector>

namespace {

// The symbol of a character: Latin-1 ones are their own, the others the Unicode range's.
KeySym SymbolOf(wchar_t c) {
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<KeySym>(c);
  return 0x01000000UL | static_cast<KeySym>(c);
}

int Free(Display* d, int argc, char** argv) {
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min), 1, &per);
  XFree(map);
  const std::vector<KeySym> nothing(static_cast<std::size_t>(per), NoSymbol);
  for (int i = 2; i < argc; ++i) {
    const int code = std::atoi(argv[i]);
    if (code < min || code > max) continue;
    XChangeKeyboardMapping(d, code, per, const_cast<KeySym*>(nothing.data()), 1);
  }
  XSync(d, False);
  return 0;
}

int Bind(Display* d, const char* text) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  std::vector<wchar_t> wide(std::strlen(text) + 1);
  if (std::mbstowcs(wide.data(), text, wide.size()) == static_cast<std::size_t>(-1)) {
    std::fprintf(stderr, "not UTF-8: %s\n", text);
    return 1;
  }
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &per);
  std::vector<bool> spare(static_cast<std::size_t>(max - min + 1), true);
  for (int k = 0; k <= max - min; ++k) {
    for (int l = 0; l < per; ++l) spare[k] = spare[k] && map[k * per + l] == NoSymbol;
  }
  XFree(map);
  std::string bound;
  std::vector<KeySym> done;
  int next = 0;
  for (const wchar_t* c = wide.data(); *c != 0; ++c) {
    const KeySym sym = SymbolOf(*c);
    if (XKeysymToKeycode(d, sym) != 0) continue;
    bool twice = false;
    for (KeySym s : done) twice = twice || s == sym;
    if (twice) continue;
    while (next <= max - min && !spare[next]) ++next;
    if (next > max - min) {
      std::fprintf(stderr, "no spare key left for U+%04X\n", static_cast<unsigned>(*c));
      return 1;
    }
    // Shifted or not, the key types the character.
    std::vector<KeySym> syms(static_cast<std::size_t>(per), NoSymbol);
    syms[0] = sym;
    if (per > 1) syms[1] = sym;
    XChangeKeyboardMapping(d, min + next, per, syms.data(), 1);
    done.push_back(sym);
    bound += (bound.empty() ? "" : " ") + std::to_string(min + next);
    ++next;
  }
  XSync(d, False);
  std::printf("%s\n", bound.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TEXT | --free CODE...\n", argv[0]);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const int status = std::strcmp(argv[1], "--free") == 0 ? Free(d, argc, argv) : Bind(d, argv[1]);
  XCloseDisplay(d);
  return status;
}
