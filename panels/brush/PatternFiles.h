#pragma once
// The files of the pattern browser: pattern folders under the settings folder's "pattern/", the
// source pictures in them and, per picture, two cache pictures written beside it as PNG files
// (RGBA, 8 bits a channel): "thumb/<cache name>" (50 x 50, the picture fitted and framed) and
// "loop/<cache name>" (256 x 128, the picture repeated from the top-left corner).
//
// Sources and caches are untrusted: a source that cannot be read is listed with 1 x 1 pictures and
// gets no caches; a cache that cannot be read or has the wrong size is made again from its source
// and never shown as it is (the size is taken from its header, before anything is decoded).

#include <string>
#include <vector>

#include "panels/brush/TextureView.h"

namespace reru {

// The extensions the picture loader reads, in lower case with their dot; listing, drops and the
// add dialog all take exactly these.
const std::vector<std::wstring>& PatternExtensions();
// The path's extension, lower-cased, is one of PatternExtensions.
bool IsPatternFile(const std::wstring& path);

// Name without extension + "_" + extension without its dot + ".png": "stone.jpg" gives
// "stone_jpg.png", "stone" gives "stone_.png".
std::wstring PatternCacheName(const std::wstring& fileName);

// A folder name the browser makes: a valid file name that is not "." or "..".
bool IsValidPatternFolderName(const std::wstring& name);

// The subfolders of the root (ending in "/"), and the pattern files directly in a folder (ending
// in "/"), by name in code-point order so that indices stay put from run to run.
std::vector<std::wstring> ListPatternFolders(const std::wstring& root);
std::vector<std::wstring> ListPatternFiles(const std::wstring& folder);

// Reads a picture through the program's loader by its lower-cased extension; false when it cannot.
bool LoadPatternSource(CImage32& image, const std::wstring& path);

// The cache pictures of a source picture, written to `pngPath` (and kept in `target` even when the
// write fails). False when the file could not be written.
bool MakePatternThumbnail(const CImage32& source, CImage32& target, const std::wstring& pngPath);
bool MakePatternLoop(const CImage32& source, CImage32& target, const std::wstring& pngPath);

// One folder entry: name and path, both cache pictures (read, or made from the source when missing
// or unusable) and the small pictures; the entry is marked as read. `folder` ends in "/".
void LoadPatternEntry(const std::wstring& folder, const std::wstring& name, CTextureInfo& entry);

// Something (a file, folder or link) is at the path, taken literally ("*" and "?" are no pattern).
bool PathTaken(const std::wstring& path);

// Moves a file to a path where nothing is: a rename, or across file systems a copy that is flushed
// to disk before the source is deleted. False (and the source where it was) on any failure, also
// when something exists at the destination.
bool MovePatternFile(const std::wstring& from, const std::wstring& to);

} // namespace reru
