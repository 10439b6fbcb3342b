/*
 * Loads the icon pictures into hidden image controls and turns their encoded pixels into usable
 * ones. A single table ties each picture's name and size to a form member; the constructor walks
 * it to create the control, load its file and fill the member. Windows then copy a picture out and
 * convert the copy, so the form's own pictures stay encoded. The order of conversion is fixed,
 * since decoding reads the red and green channels that tinting overwrites.
 */
#include "panels/tools/ResourceWin.h"

#include <algorithm>
#include <string>

#include "image/Image32.h"

TFormResource* FormResource = nullptr;

namespace {

using F = TFormResource;

}  // namespace

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid, with or without a form. A new picture needs a member in the class and a row here;
// without the row its member stays null. The row order is also the order of Images().
const std::vector<TResourcePicture>& ResourcePictures() {
  static const std::vector<TResourcePicture> pictures = {
      {L"ImageBrushBrush", 24, 24, &F::ImageBrushBrush},
      {L"ImageBrushErase", 24, 24, &F::ImageBrushErase},
      {L"ImageBrushDot", 24, 24, &F::ImageBrushDot},
      {L"ImageBrushStamp", 24, 24, &F::ImageBrushStamp},
      {L"ImageFillRect", 24, 24, &F::ImageFillRect},
      {L"ImageFillEllipse", 24, 24, &F::ImageFillEllipse},
      {L"ImageFillPoly", 24, 24, &F::ImageFillPoly},
      {L"ImageFillLine", 24, 24, &F::ImageFillLine},
      {L"ImageFillFrame", 24, 24, &F::ImageFillFrame},
      {L"ImageFillFrameRect", 24, 24, &F::ImageFillFrameRect},
      {L"ImagePathObject", 24, 24, &F::ImagePathObject},
      {L"ImageKnife", 24, 24, &F::ImageKnife},
      {L"ImageFillBucket", 24, 24, &F::ImageFillBucket},
      {L"ImageMaterialGrad", 24, 24, &F::ImageMaterialGrad},
      {L"ImageText", 24, 24, &F::ImageText},
      {L"ImageMove", 24, 24, &F::ImageMove},
      {L"ImageSelectRect", 24, 24, &F::ImageSelectRect},
      {L"ImageSelectEllipse", 24, 24, &F::ImageSelectEllipse},
      {L"ImageSelectPoly", 24, 24, &F::ImageSelectPoly},
      {L"ImageSelectNawa", 24, 24, &F::ImageSelectNawa},
      {L"ImageSelectWand", 24, 24, &F::ImageSelectWand},
      {L"ImageSelectPen", 24, 24, &F::ImageSelectPen},
      {L"ImageViewSpoit", 24, 24, &F::ImageViewSpoit},
      {L"ImageViewRuler", 24, 24, &F::ImageViewRuler},
      {L"ImageViewMove", 24, 24, &F::ImageViewMove},
      {L"ImageViewRot", 24, 24, &F::ImageViewRot},
      {L"ImageViewZoomIn", 24, 24, &F::ImageViewZoomIn},
      {L"ImageViewZoomOut", 24, 24, &F::ImageViewZoomOut},
      {L"ImageNone", 24, 22, &F::ImageNone},
      {L"ImageAlignBrushOff", 18, 18, &F::ImageAlignBrushOff},
      {L"ImageAlignBrushPara", 18, 18, &F::ImageAlignBrushPara},
      {L"ImageAlignBrushXY", 18, 18, &F::ImageAlignBrushXY},
      {L"ImageAlignBrush3D", 18, 18, &F::ImageAlignBrush3D},
      {L"ImageAlignBrushFour", 18, 18, &F::ImageAlignBrushFour},
      {L"ImageAlignBrushConcent", 18, 18, &F::ImageAlignBrushConcent},
      {L"ImageAlignBrushCircle", 18, 18, &F::ImageAlignBrushCircle},
      {L"ImageAlignBrushCurve", 18, 18, &F::ImageAlignBrushCurve},
      {L"ImageAlignShapeOff", 18, 18, &F::ImageAlignShapeOff},
      {L"ImageAlignShapeGrid", 18, 18, &F::ImageAlignShapeGrid},
      {L"ImageAlignShapeCm", 18, 18, &F::ImageAlignShapeCm},
      {L"ImageAlignShapeMm", 18, 18, &F::ImageAlignShapeMm},
      {L"ImageCurveClose", 20, 20, &F::ImageCurveClose},
      {L"ImageCurveRotate", 20, 20, &F::ImageCurveRotate},
      {L"ImageCurveUpdown", 20, 20, &F::ImageCurveUpdown},
      {L"ImageCurveMirror", 20, 20, &F::ImageCurveMirror},
      {L"ImageMaterialRot", 30, 30, &F::ImageMaterialRot},
      {L"ImageMaterialUp", 30, 30, &F::ImageMaterialUp},
      {L"ImageMaterialDown", 30, 30, &F::ImageMaterialDown},
      {L"ImageMaterialDelete", 30, 30, &F::ImageMaterialDelete},
      {L"ImageMaterialProp", 30, 30, &F::ImageMaterialProp},
      {L"ImageGear10", 10, 10, &F::ImageGear10},
      {L"ImageGear12", 12, 12, &F::ImageGear12},
      {L"ImageGear18", 18, 18, &F::ImageGear18},
  };
  return pictures;
}

