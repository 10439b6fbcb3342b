#pragma once
// The run-time texts of every window, one table per owning window: index -> text in the
// current language (GetLanguage), "" where the language has no row. There is no fallback
// between languages, unlike the engine's GetMessageText. Placeholders are left in the text
// except by ProjectDeleteMessageText; the owning forms' wrappers (FormMessages.h) fill the
// others.

#include <string>

// Main and document windows.
std::wstring MainMessageText(int index);
// Rows the program adds to the main table are numbered from 1000, apart from the designed ones.
// This one says that an auto-save pass failed because its files could not be written and will be
// tried again (row 52 is the memory case, which stops auto-save).
inline constexpr int kMainMsgAutoSaveWriteFailed = 1000;
// Why Edit > Paste put nothing into the document: the clipboard's picture cannot be read, is
// larger than a layer can be, there is no layer to paste beside, or the layer or object list is
// full.
inline constexpr int kMainMsgPasteUnreadable = 1001;
inline constexpr int kMainMsgPasteTooLarge = 1002;
inline constexpr int kMainMsgPasteNoLayer = 1003;
inline constexpr int kMainMsgPasteListFull = 1004;
// An auto-saved set left by an earlier run holds nothing that can be opened; it is kept.
inline constexpr int kMainMsgAutoSaveUnreadable = 1005;
// Why a picture file read well was still not added as a layer (the layer panel's add from file
// and dropped pictures): it would reach past the largest layer size at its place, there is no
// layer to add it beside, or the layer or object list is full.
inline constexpr int kMainMsgAddImageTooLarge = 1010;
inline constexpr int kMainMsgAddImageNoLayer = 1011;
inline constexpr int kMainMsgAddImageListFull = 1012;
// A layered document of another program (PSD) given to be added as a layer: it is opened as a
// document of its own, never taken apart into the one it was dropped on.
inline constexpr int kMainMsgAddImageOpenInstead = 1014;
// The status line's answer to whatever the user asks for while a long command runs (a command, a
// dialog, a close, a key, a drop): it is refused, not kept for later.
inline constexpr int kMainMsgWaitForCommand = 1015;
// Why a file could not be saved, as the system said it; the save's failure message names the file
// and adds one of these. "%0" in the last one stands for the system's name and description of its
// error.
inline constexpr int kMainMsgSaveNoSpace = 1020;
inline constexpr int kMainMsgSaveNoPermission = 1021;
inline constexpr int kMainMsgSaveReadOnlyFile = 1022;
inline constexpr int kMainMsgSaveReadOnlyDisk = 1023;
inline constexpr int kMainMsgSaveSystemError = 1024;
inline constexpr int kMainMsgSaveNoFolder = 1025;
// A number box of a dialog holds a text that is no number, or no whole number where the box
// takes only those: OK refuses it. "%0" is the box's caption as the dialog shows it, "%1" what the
// box holds.
inline constexpr int kMainMsgNotANumber = 1030;
inline constexpr int kMainMsgNotAWholeNumber = 1031;
// A size box of a dialog holds a size no image can have (File > New, the image and canvas size,
// the size a picture is fitted into): OK refuses it.
inline constexpr int kMainMsgImageSizeRange = 1032;
// A number box holds a number beyond what the box takes: "%0" is the box's caption as the dialog
// shows it, "%1" and "%2" the least and the largest number it takes.
inline constexpr int kMainMsgNumberRange = 1033;
// A PSD file refused for image data in a compression the reader does not know; "%0" is its code.
inline constexpr int kMainMsgPsdUnknownCompression = 1040;
// A PSD file refused for samples deeper than 8 bits; "%0" is its bits per channel.
inline constexpr int kMainMsgPsdUnreadableDepth = 1041;
std::wstring ChildMessageText(int index);

// What the program says on standard error (after "tovrin+: ") where it has no window to say it
// in: a start without a display, a second start whose hand-over to the running instance did not
// go through, and an end by a signal that could not keep a document's unsaved work. "%0" is left
// for the caller: the display's name, the reason a window cannot open, the file, the document.
std::wstring StartMessageText(int index);
inline constexpr int kStartMsgNoWindow = 0;
inline constexpr int kStartMsgDisplayUnreachable = 1;
inline constexpr int kStartMsgNoDisplay = 2;
inline constexpr int kStartMsgRefusedFile = 3;
inline constexpr int kStartMsgRefusedRequest = 4;
inline constexpr int kStartMsgNoInstance = 5;
inline constexpr int kStartMsgNotKept = 6;
inline constexpr int kStartMsgADocument = 7;

// Tool windows.
std::wstring LayerMessageText(int index);
std::wstring ControlMessageText(int index);
std::wstring ToolbarMessageText(int index);
std::wstring PaletteMessageText(int index);
std::wstring AlignMessageText(int index);

// Object windows.
std::wstring ObjectMessageText(int index);
std::wstring Object3DMessageText(int index);
std::wstring ObjectComicMessageText(int index);
std::wstring ObjectTextMessageText(int index);

// Brush windows.
std::wstring BrushMessageText(int index);
// A pattern file (or one of its cache pictures) could not be copied, moved or deleted; the file
// name follows.
inline constexpr int kBrushMsgPatternFileFailed = 60;
// The error a brush script stops with when it runs out of steps (an endless loop); it follows the
// script's place in the error text, hence the small first letter.
inline constexpr int kBrushMsgScriptRanTooLong = 62;
std::wstring BrushControlMessageText(int index);
std::wstring BrushDesignMessageText(int index);

// Comic project and new-image dialogs.
std::wstring PrintOutMessageText(int index);
std::wstring ProjectMessageText(int index);
std::wstring NewMessageText(int index);
std::wstring NewProjectMessageText(int index);
// "%0" and "%1" come back filled with message arguments 0 and 1.
std::wstring ProjectDeleteMessageText(int index);
std::wstring ProjectExportMessageText(int index);
std::wstring ProjectWebMessageText(int index);

// Filter dialogs.
std::wstring FilterLevelMessageText(int index);
std::wstring FilterMosaicMessageText(int index);
std::wstring FilterWagaraMessageText(int index);
std::wstring DitherMessageText(int index);
std::wstring SelectBorderMessageText(int index);

// Layer dialogs.
std::wstring LayerHalftoneMessageText(int index);
// Rows 0 to 2 are LayerHalftoneMessageText's.
std::wstring LayerPropertyMessageText(int index);
std::wstring RasterizeOptionMessageText(int index);
std::wstring PSDOptionMessageText(int index);
std::wstring TextureNameMessageText(int index);

// Settings and shortcut dialogs.
std::wstring EnvMessageText(int index);
std::wstring ColorManagementMessageText(int index);
std::wstring ShortcutMessageText(int index);
std::wstring ShortcutCategoryText(int index);
std::wstring ShortcutInputMessageText(int index);
