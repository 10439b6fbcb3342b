#pragma once
// Pictures as new layers of an open document: the three "Add ... Image" commands, each one
// undoable step, and the extension rule both the open path and the import use.

#include <string>

#include "image/ImageTile.h"

namespace reru {
class CImage1;
class CImage8;
class CImage32;
class CMangaEngine;
class CMangaUndo;
}  // namespace reru

// The extension of a path (from the last "." of its name part, dot included), lower-cased.
std::wstring LowerExtension(const std::wstring& path);

// Adds a layer of the picture's kind above the current one holding the picture with its top
// left at the canvas origin (cut to the canvas), and records it under "Add 32bpp Image",
// "Add 8bpp Image" or "Add 1bpp Image" when a history is given. False, with the document
// unchanged, when the stack is full.
bool AddImageLayer32(reru::CMangaEngine& engine, reru::CMangaUndo* history, const reru::CImage32& image);
bool AddImageLayer8(reru::CMangaEngine& engine, reru::CMangaUndo* history, const reru::CImage8& image);
bool AddImageLayer1(reru::CMangaEngine& engine, reru::CMangaUndo* history, const reru::CImage1& image);

// The picture read straight into the tiles of its depth, as the open path reads it, never as a
// second whole copy: depth 1, 8, 24 or 32 (24 and 32 both the 32-bit target), 0 when nothing was
// read. PSD files are never read here.
bool ImportPictureTiles(const std::wstring& path, reru::CImageTile32& tile32, reru::CImageTile8& tile8,
                        reru::CImageTile1& tile1, int& depth);

// As the Add ... Image commands, from tiles: the picture's tiles move into the new layer (the
// picture is left empty), those under the canvas whole, the edges pixel by pixel so that nothing
// beyond the picture or the canvas comes along.
bool AddTileLayer32(reru::CMangaEngine& engine, reru::CMangaUndo* history, reru::CImageTile32& picture);
bool AddTileLayer8(reru::CMangaEngine& engine, reru::CMangaUndo* history, reru::CImageTile8& picture);
bool AddTileLayer1(reru::CMangaEngine& engine, reru::CMangaUndo* history, reru::CImageTile1& picture);
