#include "image/ImageTile.h"
#include "image/ImageTileCopy.h"
#include "image/ImageTileOps.h"

namespace reru {

template class CImageTile<CImage1, 128, TBpp1, TBpp8>;
template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
template class CImageTile<CImage16, 128, TBpp16, TBpp16>;
template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
template class CImageTile<CImage64, 128, TBpp64, TBpp64>;

} // namespace reru
