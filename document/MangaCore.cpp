/*
 * Holds the document-wide settings and the navigator's pictures. The pictures travel as a set with
 * their scale, so that the scale still fits the reduced picture after a restore.
 */
#include "document/MangaCore.h"

#include <stdexcept>

#include "foundation/SystemServices.h"
#include "platform/Keys.h"

namespace reru {

CMangaCore::CMangaCore(CMangaAlign* align, CMangaSystem* system)
    : align_(align), system_(system), naviImage_(std::make_unique<CImage32>()),
      reducedImage_(std::make_unique<CImage32>())
{
}

CMangaCore::~CMangaCore()
{
    naviImage_.reset();
    reducedImage_.reset();
}

const CMangaGuideData& CMangaCore::GetGuide(int index) const
{
    // An index equal to the size is refused too: with three guides, 0 to 2 pass, while 3 and -1
    // throw.
    if (index < 0 || size_t(index) >= guides_.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return guides_[size_t(index)];
}

double CMangaCore::SaveNavigatorImages(CImage32& navi, CImage32& reduced) const
{
    navi.Copy(*naviImage_);
    reduced.Copy(*reducedImage_);
    return reducedScale_;
}

void CMangaCore::RestoreNavigatorImages(const CImage32& navi, const CImage32& reduced, double scale)
{
    naviImage_->Copy(navi);
    reducedImage_->Copy(reduced);
    reducedScale_ = scale;
}

void CMangaCore::ClearDensity()
{
    density_.ClearCanvasImages();
    density_.ClearLayerImages();
}

void CMangaCore::UpdateModifierKeys()
{
    shiftDown_ = IsKeyDown(plat::kVkShift);
    ctrlDown_ = IsKeyDown(plat::kVkControl);
}

// Width and height change here without any image being resized, so the caller has to size the
// images afterwards, as CMangaEngine::CopyStructure does through SetCanvasSize. The navigator
// scale is left out because it belongs to the pictures.
void CMangaCore::CopySettings(const CMangaCore& other)
{
    modified_ = other.modified_;
    name_ = other.name_;
    comicGuide_ = other.comicGuide_;
    guides_ = other.guides_;
    createTime_ = other.createTime_;
    revision_ = other.revision_;
    width_ = other.width_;
    height_ = other.height_;
    dpi_ = other.dpi_;
    checkerBG_ = other.checkerBG_;
    bgColor_ = other.bgColor_;
}

} // namespace reru
