#pragma once

// The pattern-mapping workers of the "Fill (Texture)" command: the editing
// operations sit below the filters and reach the texture application
// through this hook, which the application installs at start-up.

namespace reru {

class ITextureFillWorkers;

// The workers that forward each pattern depth to FilterTexture32/8/1.
ITextureFillWorkers& FilterTextureWorkers();
// Puts them in place for the texture fill command.
void InstallFilterTextureWorkers();

} // namespace reru
