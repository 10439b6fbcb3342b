#pragma once
// The open, save and colour dialogs. Filters are written "description|*.ext;*.ext2|...".
// Tests install a scripted answer in place of the windows.

#include <cstdint>
#include <functional>
#include <vector>

#include "forms/Component.h"

struct TFileFilter {
  UnicodeString Description;
  std::vector<UnicodeString> Patterns;  // "*.png", "*.*"
};

// Splits a filter string into its pairs. A description without its pattern list, empty
// patterns and empty pairs are dropped.
std::vector<TFileFilter> ParseFileFilter(const UnicodeString& filter);

// A picture an open dialog shows beside its file list: rows of Width x 3 bytes B, G, R, top row
// first.
struct TPreviewPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bgr;
};
// Fills the preview of a file; false when there is none to show.
using TFilePreview = std::function<bool(const UnicodeString& path, TPreviewPicture& picture)>;

enum TOpenOption { ofAllowMultiSelect = 1, ofFileMustExist = 2, ofOverwritePrompt = 4 };

// What a file dialog asks, and what the user answered.
struct TFileDialogRequest {
  bool Save = false;
  UnicodeString Title;
  UnicodeString InitialDir;
  UnicodeString FileName;
  std::vector<TFileFilter> Filters;
  int FilterIndex = 1;  // 1-based, as the dialogs count
  int Options = 0;
  // A save dialog's extension for a name typed without one (see TOpenDialog::DefaultExt).
  UnicodeString DefaultExt;
  // Set for a dialog with a preview pane.
  TFilePreview Preview;
  // Filled by the answer.
  std::vector<UnicodeString> Files;
};

using TFileDialogScript = std::function<bool(TFileDialogRequest&)>;
// Replaces every file dialog by a function (tests); an empty function brings the windows back.
void SetFileDialogScript(TFileDialogScript script);
// Where the desktop's file dialog opens when its command names no folder: empty (the default)
// leaves it to the toolkit.
void SetFileDialogStartFolder(std::function<UnicodeString()> folder);

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner, bool save = false);
  UnicodeString Title;
  UnicodeString InitialDir;
  UnicodeString Filter;
  int FilterIndex = 1;
  UnicodeString FileName;
  // Set (without the dot, e.g. L"png"): a name chosen without an extension gets the one of the
  // chosen filter, or this one when that filter names no single extension ("*.*").
  UnicodeString DefaultExt;
  int Options = 0;
  // Every chosen file; FileName is the first.
  std::vector<UnicodeString> Files;
  // When set, the dialog shows a preview pane fed by it as the current file changes.
  TFilePreview Preview;
  // True when the user chose; FileName, Files and FilterIndex then hold the choice.
  bool Execute();

 private:
  bool save_;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner, true) {}
};

using TColorDialogScript = std::function<bool(TColor& color)>;
void SetColorDialogScript(TColorDialogScript script);

class TColorDialog : public TComponent {
 public:
  explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
  TColor Color = clBlack;
  bool Execute();
};

struct TFontChoice {
  UnicodeString Name = L"MS UI Gothic";
  int Size = 9;  // points
  bool Bold = false;
  bool Italic = false;
};

using TFontDialogScript = std::function<bool(TFontChoice& font)>;
void SetFontDialogScript(TFontDialogScript script);

class TFontDialog : public TComponent {
 public:
  explicit TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}
  TFontChoice Font;
  // True when the user chose; Font then holds the choice.
  bool Execute();
};