TFormResource::TFormResource(TComponent* Owner) : TForm(Owner) {
  FormResource = this;
  Name = L"FormResource";
  SetCaption(L"FormResource");
  SetClientSize(kClientWidth, kClientHeight);
  // The pictures in rows across the form, each at its own size, as they were laid out to be
  // found; nobody ever sees them here.
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (const TResourcePicture& p : ResourcePictures()) {
    // Starts a new row when the picture would cross the right edge. Eighteen icons of 24 pixels
    // reach x = 432; the nineteenth would end at 456, past 448, so it goes to x = 0, y = 24.
    if (x + p.width > kClientWidth) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    // The form is passed as the owner; images_ and the named members are plain pointers that
    // nothing here deletes.
    auto* image = new TImage(this);
    image->Name = p.name;
    image->SetParent(this);
    image->SetBounds(x, y, p.width, p.height);
    image->SetVisible(false);
    const std::wstring file = std::wstring(L":/tools/") + p.name + L".png";
    // Narrows the path one character at a time, which is right only for ASCII, so the names in the
    // table must stay ASCII. ImageGear10 gives ":/tools/ImageGear10.png".
    image->LoadPicture(std::string(file.begin(), file.end()));
    // The member pointer in the row picks the field to fill, so a row with the wrong member would
    // put its picture under another icon's name.
    this->*p.member = image;
    images_.push_back(image);
    x += p.width;
    // The tallest picture decides the step to the next row: the second row mixes heights of 24, 22
    // and 18, and the third starts 24 lower.
    rowHeight = std::max(rowHeight, p.height);
  }
  // The pointer is cleared here and in the destructor; whichever runs first, the other finds no
  // match and does nothing.
  OnDestroy = [this](TObject*) {
    if (FormResource == this) FormResource = nullptr;
  };
}

TFormResource::~TFormResource() {
  if (FormResource == this) FormResource = nullptr;
}

// Compares whole names, case included, in a linear search through the images.
TImage* TFormResource::FindImage(const std::wstring& name) const {
  for (TImage* image : images_) {
    if (image->Name == name) return image;
  }
  return nullptr;
}

bool LoadIconPicture(const TImage& source, reru::CImage32& image, int width, int height) {
  image.Resize(width, height);
  // Filled before the picture is fetched, so the early return and the area the picture does not
  // cover both end up black.
  image.Fill(0xFF000000u);
  reru::CImage32 picture;
  if (!source.GetPicture(picture)) return false;
  // Copies without scaling. The 24 x 22 ImageNone taken at 24 x 24 leaves two black rows at the
  // bottom, which DecodeIconImage makes fully transparent, as their red is 0.
  image.Blt(0, 0, picture, 0, 0, std::min(width, picture.Width()), std::min(height, picture.Height()));
  // The stored pictures are opaque: their alpha carries nothing.
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) *image.PixelAtUnchecked(x, y) |= 0xFF000000u;
  }
  return true;
}

void DecodeIconImage(reru::CImage32& image) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      std::uint32_t& p = *image.PixelAtUnchecked(x, y);
      const std::uint32_t opacity = (p >> 16) & 0xFF;
      const std::uint32_t grey = (p >> 8) & 0xFF;
      // Blue and the old alpha are dropped: 0xFF80C000 has opacity 0x80 and grey 0xC0 and becomes
      // 0x80C0C0C0. Run it once per copy; a second pass would take the grey for the opacity and
      // give 0xC0C0C0C0.
      p = (opacity << 24) | (grey << 16) | (grey << 8) | grey;
    }
  }
}

void TintIconImage(reru::CImage32& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::uint32_t colour = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      std::uint32_t& p = *image.PixelAtUnchecked(x, y);
      // Replaces the grey level instead of mixing with it, so only the opacity still shapes the
      // icon: 0x80C0C0C0 tinted with 0x40, 0x40, 0x40 becomes 0x80404040.
      p = (p & 0xFF000000u) | colour;
    }
  }
}
