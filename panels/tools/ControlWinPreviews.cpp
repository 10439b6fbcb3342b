// The pictures the tool options window draws itself: the fill opacity and tolerance bars, the
// gradient preview, the two stamp previews and the current tool's icon in the header.

#include "foundation/MangaTool.h"
#include "imaging/ControlDrawing.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"

namespace {

constexpr std::uint32_t kCheckerLight = 0xFFFFFFFFu;
constexpr std::uint32_t kCheckerDark = 0xFFD0D0D0u;
// Cells of 8 pixels: the pattern repeats every 16.
constexpr int kCheckerPeriod = 16;
constexpr std::uint32_t kStampBorder = 0xFF000000u;
constexpr std::uint8_t kStampBorderOpacity = 128;
constexpr std::uint32_t kGradBorder = 0xFFADADADu;

// Shows a paint box's picture: at once, or with the next paint while one is running.
void Present(TPaintBox* box, bool painting) {
  if (box == nullptr) return;
  if (painting) {
    box->Invalidate();
  } else {
    box->Present();
  }
}

void Outline(reru::CImage32& image, std::uint32_t colour, std::uint8_t opacity) {
  reru::DrawRect(image, 0, 0, image.Width(), image.Height(), colour, opacity);
}

}  // namespace

void TFormControl::RepaintPreviews() {
  const reru::CMangaTool& tool = reru::GetMangaTool();
  if (tool.IsShapeKind()) RepaintFillAlphaBar();
  if (tool.IsBucket()) RepaintBucketToleranceBar();
  if (tool.IsSelectMagic()) RepaintWandToleranceBar();
  if (tool.IsGrad()) {
    DrawGradientPreview();
    Present(PaintBoxGrad, painting_);
  }
  if (!tool.IsStamp()) return;
  stampPreview1.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
  stampPreview2.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
  ToolWindowHost().DrawStampPreviews(stampPreview1, stampPreview2);
  Outline(stampPreview1, kStampBorder, kStampBorderOpacity);
  Outline(stampPreview2, kStampBorder, kStampBorderOpacity);
  Present(PaintBoxStamp, painting_);
  Present(PaintBoxStamp2, painting_);
}

void TFormControl::RepaintFillAlphaBar() {
  fillAlphaBar.Draw();
  Present(PaintBoxFillAlpha, painting_);
}

void TFormControl::RepaintWandToleranceBar() {
  wandToleranceBar.Draw();
  Present(PaintBoxWandTole, painting_);
}

void TFormControl::RepaintBucketToleranceBar() {
  bucketToleranceBar.Draw();
  Present(PaintBoxBucketTole, painting_);
}

void TFormControl::DrawGradientPreview() {
  // What the gradient does not cover shows as transparent.
  gradPreview.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
  IToolWindowHost& host = ToolWindowHost();
  host.DrawGradientPreview(gradPreview, host.Control());
  Outline(gradPreview, kGradBorder, 255);
}

void TFormControl::PaintToolIcon() {
  if (FormToolbar != nullptr) {
    toolIconView.Resize(FormToolbar->toolIcon.Width(), FormToolbar->toolIcon.Height());
    toolIconView.Blt(0, 0, FormToolbar->toolIcon);
  }
  Present(PaintBoxTool, painting_);
}
