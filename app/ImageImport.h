#pragma once
// Pictures as new layers of an open document: the three "Add ... Image" commands, each one
// undoable step, and the extension rule both the open path and the import use.

#include <string>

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
