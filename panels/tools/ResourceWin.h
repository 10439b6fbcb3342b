#pragma once
// TFormResource: the hidden form that holds the pictures of the tool windows (tool icons, the
// snap bar's icons, the curve guide's and the document window's material buttons, the gears of
// the brush palette and the layer panel). It is created second at start-up, before every window
// that takes pictures from it, and never shown.
//
// The pictures are our own (resources/tools, drawn by tools/draw-pictures.py) and stored in the
// icon encoding: opaque pictures whose red channel is the opacity and whose green channel is the
// grey level. A window takes one with LoadIconPicture and turns it into a usable grey picture
// with alpha with DecodeIconImage, then colours it with TintIconImage where it wants a colour:
//
//   reru::CImage32 gear;
//   LoadIconPicture(*FormResource->ImageGear18, gear, 18, 18);
//   DecodeIconImage(gear);
//   TintIconImage(gear, 0x40, 0x40, 0x40);   // optional

#include <cstdint>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/ListCtrls.h"

namespace reru {
class CImage32;
}

class TFormResource : public TForm {
 public:
  static constexpr int kClientWidth = 448;
  static constexpr int kClientHeight = 264;

  explicit TFormResource(TComponent* Owner);
  ~TFormResource() override;

  // --- The 26 tool icons (24 x 24), in the toolbar's order ---------------------------------------
  TImage* ImageBrushBrush = nullptr;
  TImage* ImageBrushErase = nullptr;
  TImage* ImageBrushDot = nullptr;
  TImage* ImageBrushStamp = nullptr;
  TImage* ImageFillRect = nullptr;
  TImage* ImageFillEllipse = nullptr;
  TImage* ImageFillPoly = nullptr;
  TImage* ImageFillLine = nullptr;
  TImage* ImageFillFrame = nullptr;
  TImage* ImageFillFrameRect = nullptr;
  TImage* ImagePathObject = nullptr;
  TImage* ImageKnife = nullptr;
  TImage* ImageFillBucket = nullptr;
  TImage* ImageMaterialGrad = nullptr;
  TImage* ImageText = nullptr;
  TImage* ImageMove = nullptr;
  TImage* ImageSelectRect = nullptr;
  TImage* ImageSelectEllipse = nullptr;
  TImage* ImageSelectPoly = nullptr;
  TImage* ImageSelectNawa = nullptr;
  TImage* ImageSelectWand = nullptr;
  TImage* ImageSelectPen = nullptr;
  TImage* ImageViewSpoit = nullptr;
  TImage* ImageViewRuler = nullptr;
  TImage* ImageViewMove = nullptr;
  TImage* ImageViewRot = nullptr;
  // --- Zoom tools (24 x 24) and the empty header icon (24 x 22) -----------------------------------
  TImage* ImageViewZoomIn = nullptr;
  TImage* ImageViewZoomOut = nullptr;
  TImage* ImageNone = nullptr;
  // --- Snap bar (18 x 18) -------------------------------------------------------------------------
  TImage* ImageAlignBrushOff = nullptr;
  TImage* ImageAlignBrushPara = nullptr;
  TImage* ImageAlignBrushXY = nullptr;
  TImage* ImageAlignBrush3D = nullptr;
  TImage* ImageAlignBrushFour = nullptr;
  TImage* ImageAlignBrushConcent = nullptr;
  TImage* ImageAlignBrushCircle = nullptr;
  TImage* ImageAlignBrushCurve = nullptr;
  TImage* ImageAlignShapeOff = nullptr;
  TImage* ImageAlignShapeGrid = nullptr;
  TImage* ImageAlignShapeCm = nullptr;
  TImage* ImageAlignShapeMm = nullptr;
  // --- The curve guide's buttons on the snap bar (20 x 20) ----------------------------------------
  TImage* ImageCurveClose = nullptr;
  TImage* ImageCurveRotate = nullptr;
  TImage* ImageCurveUpdown = nullptr;
  TImage* ImageCurveMirror = nullptr;
  // --- The document window's material buttons (30 x 30) -------------------------------------------
  TImage* ImageMaterialRot = nullptr;
  TImage* ImageMaterialUp = nullptr;
  TImage* ImageMaterialDown = nullptr;
  TImage* ImageMaterialDelete = nullptr;
  TImage* ImageMaterialProp = nullptr;
  // --- Gears: 10 x 10, 12 x 12 (brush palette), 18 x 18 (layer panel) ------------------------------
  TImage* ImageGear10 = nullptr;
  TImage* ImageGear12 = nullptr;
  TImage* ImageGear18 = nullptr;

  // Every picture in the order above.
  const std::vector<TImage*>& Images() const { return images_; }
  // The image of that component name; null for a name the form does not hold.
  TImage* FindImage(const std::wstring& name) const;

 private:
  std::vector<TImage*> images_;
};

extern TFormResource* FormResource;

// One picture's name, size and member, in the form's order.
struct TResourcePicture {
  const wchar_t* name;
  int width;
  int height;
  TImage* TFormResource::*member;
};
const std::vector<TResourcePicture>& ResourcePictures();

// Copies the picture an image shows into `image`, made width x height: the part of the picture
// that fits goes to the top left, the rest is black, and every alpha is set to 255 (the stored
// pictures are opaque). False, leaving a black width x height picture, when the image has none.
bool LoadIconPicture(const TImage& source, reru::CImage32& image, int width, int height);
// Turns a picture in the icon encoding into a grey picture with alpha: every pixel
// (A, R, G, B) becomes (R, G, G, G).
void DecodeIconImage(reru::CImage32& image);
// Gives every pixel the colour (r, g, b) and keeps its alpha.
void TintIconImage(reru::CImage32& image, std::uint8_t r, std::uint8_t g, std::uint8_t b);
