// The renderers of the kinds whose drawing is built apart from the disc dabs (dot lines,
// scripts, image tips, roller, watercolour, copy stamp, pattern, blur, smudge, mix). Until each
// kind's renderer lands here or in its own file, its slot in the walker's call order draws
// nothing.

#include "brush/MangaBrush.h"

namespace reru {

void CMangaBrush::DrawDotLine(TBrushDab&, int, uint8_t&) {}
void CMangaBrush::DrawBitmap(TBrushDab&, int, double, double, uint8_t&) {}
void CMangaBrush::DrawScatter(TBrushDab&, int, double, double, uint8_t&) {}
void CMangaBrush::DrawScatterWatercolor(TBrushDab&, int, double, double, uint8_t&) {}
void CMangaBrush::DrawBitmapWatercolor(TBrushDab&, int, double, double, uint8_t&) {}
void CMangaBrush::DrawRoller(TBrushDab&, double, double, uint8_t&) {}
void CMangaBrush::DrawWatercolor(TBrushDab&, double, uint8_t&) {}
void CMangaBrush::DrawStamp(TBrushDab&, double, uint8_t&) {}
void CMangaBrush::DrawPattern(TBrushDab&, double, uint8_t&) {}
void CMangaBrush::DrawBlur(TBrushDab&, double, uint8_t&) {}
void CMangaBrush::DrawSmudge(TBrushDab&, double, uint8_t&) {}
void CMangaBrush::DrawMix(TBrushDab&, double, uint8_t&) {}

} // namespace reru
