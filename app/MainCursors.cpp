/*
 * Fills the screen's cursor table from PNG pictures built into the program as Qt resources. A
 * fixed table pairs each slot number with a picture name; the loader walks it, decodes each
 * picture, finds its hot spot and hands the pixels to Screen. A picture that fails is passed over
 * on its own, and the others still load.
 */
#include "app/MainCursors.h"

#include <QImage>
#include <QString>
#include <vector>

#include "forms/Screen.h"

namespace {

// Listed in loading order, not by number: 24 and 26 come right after 5. The name is also part of
// the resource path, so it must match the picture's file name.
constexpr TCursorSlot kSlots[] = {
    {5, "BRUSH"},          {24, "BRUSHDIS"},          {26, "BRUSHRULER"},
    {6, "ERASER"},         {11, "BUCKET"},            {12, "SELECTWAND"},
    {13, "SELECTWANDPLUS"}, {14, "SELECTWANDMINUS"},  {8, "SELECT"},
    {9, "SELECTPLUS"},     {10, "SELECTMINUS"},       {15, "ZOOMIN"},
    {16, "ZOOMOUT"},       {17, "SPOIT"},             {18, "RULER"},
    {19, "STAMP"},         {20, "STAMPGET"},          {21, "SELECTRANGE"},
    {22, "SELECTRANGEPLUS"}, {23, "SELECTRANGEMINUS"}, {25, "SELECTMOVE"},
    {27, "GRADATION"},     {28, "BRUSHV"},            {29, "MYCROSS"},
    {30, "BRUSHSTR"},      {31, "MOVESELECT"},        {32, "MOVESELECTCOPY"},
    {33, "LAYERACTIVE"},   {34, "SELECTROPE"},        {35, "SELECTROPEPLUS"},
    {36, "SELECTROPEMINUS"}, {37, "SELECTPOLYGON"},   {38, "SELECTPOLYGONPLUS"},
    {39, "SELECTPOLYGONMINUS"}, {40, "SELECTELLIPSE"}, {41, "SELECTELLIPSEPLUS"},
    {42, "SELECTELLIPSEMINUS"}, {43, "PATH"},         {44, "PATHMOVE"},
    {45, "PATHPLUS"},      {46, "PATHMINUS"},         {47, "PATHWIDTH"},
    {48, "PATH2"},         {49, "PATHMOVE2"},         {50, "PATHPLUS2"},
    {51, "PATHMINUS2"},    {52, "MOVE"},              {53, "ROT"},
    {54, "PATHLR"},        {55, "PATHUD"},            {56, "STAMPTEX"},
    {57, "HANDMOVE"},      {58, "HANDROT"},           {60, "CLIP_ENABLE"},
    {61, "CLIP_DISABLE"},  {62, "MASK_ENABLE"},       {63, "MASK_DISABLE"},
    {64, "LAYERLINK_ENABLE"}, {65, "LAYERLINK_DISABLE"}, {66, "MOVELINK"},
};

}  // namespace

std::span<const TCursorSlot> CursorSlots() { return kSlots; }

// Screen must exist before this is called; otherwise nothing is loaded and the result is 0.
int LoadProgramCursors() {
  if (Screen == nullptr) return 0;
  int loaded = 0;
  for (const TCursorSlot& c : kSlots) {
    QImage image(QString(":/cursors/%1.png").arg(QString::fromLatin1(c.name)));
    if (image.isNull()) continue;
    // A text such as "12,3" splits into two parts and gives the point 12, 3. A picture without the
    // text yields a single empty part, so the centre is used: 16, 16 for a 32 by 32 picture.
    const QStringList hot = image.text("HotSpot").split(',');
    const int hotX = hot.size() == 2 ? hot[0].toInt() : image.width() / 2;
    const int hotY = hot.size() == 2 ? hot[1].toInt() : image.height() / 2;
    // Gives one 32-bit value per pixel whatever the PNG's own format, which the row copy below
    // relies on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
      // Packs the rows without gaps: at a width of 32, row 2 starts at element 64.
      std::copy(row, row + image.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width());
    }
    if (Screen->SetCursorPicture(c.slot, image.width(), image.height(), pixels.data(), hotX, hotY)) {
      ++loaded;
    }
  }
  // Equals the size of CursorSlots() only when every picture was found and accepted.
  return loaded;
}
