// Brush tips from pictures, as the brush palette makes an image brush from a file a user picks
// or drops: the input is a picture file of any of the kinds the palette accepts, read by the
// program's own picture reader and made into the first tip of an image brush, which then draws a
// short stroke on a small layer. A damaged picture is refused or gives a tip of its own size;
// the stroke stays in bounds and changes no pixel outside the area it reports dirty.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "brush/StrokeMaterial.h"
#include "fileformats/pictures/ImageFile.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/brush/StrokeCanvas.h"
#include "image/Image32.h"
#include "image/ImageBase.h"

namespace {

const char* const kExtensions[] = {".png", ".jpg", ".bmp", ".tif", ".psd"};
const int kKinds[] = {reru::BrushBitmap, reru::BrushBitmapWatercolour, reru::BrushScatter,
                      reru::BrushScatterWatercolour};

template <class TTile>
void Stroke(reru::CStrokeMaterialMulti& tips, int kind, tvfuzz::FuzzInput& in)
{
    tvfuzz::StrokeCanvas<TTile> target;
    reru::CBrushInfo info;
    info.SetKind(kind);
    info.size = 1 + in.Byte() % 80;
    for (int i = 0; i < info.property.count && i < 10; ++i)
        info.property.values[i] = in.Byte() % 101;
    info.materials = &tips;
    reru::CBrushStroke stroke;
    stroke.SetBrushInfo(&info);
    stroke.SetSmooth(false);
    stroke.SetNeighbourAverage(false);
    reru::TBrushStrokeParam settings;
    settings.size = info.size;
    settings.foreColor = 0xFF204080u;
    settings.backColor = 0xFFF0F0F0u;

    reru::CMangaBrush brush;
    brush.SetKind(kind);
    TV_FUZZ_CHECK(target.Bind(brush, in.Flag()));
    brush.StartTimer();
    reru::NRECT dirty;
    const int count = 2 + in.Byte() % 4;
    for (int i = 0; i < count; ++i) {
        reru::TStrokePoint p;
        p.x = double(in.Byte()) / 2 - 32;
        p.y = double(in.Byte()) / 2 - 32;
        p.pressure = 0.2 + in.Byte() / 320.0;
        stroke.GetPoints().push_back(p);
        reru::NRECT part;
        brush.DrawLatestSegment(stroke, part, settings, false);
        dirty.Union(part);
    }
    reru::NRECT end;
    brush.DrawStrokeEnd(stroke, end, settings);
    dirty.Union(end);
    target.CheckChangesInside(dirty);
}

} // namespace

TV_FUZZ_TARGET(BrushTip)
{
    tvfuzz::FuzzInput in(data, size);
    const std::string extension = kExtensions[in.Byte() % 5];
    const int kind = kKinds[in.Byte() % 4];
    const bool eightBit = in.Flag();
    // The stroke's own bytes come first, so that the rest of the input is the whole picture.
    const std::string strokeBytes = in.Bytes(24);
    const std::filesystem::path path = tvfuzz::ScratchPath("tip" + extension);
    if (!tvfuzz::WriteFileBytes(path, in.Rest()))
        return;

    // As the picture fuzzers do: a lowered limit unless the program's own is asked for, so that a
    // damaged size meets the limit before the fuzzer's memory bound.
    struct LimitScope {
        uint64_t previous = reru::ImageAllocLimit();
        LimitScope()
        {
            if (!std::getenv("TV_FUZZ_PROGRAM_LIMIT"))
                reru::SetImageAllocLimit(uint64_t(256) << 20);
        }
        ~LimitScope() { reru::SetImageAllocLimit(previous); }
    } limit;
    reru::CImage32 picture;
    int dpi = 0;
    if (!reru::LoadImageFile(picture, path.wstring(), reru::Utf8ToWide(extension), dpi))
        return;
    TV_FUZZ_CHECK(picture.Width() > 0 && picture.Height() > 0);
    reru::CStrokeMaterialMulti tips;
    if (!tips.SetMaterial(0, picture))
        return;
    TV_FUZZ_CHECK(tips.First()->image.Width() == picture.Width() && tips.First()->image.Height() == picture.Height());

    tvfuzz::FuzzInput strokeInput(reinterpret_cast<const std::uint8_t*>(strokeBytes.data()), strokeBytes.size());
    if (eightBit)
        Stroke<reru::CImageTile8>(tips, kind, strokeInput);
    else
        Stroke<reru::CImageTile32>(tips, kind, strokeInput);
}
