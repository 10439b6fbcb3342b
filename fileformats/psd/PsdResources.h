#pragma once
// Image resource blocks of the PSD writers, each appended whole to a buffer: "8BIM", the id, the
// name as a length-prefixed string padded to an even length, the data size, the data and a pad
// byte after odd data.

#include <cstddef>
#include <cstdint>

#include "fileformats/psd/PsdFile.h"

namespace reru {

class CImage32;
class CMangaEngine;
class CStringMerge;

// 1005 "Resolution": dpi as 16.16 fixed point both ways, pixels per inch, sizes in cm.
bool WritePsdResolution(CStringMerge& out, int dpi);
// 1024 "TargetLayer": the layer index.
bool WritePsdTargetLayer(CStringMerge& out, int index);
// 1036 "Thumbnail": the picture through the encoder at quality 90 behind the 28-byte header;
// nothing is appended (and the result is true) without picture or encoder. False when the
// encoder fails.
bool WritePsdThumbnail(CStringMerge& out, const CImage32* image, TPsdThumbnailEncoder encoder);
// 1032 "Guides": the document's guides in 1/32 pixel; nothing without guides.
bool WritePsdGuides(CStringMerge& out, const CMangaEngine& engine);
// 1039 "ICC Profile": the profile's bytes.
bool WritePsdIccProfile(CStringMerge& out, const void* data, size_t size);

} // namespace reru
