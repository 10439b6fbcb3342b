#pragma once
// TScreen: the screen cursor with its table of the program's own cursors, and the monitors.

#include <cstdint>
#include <filesystem>

#include "forms/Types.h"

class QCursor;
class TForm;

class TScreen {
 public:
  TScreen();
  ~TScreen();

  // The cursor shown over every window of the program; crDefault gives each window its own.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  // Puts a cursor made from a picture into a positive slot of the cursor table: `argb` holds
  // width x height pixels 0xAARRGGBB, top row first. False for bad sizes or a slot below 1.
  bool SetCursorPicture(int slot, int width, int height, const std::uint32_t* argb, int hotX,
                        int hotY);
  // The same from a picture file; false when it cannot be read.
  bool LoadCursorFile(int slot, const std::filesystem::path& file, int hotX, int hotY);
  bool HasCursor(int slot) const;

  // Monitor rectangles in desktop coordinates, the primary first.
  int MonitorCount() const;
  TRect MonitorRect(int index) const;
  TRect MonitorWorkArea(int index) const;
  int Width() const;
  int Height() const;

  // Where the mouse cursor is, in desktop coordinates.
  static TPoint CursorPos();

  // The form whose window is active, or null.
  TForm* ActiveForm() const;

  // The cursor for a standard cursor or a slot (the arrow for an empty slot).
  static QCursor QtCursor(TCursor cursor);

 private:
  struct Impl;
  Impl* impl_;
  TCursor cursor_ = crDefault;
};

extern TScreen* Screen;
