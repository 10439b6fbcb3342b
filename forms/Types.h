#pragma once
// Value types and event signatures of the forms layer. They keep the meanings the forms'
// handlers are written against (shift states, mouse buttons, modal results, colours as
// 0x00BBGGRR, short-cuts as a virtual-key code with modifier bits).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Text of captions, hints and items: wide strings, converted at the Qt edge.
using UnicodeString = std::wstring;

class TObject;

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool operator==(const TRect&) const = default;
};

enum TShiftStateFlag : std::uint16_t {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
  ssDouble = 1 << 6,
};

// A set of TShiftStateFlag, used as handlers use it: Shift.Contains(ssCtrl).
class TShiftState {
 public:
  TShiftState() = default;
  TShiftState(TShiftStateFlag f) : bits_(f) {}
  bool Contains(TShiftStateFlag f) const { return (bits_ & f) != 0; }
  bool Empty() const { return bits_ == 0; }
  TShiftState& operator<<(TShiftStateFlag f) { bits_ |= f; return *this; }
  TShiftState& operator>>(TShiftStateFlag f) { bits_ &= static_cast<std::uint16_t>(~f); return *this; }
  std::uint16_t Bits() const { return bits_; }
  bool operator==(const TShiftState&) const = default;

 private:
  std::uint16_t bits_ = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };

// The buttons of a form's title bar. Minimise and maximise show only beside the system menu,
// which brings the close box; a form without it is closed by its own commands only.
enum TBorderIcon : std::uint8_t {
  biSystemMenu = 1 << 0,
  biMinimize = 1 << 1,
  biMaximize = 1 << 2,
};

class TBorderIcons {
 public:
  // No buttons at all.
  TBorderIcons() = default;
  TBorderIcons(TBorderIcon icon) : bits_(icon) {}
  // What a form has until it says otherwise.
  static TBorderIcons All() { return TBorderIcons(biSystemMenu) << biMinimize << biMaximize; }
  bool Contains(TBorderIcon icon) const { return (bits_ & icon) != 0; }
  TBorderIcons& operator<<(TBorderIcon icon) { bits_ |= icon; return *this; }
  TBorderIcons& operator>>(TBorderIcon icon) { bits_ &= static_cast<std::uint8_t>(~icon); return *this; }
  bool operator==(const TBorderIcons&) const = default;

 private:
  std::uint8_t bits_ = 0;
};

// Whether a control takes text through the desktop's input method. Switched off, a number box
// receives the keys themselves: a Japanese input method would otherwise compose full-width
// digits, which no number reader takes.
enum TImeMode { imDontCare, imDisable };

// Track-bar ticks: none, or one every Frequency positions; on which side of the bar they stand.
enum TTickStyle { tsNone, tsAuto };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

// 0x00BBGGRR; values with the top bit set name a system colour of the palette.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clAppWorkSpace = static_cast<TColor>(0xFF00000C);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);

// A virtual-key code in the low byte with modifier bits above it.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
inline TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
  TShortCut s = static_cast<TShortCut>(key & 0xFF);
  if (shift.Contains(ssShift)) s |= scShift;
  if (shift.Contains(ssCtrl)) s |= scCtrl;
  if (shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

// Standard screen cursors; positive numbers are slots of the program's own cursor table.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crHourGlass = -11;
// A vertical divider that moves sideways.
constexpr TCursor crHSplit = -14;
constexpr TCursor crDrag = -12;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
// Files dropped from the desktop, in the order the drop lists them.
using TDropFilesEvent =
    std::function<void(TObject* Sender, const std::vector<UnicodeString>& Files, TPoint At)>;
