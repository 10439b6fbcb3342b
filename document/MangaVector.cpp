/*
 * Gives a vector object its type and data, renders text into its bitmap and copies one object into
 * another. The setters write the type into the property record along with the geometry or bitmap
 * that type uses, and data of an earlier type may stay behind, so the type and the bitmap depth
 * decide which members count. Bitmap setters all end in AfterImageSet, which resets the rectangle
 * and rebuilds the reduced levels and the thumbnail. The 3D scene refers to a list the object
 * owns, so it is detached before that list is replaced or freed.
 */
#include "document/MangaVector.h"

#include "document/MangaEngine.h"
#include "image/Geometry.h"

namespace reru {

namespace {

bool TypeIn(int32_t type, std::initializer_list<int32_t> types)
{
    for (int32_t t : types)
        if (t == type)
            return true;
    return false;
}

using P = TMangaVectorProp;

} // namespace

// No type is both rectangle-based and point-based, and comic templates are neither.
bool IsRectBased(const TMangaVectorProp& prop)
{
    return TypeIn(prop.type, {P::kRect, P::kEllipse, P::kFrameRect, P::kImage, P::kText, P::k3D});
}
bool IsShape(const TMangaVectorProp& prop) { return TypeIn(prop.type, {P::kRect, P::kEllipse, P::kFrameRect}); }
bool IsBoxShape(const TMangaVectorProp& prop)
{
    return TypeIn(prop.type, {P::kRect, P::kEllipse, P::kFrameRect, P::k3D});
}
// Strokes are left out because their points live in strokePoints_, not in points_.
bool IsPolyline(const TMangaVectorProp& prop) { return TypeIn(prop.type, {P::kPolygon, P::kFrame, P::kLine}); }
bool IsStroke(const TMangaVectorProp& prop) { return prop.type == P::kStroke; }
bool IsPointBased(const TMangaVectorProp& prop)
{
    return TypeIn(prop.type, {P::kPolygon, P::kFrame, P::kStroke, P::kLine});
}
bool HasPoints(const TMangaVectorProp& prop) { return IsPointBased(prop); }
// These are the four types whose setters store a line width.
bool HasLineWidth(const TMangaVectorProp& prop)
{
    return TypeIn(prop.type, {P::kFrame, P::kFrameRect, P::kStroke, P::kLine});
}
bool HasRoundCorner(const TMangaVectorProp& prop) { return TypeIn(prop.type, {P::kRect, P::kPolygon}); }
bool IsNotComicTemplate(const TMangaVectorProp& prop) { return prop.type != P::kComicTemplate; }

CMangaVector::CMangaVector() = default;

// The scene points at the list; it goes first.
CMangaVector::~CMangaVector()
{
    // objects3D_ is declared before scene_, so the scene outlives the reset below; with the
    // pointer cleared, it is not left referring to a freed list.
    scene_.SetList(nullptr);
    objects3D_.reset();
}

int CMangaVector::GetDisplayBpp() const
{
    // The type is tested as well because imageBpp_ survives a change of type: an 8-bit image
    // turned into a rectangle must report 32.
    const bool bitmapType = prop_.type == P::kImage || prop_.type == P::kText;
    return bitmapType && (imageBpp_ == 8 || imageBpp_ == 1) ? 8 : 32;
}

int CMangaVector::DocumentDpi() const { return engine_ ? engine_->GetDpi() : CMangaCore::kDefaultDpi; }
int CMangaVector::CanvasWidth() const { return engine_ ? engine_->GetWidth() : 0; }
int CMangaVector::CanvasHeight() const { return engine_ ? engine_->GetHeight() : 0; }

double CMangaVector::ResolutionRatio() const
{
    // A resolution of 0 from a damaged file would give an infinite size.
    const int own = prop_.dpi;
    // Without an engine this is the default resolution, so a ratio can still be formed.
    const int doc = DocumentDpi();
    if (own <= 0 || doc <= 0)
        return 1.0;
    // A 300 dpi image in a 600 dpi document gives 2.0.
    return double(doc) / double(own);
}

void CMangaVector::SetRectGeometry(int32_t type, double x, double y, double w, double h)
{
    prop_.type = type;
    // Each value is truncated on its own, so x = 10.9 with w = 5.9 becomes 10 and 5, a right edge
    // of 15 although the exact sum is 16.8.
    rect_.Set(TruncToInt(x), TruncToInt(y), TruncToInt(w), TruncToInt(h));
}

void CMangaVector::SetRect(double x, double y, double w, double h) { SetRectGeometry(P::kRect, x, y, w, h); }

void CMangaVector::SetEllipse(double x, double y, double w, double h) { SetRectGeometry(P::kEllipse, x, y, w, h); }

void CMangaVector::SetFrameRect(double x, double y, double w, double h, double lineWidth)
{
    // A frame dragged leftwards is turned round: x = 100 with w = -30 becomes x = 70 with w = 30,
    // the same area with a positive size.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    SetRectGeometry(P::kFrameRect, x, y, w, h);
    prop_.lineWidth = TruncToInt(lineWidth);
}

void CMangaVector::SetPolygon(const std::vector<CVector2<double>>& points, bool round, double roundRate)
{
    prop_.type = P::kPolygon;
    prop_.round = round;
    prop_.roundRate = roundRate;
    points_ = points;
}

void CMangaVector::SetLine(const std::vector<CVector2<double>>& points, bool round, double roundRate,
                           double lineWidth)
{
    prop_.type = P::kLine;
    // The fraction is dropped, so 2.9 is stored as 2 and anything below 1 as 0.
    prop_.lineWidth = TruncToInt(lineWidth);
    prop_.round = round;
    prop_.roundRate = roundRate;
    points_ = points;
}

void CMangaVector::SetFrame(const std::vector<CVector2<double>>& points, double lineWidth)
{
    prop_.type = P::kFrame;
    prop_.lineWidth = TruncToInt(lineWidth);
    points_ = points;
}

void CMangaVector::SetStroke(const std::vector<CStrokePoint>& points, double lineWidth, double minRate, bool pressure)
{
    prop_.type = P::kStroke;
    prop_.lineWidth = TruncToInt(lineWidth);
    prop_.strokeMinRate = minRate;
    prop_.strokePressure = pressure;
    strokePoints_ = points;
}

// The plane of the given depth must be filled before this call. imageBpp_ is set ahead of
// UpdateImage because UpdateMipmap picks the plane by it. The rectangle moves to (0, 0), so a
// caller that wants to keep the place must save it first, as RenderText does.
void CMangaVector::AfterImageSet(int32_t type, int32_t bpp, int width, int height)
{
    prop_.type = type;
    imageBpp_ = bpp;
    rect_.Set(0, 0, width, height);
    UpdateImage();
}

// Only the plane of this depth is written; the other two keep their contents and are ignored while
// imageBpp_ says 32.
void CMangaVector::SetImage(int32_t type, const CImageTile32& image)
{
    image32_.Copy(image);
    AfterImageSet(type, 32, image32_.Width(), image32_.Height());
}

void CMangaVector::SetImage(int32_t type, const CImageTile8& image)
{
    image8_.Copy(image);
    AfterImageSet(type, 8, image8_.Width(), image8_.Height());
}

void CMangaVector::SetImage(int32_t type, const CImageTile1& image)
{
    image1_.Copy(image);
    AfterImageSet(type, 1, image1_.Width(), image1_.Height());
}

void CMangaVector::SetImage(int32_t type, const CImage32& image)
{
    image32_.CopyFromImage(image);
    AfterImageSet(type, 32, image32_.Width(), image32_.Height());
}

void CMangaVector::SetImage(int32_t type, const CImage8& image)
{
    image8_.CopyFromImage(image);
    AfterImageSet(type, 8, image8_.Width(), image8_.Height());
}

void CMangaVector::SetImage(int32_t type, const CImage1& image)
{
    image1_.CopyFromImage(image);
    AfterImageSet(type, 1, image1_.Width(), image1_.Height());
}

// Sets no picture: RenderText has to follow, and it changes the depth to 1 when a plain mask is
// enough.
void CMangaVector::SetText(const std::wstring& name)
{
    prop_.type = P::kText;
    prop_.name = name;
    imageBpp_ = 32;
}

void CMangaVector::SetComicTemplate(const std::wstring& name)
{
    prop_.type = P::kComicTemplate;
    prop_.name = name;
    UpdateImage();
}

void CMangaVector::Set3D(const std::wstring& name)
{
    prop_.type = P::k3D;
    prop_.name = name;
    rect_.Set(0, 0, 640, 480);
    // Assigning the new list frees the old one, so the scene must let go of it first.
    scene_.SetList(nullptr);
    objects3D_ = std::make_unique<CObjects3DList>();
    scene_.SetList(objects3D_.get());
}

void CMangaVector::UpdateMipmap()
{
    // Only the current depth is rebuilt; at depth 0, before a bitmap has been set, nothing
    // happens.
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
}

void CMangaVector::UpdateImage()
{
    UpdateMipmap();
    // The reset sizes and empties the thumbnail, so it has to come before the drawing.
    ResetThumbnail();
    UpdateThumbnail();
}

void CMangaVector::RenderText(const CTextBalloon& balloon)
{
    // The caller may pass this object's own balloon, obtained from GetTextBalloon, to render it
    // again; then there is nothing to copy.
    if (&balloon != &balloon_)
        balloon_ = balloon;
    // SetImage moves the rectangle to (0, 0). The position is put back afterwards, while width and
    // height take the size of the new bitmap.
    const int x = rect_.x;
    const int y = rect_.y;
    const int dpi = DocumentDpi();
    if (prop_.antiAlias || balloon_.GetEdgePixel() > 0 || balloon_.GetRotation() != 0) {
        // The picture carries its own colour, so the object's colour and smoothing go into the
        // balloon before it renders; the mask below is coloured only when drawn.
        balloon_.SetColor(prop_.color);
        balloon_.SetAntiAlias(prop_.antiAlias);
        CImage32 picture;
        balloon_.Render(picture, dpi);
        SetImage(P::kText, picture);
    } else {
        CImage1 mask;
        balloon_.RenderMask(mask, dpi);
        SetImage(P::kText, mask);
    }
    rect_.x = x;
    rect_.y = y;
    // SetImage drew the thumbnail while the rectangle was at (0, 0); it is drawn again with the
    // place restored.
    ResetThumbnail();
    UpdateThumbnail();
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
    // Only the levels are rebuilt, not the thumbnail, which CopyFrom copies from the source.
    UpdateMipmap();
}

void CMangaVector::CopyFrom(const CMangaVector& source, CMangaEngine* engine)
{
    // Copying onto itself only rebinds the engine. Going on would lose data: the 3D branch frees
    // its list before reading the source's.
    if (&source == this) {
        engine_ = engine;
        return;
    }
    engine_ = engine;
    prop_ = source.prop_;
    rotation_ = source.rotation_;
    dragRotation_ = source.dragRotation_;
    rect_ = source.rect_;
    if (prop_.type == P::kText) {
        balloon_ = source.balloon_;
        CopyBitmap(source);
    }
    if (prop_.type == P::k3D) {
        scene_.SetList(nullptr);
        objects3D_.reset();
        // The list is duplicated so that the two objects share none, and a source without one
        // yields an empty list, so a copied 3D guide has a list in either case.
        objects3D_ = source.objects3D_ ? std::make_unique<CObjects3DList>(*source.objects3D_)
                                       : std::make_unique<CObjects3DList>();
        scene_.Assign(source.scene_);
        // Set after Assign, so the scene ends up on this object's list whatever Assign carried
        // over.
        scene_.SetList(objects3D_.get());
    }
    if (prop_.type == P::kImage) {
        CopyBitmap(source);
        if (!source.rawData_.empty()) {
            rawData_ = source.rawData_;
            rawName_ = source.rawName_;
        }
    }
    // Plain points are copied for every type, pressure points only for strokes.
    points_ = source.points_;
    if (prop_.type == P::kStroke)
        strokePoints_ = source.strokePoints_;
    thumb_.Copy(source.thumb_);
    thumbMask_.Copy(source.thumbMask_);
}

} // namespace reru
