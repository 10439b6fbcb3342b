#pragma once
// Picture files read for the layer panel's add from file and for files dropped on a document, and
// the extension rule both the open path and the import use. The picture becomes a layer through
// the paste of a picture (edit/ClipboardCommands.h).

#include <string>

#include "image/ImageTile.h"

class TMDIChild;

// The extension of a path (from the last "." of its name part, dot included), lower-cased.
std::wstring LowerExtension(const std::wstring& path);

// The picture read straight into the tiles of its depth, as the open path reads it, never as a
// second whole copy: depth 1, 8, 24 or 32 (24 and 32 both the 32-bit target), 0 when nothing was
// read. PSD files are never read here.
bool ImportPictureTiles(const std::wstring& path, reru::CImageTile32& tile32, reru::CImageTile8& tile8,
                        reru::CImageTile1& tile1, int& depth);

// A ".tvp" document's layers appended to the window's document as one step, read whole into a
// scratch document first so that a damaged file adds nothing. Refused while a long command runs.
void ImportDocumentLayers(TMDIChild& child, const std::wstring& path);
