#include "document/MangaEngineMerged.h"

namespace reru {

CMangaEngineMerged::CMangaEngineMerged(CMangaEngine* engine) : engine_(engine) { mip_.Attach(&tiles_); }

void CMangaEngineMerged::Resize(int width, int height)
{
    tiles_.Resize(width, height);
    mip_.Attach(&tiles_);
    valid_.assign(size_t(tiles_.TileCountX()) * size_t(tiles_.TileCountY()), false);
}

} // namespace reru
