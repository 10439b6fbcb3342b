/*
 * Turns tip pictures into the data the renderers draw from and keeps one brush's set of them.
 * SetImage copies the picture, derives the ink mask and rebuilds both mipmaps, so the four always
 * belong to the same picture. The slot class owns its tips through raw pointers, and the selecting
 * methods all end in Get, which falls back to slot 0 and reports the tip's size relative to the
 * largest one.
 */
#include "brush/StrokeMaterial.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "image/BlendModes.h"
#include "image/PixelValues.h"
#include "image/Random.h"

namespace reru {

CStrokeMaterial::CStrokeMaterial()
{
    imageMips.Attach(&image);
    imageMips.UpdateAll();
    maskMips.Attach(&mask);
    maskMips.UpdateAll();
}

bool CStrokeMaterial::SetImage(const CImage32& picture)
{
    hasTransparency = false;
    bool ok = image.Copy(picture);
    ok = imageMips.Attach(&image) && ok;
    imageMips.UpdateAll();

    ok = mask.Resize(picture.Width(), picture.Height()) && ok;
    // Copy or Resize may have failed and left one image smaller, so only the area both hold is
    // walked.
    const int w = std::min(image.Width(), mask.Width());
    const int h = std::min(image.Height(), mask.Height());
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = image.PixelAtUnchecked(0, y);
        uint8_t* ink = mask.PixelAtUnchecked(0, y);
        for (int x = 0; x < w; ++x) {
            const uint32_t pixel = src[x];
            if ((pixel >> 24) < 255)
                hasTransparency = true;
            // Over white, a clear pixel stays white (luma 255, ink 0), while opaque black gives
            // luma 0 and ink 255.
            uint32_t onWhite = 0xFFFFFFFFu;
            BlendNormalAlpha(reinterpret_cast<uint8_t*>(&onWhite), reinterpret_cast<const uint8_t*>(&pixel), 255);
            ink[x] = static_cast<uint8_t>(255 - PixelLuma(&onWhite));
        }
    }

    ok = maskMips.Attach(&mask) && ok;
    return maskMips.UpdateAll() && ok;
}

CStrokeMaterialMulti::CStrokeMaterialMulti() { slots_[0] = new CStrokeMaterial; }

CStrokeMaterialMulti::~CStrokeMaterialMulti()
{
    for (CStrokeMaterial*& slot : slots_) {
        delete slot;
        slot = nullptr;
    }
}

int CStrokeMaterialMulti::Count() const
{
    return static_cast<int>(std::count_if(std::begin(slots_), std::end(slots_),
                                          [](const CStrokeMaterial* m) { return m != nullptr; }));
}

bool CStrokeMaterialMulti::SetMaterial(int i, const CImage32& picture)
{
    if (i < 0 || i >= kSlots)
        return false;
    // The new tip is finished before the old one is deleted, so the slot never holds a half-built
    // tip.
    auto material = std::make_unique<CStrokeMaterial>();
    if (!material->SetImage(picture))
        return false;
    delete slots_[i];
    slots_[i] = material.release();
    return true;
}

void CStrokeMaterialMulti::ClearExceptFirst()
{
    for (int i = 1; i < kSlots; ++i) {
        delete slots_[i];
        slots_[i] = nullptr;
    }
}

CStrokeMaterial* CStrokeMaterialMulti::Get(int i, double& scale) const
{
    if (i < 0 || i >= kSlots)
        i = 0;
    if (!slots_[i])
        i = 0;
    scale = RelativeScale(i);
    return slots_[i];
}

// Slot 0 stays filled for the object's whole life, so Count is at least 1 and the modulo is
// defined.
CStrokeMaterial* CStrokeMaterialMulti::GetByIndex(int i, double& scale) const { return Get(i % Count(), scale); }

CStrokeMaterial* CStrokeMaterialMulti::GetRandom(double& scale) const { return Get(reru::rand() % Count(), scale); }

CStrokeMaterial* CStrokeMaterialMulti::GetNext(double& scale)
{
    CStrokeMaterial* m = Get(nextIndex_ % Count(), scale);
    // Restarting at 0 avoids signed overflow and keeps the index from turning negative.
    nextIndex_ = nextIndex_ == std::numeric_limits<int32_t>::max() ? 0 : nextIndex_ + 1;
    return m;
}

double CStrokeMaterialMulti::RelativeScale(int i) const
{
    if (i < 0 || i >= kSlots || !slots_[i])
        return 1.0;
    const auto side = [](const CStrokeMaterial* m) { return std::max(m->image.Width(), m->image.Height()); };
    int largest = 1;
    for (const CStrokeMaterial* m : slots_)
        if (m)
            largest = std::max(largest, side(m));
    // With a 200 x 100 tip as the largest, a 50 x 40 tip gets 50 / 200 = 0.25.
    return double(side(slots_[i])) / double(largest);
}

} // namespace reru
