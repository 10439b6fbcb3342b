/*
 * Checks what a paint box puts on screen by grabbing its Qt widget into an image and comparing
 * pixels. The box refers to a picture owned by the test, draws it at its top left corner and fills
 * the rest with its own colour. A paint handler may still change the picture before it is drawn.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "image/ImageViewWin32.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "tests/platform/forms/FormsTestApp.h"

namespace {

// Drops the top byte, which an RGB32 image keeps at 0xFF, so that only the colour is compared.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

TEST(PaintBox, ShowsThePixelsOfItsPictureAndItsColourBeyond) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 80);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 12, 9);
  box->SetColor(0x00FF00);  // green, as 0x00BBGGRR
  reru::CImageViewWin32 picture(8, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Red depends on the column and green on the row, so a shifted or swapped pixel shows up.
      // Pixel (2,3) is 0xFF3C7811, and the largest values, 210 and 200, still fit a byte.
      picture.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 30) << 16 |
                                 static_cast<std::uint32_t>(y * 40) << 8 | 0x11u);
    }
  }
  box->SetPicture(&picture);
  form.Show();

  QImage shot = box->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.width(), 12);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(At(shot, x, y), (picture.GetPixel(x, y) & 0xFFFFFF)) << x << "," << y;
    }
  }
  // The picture is 8 by 6 in a box of 12 by 9: column 10 lies to its right and row 8 below it.
  EXPECT_EQ(At(shot, 10, 2), 0x00FF00u);
  EXPECT_EQ(At(shot, 3, 8), 0x00FF00u);

  // Drawing into the picture and presenting shows the new pixels: nothing was copied away.
  picture.SetPixel(2, 3, 0xFF123456u);
  box->Present();
  shot = box->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(At(shot, 2, 3), 0x123456u);

  // A picture that lost its pixels shows only the colour.
  picture.Free();
  shot = box->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(At(shot, 0, 0), 0x00FF00u);
}

TEST(PaintBox, OnPaintRunsBeforeTheCopySoAHandlerCanDraw) {
  FormsApp();
  TForm form(nullptr);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 4, 4);
  reru::CImageViewWin32 picture(4, 4);
  picture.Fill(0xFF000000u);
  box->SetPicture(&picture);
  int paints = 0;
  box->OnPaint = [&](TObject*) {
    ++paints;
    picture.SetPixel(1, 1, 0xFFABCDEFu);
  };
  form.Show();
  const QImage shot = box->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Showing and grabbing may each cause a paint, so the exact count is left open.
  EXPECT_GE(paints, 1);
  EXPECT_EQ(At(shot, 1, 1), 0xABCDEFu);
  EXPECT_EQ(At(shot, 0, 0), 0u);
}

}  // namespace
