#pragma once
// The four-byte blend keys of PSD layer records and the document's layer blend modes.

namespace reru {

class CMangaLayer;

// Sets the layer's blend mode for a known key (four exact bytes); "norm" and unknown keys leave
// the mode as it is.
void PsdKeyToBlendMode(const char* key, CMangaLayer* layer);
// The key for the layer's mode; "norm" for inverse and for any mode without a key.
const char* BlendModeToPsdKey(const CMangaLayer* layer);
const char* BlendModeToPsdKey(int mode);

} // namespace reru
