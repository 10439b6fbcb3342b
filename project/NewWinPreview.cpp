// The new-image dialog's pictures: the background swatch, the page preview with its 1 cm grid,
// the template thumbnail, and the background colour choice.

#include <algorithm>
#include <cmath>

#include "forms/helpers/ColorDialog.h"
#include "imaging/ControlDrawing.h"
#include "image/RectGeometry.h"
#include "image/Units.h"
#include "project/NewWin.h"

namespace {

// Draws the dialog's pictures into two bitmaps of the form, `swatch` and `preview`, and shows them
// through Present on their paint boxes. PaintPreview chooses by the active tab: the size page is
// drawn from the typed size, resolution and background, the template page from the thumbnail that
// the list's click handler loaded before. Both pages draw into the one `preview` bitmap, so each
// starts by filling it with the backdrop. Choosing a colour changes the state first and then
// repaints through the same entry.
constexpr std::uint32_t kPreviewBack = 0xFF707070;
constexpr std::uint32_t kCheckerLight = 0xFFFFFFFF;
constexpr std::uint32_t kCheckerDark = 0xFFE0E0E0;
constexpr std::uint32_t kGridColour = 0xFF0000FF;
// 64 of 255 is about a quarter, so the page colour stays visible under the grid.
constexpr std::uint8_t kGridOpacity = 64;
// A grid finer than this many lines says nothing more; the bound keeps an absurd resolution
// from stalling the dialog.
constexpr int kMaxGridLines = 65536;

// Squares of `period` pixels, light at the rectangle's top left.
void FillChecker(reru::CImage32& image, int x, int y, int width, int height, int period) {
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      // The parity of column plus row decides: with period 8, pixel (8, 0) gives 1 + 0 and is
      // dark, (8, 8) gives 1 + 1 and is light. Counting from the rectangle's corner keeps the
      // pattern fixed to the sheet.
      const bool dark = ((i / period) + (j / period)) % 2 != 0;
      image.SetPixel(x + i, y + j, dark ? kCheckerDark : kCheckerLight);
    }
  }
}

// Cuts toward zero, 20.99 to 20. NaN and infinity become 0, and the clamp comes before the cast
// because converting a double outside the range of int is undefined.
int WholePixels(double pixels) {
  if (!std::isfinite(pixels)) return 0;
  return static_cast<int>(std::clamp(std::trunc(pixels), -2147483648.0, 2147483647.0));
}

// The window colour 0x00BBGGRR of a colour 0xAARRGGBB and back.
TColor ToWindowColour(std::uint32_t argb) {
  // Swaps red and blue and drops alpha: 0xFF112233 becomes 0x00332211.
  return static_cast<TColor>(((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF));
}
std::uint32_t FromWindowColour(TColor colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  // A window colour carries no alpha, so the result is made fully opaque.
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

void TFormNew::PaintPreview() {
  if (PageControl->ActivePage() == TabSheetTemplate)
    PaintTemplatePage();
  else
    PaintSizePage();
}

void TFormNew::PaintSizePage() {
  // Entry 1 is the solid background; the colour handler selects the same index.
  const bool coloured = ComboBoxAlpha->ItemIndex() == 1;
  if (swatch.Width() > 0 && swatch.Height() > 0) {
    if (coloured)
      swatch.Fill(bgColor);
    else
      FillChecker(swatch, 0, 0, swatch.Width(), swatch.Height(), 5);
    reru::DrawRect(swatch, 0, 0, swatch.Width(), swatch.Height(), 0xFF000000, 128);
    PaintBoxColor->Present();
  }

  if (preview.Width() <= 0 || preview.Height() <= 0) return;
  preview.Fill(kPreviewBack);
  const int pixelWidth = WholePixels(size.Width());
  const int pixelHeight = WholePixels(size.Height());
  // Without a positive size only the backdrop is shown; the test also keeps the division by
  // pixelWidth below from meeting zero.
  if (pixelWidth > 0 && pixelHeight > 0) {
    reru::NRECT fit;
    reru::FitAspect(preview.Width(), preview.Height(), pixelWidth, pixelHeight, fit);
    // Only the fitted size is used; the sheet is centred here. A width of 100 in a preview of 121
    // starts at 60 - 50 = 10.
    const int left = preview.Width() / 2 - fit.width / 2;
    const int top = preview.Height() / 2 - fit.height / 2;
    if (coloured)
      preview.FillRect(left, top, fit.width, fit.height, bgColor);
    else
      FillChecker(preview, left, top, fit.width, fit.height, 8);

    int dpi = 0;
    if (GetDpi(dpi)) {
      const double scale = double(fit.width) / pixelWidth;
      // Preview pixels per centimetre. At 600 dpi a page 4960 wide shown 108 wide has 236.2 pixels
      // per cm times 0.0218, a step of about 5.1.
      const double step = dpi / 2.54 * scale;
      const int columns = std::min(WholePixels(reru::PixelToCm(pixelWidth, dpi)), kMaxGridLines);
      const int rows = std::min(WholePixels(reru::PixelToCm(pixelHeight, dpi)), kMaxGridLines);
      const int right = left + fit.width - 1;
      const int bottom = top + fit.height - 1;
      for (int i = 0; i <= columns; ++i) {
        // Worked out from i each time, so rounding errors do not add up across the grid.
        const int x = WholePixels(step * i + left);
        reru::DrawLine(preview, x, top, x, bottom, kGridColour, kGridOpacity);
      }
      for (int i = 0; i <= rows; ++i) {
        const int y = WholePixels(step * i + top);
        reru::DrawLine(preview, left, y, right, y, kGridColour, kGridOpacity);
      }
    }
  }
  PaintBoxPreview->Present();
}

void TFormNew::PaintTemplatePage() {
  if (preview.Width() <= 0 || preview.Height() <= 0) return;
  preview.Fill(kPreviewBack);
  // Tests the selection, not the thumbnail, since templateThumb keeps its last picture after the
  // list is rebuilt.
  if (HasTemplateSelection()) {
    const int left = preview.Width() / 2 - templateThumb.Width() / 2;
    const int top = preview.Height() / 2 - templateThumb.Height() / 2;
    // Blended by its own alpha, so that an empty thumbnail leaves the backdrop.
    for (int y = 0; y < templateThumb.Height(); ++y) {
      for (int x = 0; x < templateThumb.Width(); ++x) {
        const std::uint32_t p = templateThumb.GetPixel(x, y);
        // Alpha goes in as the opacity while the colour itself is made opaque, so it is not
        // counted twice.
        preview.BlendPixel(left + x, top + y, p | 0xFF000000u, static_cast<std::uint8_t>(p >> 24));
      }
    }
  }
  PaintBoxPreview2->Present();
}

void TFormNew::PaintBoxColorMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  TColor colour = ToWindowColour(bgColor);
  if (reru::ChooseColorDialog(this, reru::kCcRgbInit | reru::kCcFullOpen, colour)) {
    bgColor = FromWindowColour(colour);
    // Without this the page would stay on the checkerboard and the new colour would not be seen.
    // Cancelling leaves both colour and entry alone.
    ComboBoxAlpha->SetItemIndex(1);
  }
  PaintPreview();
}
