#pragma once
// Layered PSD files in and out: the reader rebuilds a document's layer stack (folders, names, blend
// modes, resolution, guides, target layer, embedded profile) and falls back to the flattened image
// when a file has no layer records; the writers store a document as a layered or single-image RGB
// file, or its merged picture as a flattened CMYK file. Every writer goes through a temporary file
// that replaces the target only when everything was written.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Progress.h"

namespace reru {

class CImage32;
class CMangaEngine;
struct TPSDLoadOption;
struct TPSDSaveOption;

// Turns the thumbnail picture into a new block of JPEG data from the C allocator (freed with
// free()); the writers call it with quality 90. EncodeJpeg has this form.
using TPsdThumbnailEncoder = bool (*)(const CImage32* image, int quality, uint8_t*& data, size_t& size);

// Reads the file into a new, empty engine. False for a damaged, truncated or unsupported file: the
// engine is then incomplete and is not to be opened. False also when the progress function
// answers false (the user cancelled): the read stops there and the engine keeps no layer of the
// file. `option` may be null (no reduction, no colour removal, warnings not reported).
bool LoadPsd(std::wstring path, CMangaEngine* engine, TPSDLoadOption* option, TProgressFunc progress);

// Writes the document: a layered file, or a single image when the document is one plain layer of
// the canvas size. The document is the same afterwards. `option` null means the defaults; the
// thumbnail resource is written only when both a thumbnail and an encoder are given. False when
// something could not be written; the old file then stays as it was.
bool SavePsd(std::wstring path, CMangaEngine* engine, const TPSDSaveOption* option, const CImage32* thumbnail,
             TPsdThumbnailEncoder encoder, TProgressFunc progress);

// Writes the merged picture as a flattened CMYK file (raw planes, inverted as the format keeps
// them) through the document's colour management. False, and nothing written, when the document
// has no usable RGB-to-CMYK conversion (colour management on, CMYK view on, both profiles).
bool SavePsdCmyk(std::wstring path, CMangaEngine* engine, const TPSDSaveOption* option, const CImage32* thumbnail,
                 TPsdThumbnailEncoder encoder, TProgressFunc progress);

} // namespace reru
