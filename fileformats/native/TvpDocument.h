#pragma once
// A document as one .tvp file: its description and pack written as a .tvr pair beside the target,
// joined into the container, checked, and only then put in place. Reading takes the description
// straight out of the container in memory; no temporary file is involved.

#include <string>

#include "fileformats/native/TvrFile.h"

namespace reru {

class CFontList;
class CImage32;
class CMangaEngine;

// True when the file was written and passed ValidateTvp. On any failure the target keeps its old
// content, the document its old creation time and save counter, and no temporary file is left.
// The options' pack is not used: the container always has a pack of its own.
bool SaveTvp(CMangaEngine& engine, const std::wstring& path, const CTVRSaveOption& options);
// LoadTvr over the container: false, the document untouched, when the header is not a .tvp
// header, the file's size is not 20 + X + P, or the description cannot be read.
bool LoadTvpFile(CMangaEngine& engine, const std::wstring& path, const CFontList* fonts,
                 CTVROpenInfo& info, TProgressFunc progress);
// The document's thumbnail and canvas size.
bool LoadTvpThumbnail(CImage32& image, const std::wstring& path, int& canvasWidth, int& canvasHeight);
bool ReadTvpInfo(const std::wstring& path, CTVRFileInfo& info);

}  // namespace reru
