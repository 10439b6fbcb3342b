#include "document/MangaVector.h"

#include "image/Geometry.h"

namespace reru {

CMangaVector::CMangaVector() = default;

int CMangaVector::GetDisplayBpp() const
{
    const bool bitmapType = prop_.type == TMangaVectorProp::kImage || prop_.type == TMangaVectorProp::kText;
    return bitmapType && (imageBpp_ == 8 || imageBpp_ == 1) ? 8 : 32;
}

void CMangaVector::SetRectGeometry(int32_t type, double x, double y, double w, double h)
{
    prop_.type = type;
    rect_.Set(TruncToInt(x), TruncToInt(y), TruncToInt(w), TruncToInt(h));
}

void CMangaVector::SetRect(double x, double y, double w, double h)
{
    SetRectGeometry(TMangaVectorProp::kRect, x, y, w, h);
}

void CMangaVector::SetEllipse(double x, double y, double w, double h)
{
    SetRectGeometry(TMangaVectorProp::kEllipse, x, y, w, h);
}

void CMangaVector::SetFrameRect(double x, double y, double w, double h, double lineWidth)
{
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    SetRectGeometry(TMangaVectorProp::kFrameRect, x, y, w, h);
    prop_.lineWidth = TruncToInt(lineWidth);
}

void CMangaVector::SetPolygon(const std::vector<CVector2<double>>& points, bool round, double roundRate)
{
    prop_.type = TMangaVectorProp::kPolygon;
    prop_.round = round;
    prop_.roundRate = roundRate;
    points_ = points;
}

void CMangaVector::SetLine(const std::vector<CVector2<double>>& points, bool round, double roundRate,
                           double lineWidth)
{
    prop_.type = TMangaVectorProp::kLine;
    prop_.lineWidth = TruncToInt(lineWidth);
    prop_.round = round;
    prop_.roundRate = roundRate;
    points_ = points;
}

void CMangaVector::SetFrame(const std::vector<CVector2<double>>& points, double lineWidth)
{
    prop_.type = TMangaVectorProp::kFrame;
    prop_.lineWidth = TruncToInt(lineWidth);
    points_ = points;
}

void CMangaVector::SetStroke(const std::vector<CStrokePoint>& points, double lineWidth, double minRate, bool pressure)
{
    prop_.type = TMangaVectorProp::kStroke;
    prop_.lineWidth = TruncToInt(lineWidth);
    prop_.strokeMinRate = minRate;
    prop_.strokePressure = pressure;
    strokePoints_ = points;
}

void CMangaVector::SetImage(int32_t type, const CImageTile32& image)
{
    prop_.type = type;
    image32_.Copy(image);
    imageBpp_ = 32;
    rect_.Set(0, 0, image.Width(), image.Height());
    UpdateImage();
}

void CMangaVector::SetImage(int32_t type, const CImageTile8& image)
{
    prop_.type = type;
    image8_.Copy(image);
    imageBpp_ = 8;
    rect_.Set(0, 0, image.Width(), image.Height());
    UpdateImage();
}

void CMangaVector::SetImage(int32_t type, const CImageTile1& image)
{
    prop_.type = type;
    image1_.Copy(image);
    imageBpp_ = 1;
    rect_.Set(0, 0, image.Width(), image.Height());
    UpdateImage();
}

void CMangaVector::UpdateImage()
{
    switch (imageBpp_) {
    case 32:
        mip32_.Attach(&image32_);
        mip32_.UpdateAll();
        break;
    case 8:
        mip8_.Attach(&image8_);
        mip8_.UpdateAll();
        break;
    case 1:
        mip1_.Attach(&image1_);
        mip1_.UpdateAll();
        break;
    default:
        break;
    }
    // TODO: size and draw the thumbnail from the bitmap.
}

void CMangaVector::CopyBitmap(const CMangaVector& source)
{
    imageBpp_ = source.imageBpp_;
    switch (imageBpp_) {
    case 32:
        image32_.Copy(source.image32_);
        break;
    case 8:
        image8_.Copy(source.image8_);
        break;
    case 1:
        image1_.Copy(source.image1_);
        break;
    default:
        return;
    }
    UpdateImage();
}

void CMangaVector::CopyFrom(const CMangaVector& source, CMangaEngine* engine)
{
    engine_ = engine;
    prop_ = source.prop_;
    rotation_ = source.rotation_;
    dragRotation_ = source.dragRotation_;
    rect_ = source.rect_;
    if (prop_.type == TMangaVectorProp::kText) {
        balloon_ = source.balloon_;
        CopyBitmap(source);
    }
    // TODO: copy the 3D object list and scene of 3D perspective guides.
    if (prop_.type == TMangaVectorProp::kImage) {
        CopyBitmap(source);
        if (!source.rawData_.empty()) {
            rawData_ = source.rawData_;
            rawName_ = source.rawName_;
        }
    }
    points_ = source.points_;
    if (prop_.type == TMangaVectorProp::kStroke)
        strokePoints_ = source.strokePoints_;
    thumb_.Copy(source.thumb_);
    thumbMask_.Copy(source.thumbMask_);
}

} // namespace reru
