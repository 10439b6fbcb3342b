#pragma once
// The document description: one XML file ("Tovrin" root) whose layers and profiles keep their
// bytes in a chunk pack. Written as a .tvr with its .tvrbin beside it, or as the two parts of a
// .tvp container (TvpDocument.h). Root children in order: CreateTime, UpdateTime, Thumb, Snaps,
// Guides, ICCProfiles, ComicGuide (only when enabled), Layers (one "Layer" per layer, bottom
// first). Pixel chunks are "layer" + index + "img", the index counted from the bottom at the time
// of writing; readers go by an element's position, never by its layer id.

#include <cstdint>
#include <string>
#include <vector>

#include "document/MangaVectorProp.h"
#include "fileformats/native/TVRSaveOption.h"
#include "foundation/Progress.h"

namespace reru {

class CFontList;
class CImage32;
class CMangaEngine;

// Filled by the caller before a read and read back after it.
struct CTVROpenInfo {
  // Set by the reader: 1 when the time stamps could not be verified.
  std::int32_t stampFlag = 0;
  // Set by the reader: the CreateTime "time" read.
  std::int32_t createTime = 0;
  // Set by the reader: names of layers whose pixel chunk is missing, empty or unreadable; an
  // unnamed layer is listed as "#" and its place among the file's layers, counted from 1.
  std::vector<std::wstring> missingData;
  // Add the file's layers above the document's instead of loading a document.
  std::uint8_t append = 0;
  // Give the file's content to the document's layers of the same ids; no layer is added.
  std::uint8_t replaceById = 0;
  // 0: layers get their sizes and properties, no pixels.
  std::uint8_t loadData = 1;
  // Rebuild each raster layer's derived images after its pixels are read. 0 leaves out the
  // reduced levels and thumbnails (a document read only to be flattened at full size never shows
  // them); a layer with an edge effect is still refreshed whole.
  std::uint8_t refreshLayers = 1;
  // 0: the halftone screens of 8-bit layers are not built (their settings are read), for a
  // document flattened from the layers' values only.
  std::uint8_t screens = 1;
  // With loadData: no pixels for layers stored invisible.
  std::uint8_t skipHidden = 0;
  // Set by the reader: milliseconds per "Layer" element and that element's "name", in element
  // order (elements skipped for their size or for want of a layer have no entry).
  std::vector<std::uint32_t> loadTimes;
  std::vector<std::wstring> loadedNames;
};

// What ReadTvrInfo finds without loading the document.
struct CTVRFileInfo {
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::int32_t dpi = 600;
  std::int32_t layerCount = 0;
  // Comic template objects of vector layers, and the parameters of the last one.
  std::int32_t comicCount = 0;
  TComicTemplate comic;
};

// The size of a document's thumbnail: the canvas's aspect ratio with the longer side 256 and the
// shorter 256 x shorter / longer, the fraction dropped but never below 1.
void TvrThumbnailSize(int canvasWidth, int canvasHeight, int& width, int& height);

// Writes the description at xmlPath and, unless the options give an open pack, a pack of its own
// at packPath. Every file goes to a temporary beside its target; the pack replaces its target
// first, the description last, and only when everything was written. False when the pack cannot
// be made, a layer's pixels cannot be written, or a write fails; the targets are then as before.
// The document's creation time (set by its first save) and save counter (one up per save) are
// kept only when the save succeeds.
bool WriteTvrXml(CMangaEngine& engine, const std::wstring& xmlPath, const std::wstring& packPath,
                 const CTVRSaveOption& options);
// WriteTvrXml with the pack at the path's extension replaced by ".tvrbin".
bool SaveTvr(CMangaEngine& engine, const std::wstring& path, const CTVRSaveOption& options);

// Reads a description and its pack (starting at packOffset in its file, which must be packSize
// bytes long) into the document. False, with the document untouched, when the pack or the XML
// cannot be opened, the pack's file has another size, the XML does not parse, a number of the
// root or the time stamps is damaged, or the file's layers would not all fit into the stack.
// Everything else loads: damaged values take their defaults, missing chunks are listed in the
// open information. The progress function is stepped once a layer and its answer is not heeded:
// a read always runs to its end, which the fast save, the layer import and the page exports rely
// on; an open the user cancelled drops the finished document itself.
bool LoadTvr(CMangaEngine& engine, const std::wstring& xmlPath, const std::wstring& packPath,
             std::uint64_t packOffset, std::uint64_t packSize, const CFontList* fonts,
             CTVROpenInfo& info, TProgressFunc progress);
// The same for a description already in memory.
bool LoadTvrText(CMangaEngine& engine, const std::string& xmlText, const std::wstring& packPath,
                 std::uint64_t packOffset, std::uint64_t packSize, const CFontList* fonts,
                 CTVROpenInfo& info, TProgressFunc progress);

// The thumbnail named by the description's "Thumb", read from the pack at packOffset; the canvas
// size comes back from the root. False without root or "Thumb", or when the chunk is missing,
// has another size than width x height x 4 bytes, or its size is absurd.
bool ReadTvrThumbnail(CImage32& image, const std::string& xmlText, const std::wstring& packPath,
                      std::uint64_t packOffset, int& canvasWidth, int& canvasHeight);

// The whole file as text; false when it cannot be read.
bool ReadDescriptionText(const std::wstring& path, std::string& text);

// Canvas size, resolution, layer count and comic templates of a description; false when it does
// not parse or has no root.
bool ReadTvrInfo(CTVRFileInfo& info, const std::wstring& xmlPath);
bool ReadTvrInfoText(CTVRFileInfo& info, const std::string& xmlText);

}  // namespace reru
