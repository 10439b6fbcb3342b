#pragma once

// One record of the undo history: what one step needs to go back (or, in the
// redo ring, forward again). Each kind fills only the fields it uses; a free
// record is all empty.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaEnginePacked.h"
#include "document/MangaLayerPacked.h"
#include "document/MangaLayerProp.h"
#include "document/MangaVectorProp.h"
#include "document/TilePacker.h"
#include "image/ImageTile.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

class CMangaVector;

// The flags of one layer that kind 61 keeps.
struct TUndoLayerProp {
    uint8_t clipping = 0;
    uint8_t protectAlpha = 0;
    uint8_t locked = 0;
    int32_t opacity = 0;

    friend bool operator==(const TUndoLayerProp&, const TUndoLayerProp&) = default;
};

struct TUndoData {
    TUndoData();
    ~TUndoData();
    TUndoData(const TUndoData&) = delete;
    TUndoData& operator=(const TUndoData&) = delete;

    // Back to the free state, payloads released.
    void Free();
    // Bytes of the pixel copies, packers and snapshots; the rest is small.
    uint64_t GetSize() const;

    int32_t kind = 0;
    std::string label;
    std::unique_ptr<CImageTile32> pixels32;
    std::unique_ptr<CImageTile8> pixels8;
    std::unique_ptr<CImageTile8> mask;
    std::unique_ptr<CImageTile1> pixels1;
    NRECT rect;
    std::unique_ptr<CTilePacker32> packed32;
    std::unique_ptr<CTilePacker8> packed8;
    std::unique_ptr<CTilePacker1> packed1;
    std::unique_ptr<CMangaEnginePacked> document;
    std::unique_ptr<CMangaLayerPacked> layerA;
    std::unique_ptr<CMangaLayerPacked> layerB;
    std::unique_ptr<CMangaVector> object;
    TMangaLayerProp layerProp;
    TMangaVectorProp objectProp;
    std::vector<TUndoLayerProp> layerFlags;
    std::vector<int32_t> indices;
    std::vector<int32_t> indices2;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;
    // Kind 85: dx, dy; 86: angle, centre x, centre y; 91 and 92: the overlay
    // item's geometry (picture x, y, mulx, muly, rot; rectangle x0, y0, x1,
    // y1, width; polygon width first).
    std::array<double, 5> params{};
    std::vector<CVector2<double>> points;
    int32_t e = 0;
    int32_t selKind = 0;
    int32_t rotation = 0;
    // Kinds 32 and 71: which selection mask the step moved, so that it goes
    // back to the same one.
    int32_t selIndex = 0;
};

} // namespace reru
