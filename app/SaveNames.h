#pragma once
// The names, sizes and bytes the document save works out before it writes anything: backup
// stamps and names, side-file names, the thumbnail size, the text export, and the Save-As
// dialog's format list. Plain C++: no toolkit header, so the rules are tested on their own.

#include <string>

namespace reru {
class CMangaEngine;
}

namespace savenames {

// The stamp in backup names: year, month, day, "-", hour, minute, "-", second; every field but
// the year two digits. 2018-12-29 09:05:07 gives "20181229-0905-07".
std::wstring BackupStamp(int year, int month, int day, int hour, int minute, int second);
// The backup copy of a native file: folder + backup folder name + "/" + stem + "_" + stamp +
// extension; the .tvr pack's copy takes ".tvrbin" instead.
std::wstring BackupFolder(const std::wstring& path, const std::wstring& backupFolderName);
std::wstring BackupName(const std::wstring& path, const std::wstring& backupFolderName,
                        const std::wstring& stamp, const std::wstring& ext);

// The thumbnail beside a saved document: in the thumbnail folder as stem + ".png", or beside it
// as stem + "_t.png".
std::wstring ThumbnailFolder(const std::wstring& path, const std::wstring& folderName);
std::wstring ThumbnailName(const std::wstring& path, bool inFolder, const std::wstring& folderName);
std::wstring TextExportName(const std::wstring& path);
// The largest size with the canvas's aspect ratio inside s x s, where s is the thumbnail width
// or the canvas's larger side when that is smaller.
void ThumbnailSize(int thumbWidth, int canvasWidth, int canvasHeight, int& width, int& height);

// The words of the document's text objects: each non-empty line of each text object of each
// vector layer followed by "\n", and one more "\n" after each object. `anyLine` tells whether
// some non-empty line was found.
std::wstring ExportText(const reru::CMangaEngine& engine, bool& anyLine);
// FF FE, then the text as UTF-16 little-endian units (characters beyond the first plane as
// surrogate pairs), without terminator.
std::string Utf16FileBytes(const std::wstring& text);

// The Save-As format list (entries 1 to 7) for the application title, and the entry that fits a
// document name's extension: ".tvr" 2, ".psd" 3, ".png" 4, ".bmp" 5, ".jpg"/".jpeg" 6,
// ".tif"/".tiff" 7, anything else 1.
std::wstring SaveAsFilter(const std::wstring& title);
int SaveAsFilterIndex(const std::wstring& documentName);

// The path's extension, lower-cased, dot included ("" when it has none).
std::wstring LowerExtension(const std::wstring& path);

}  // namespace savenames
