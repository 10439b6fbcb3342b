/*
 * Tries every combination of candidate edges: covers that miss the room are dropped, the rest
 * supply the lefts, rights, tops and bottoms, and each rectangle that is large enough and overlaps
 * no cover is scored by page scale, then by area. The work grows with about the fifth power of the
 * number of covers, so it suits a handful of windows.
 */
#include "app/FreeRoom.h"

#include <algorithm>
#include <utility>

namespace {

// Strict comparisons: rectangles that only share an edge do not overlap, so a free rectangle may
// lie flush against a cover.
bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The sorted distinct values, each inside [low, high].
std::vector<int> Edges(std::vector<int> values, int low, int high) {
  std::erase_if(values, [&](int v) { return v < low || v > high; });
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace

TRect LargestFreeRoom(const TRect& room, const std::vector<TRect>& covers, int pageWidth, int pageHeight,
                      int minSide) {
  if (pageWidth <= 0 || pageHeight <= 0 || room.Width() < minSide || room.Height() < minSide) return {};
  std::vector<TRect> inside;
  for (const TRect& c : covers) {
    if (c.Width() > 0 && c.Height() > 0 && Overlap(c, room)) inside.push_back(c);
  }
  // A largest free rectangle meets the room's edge or a cover on each side, so the candidates'
  // sides are the room's edges and the covers' sides that face them.
  std::vector<int> lefts{room.Left}, rights{room.Right}, tops{room.Top}, bottoms{room.Bottom};
  for (const TRect& c : inside) {
    lefts.push_back(c.Right);
    rights.push_back(c.Left);
    tops.push_back(c.Bottom);
    bottoms.push_back(c.Top);
  }
  lefts = Edges(std::move(lefts), room.Left, room.Right);
  rights = Edges(std::move(rights), room.Left, room.Right);
  tops = Edges(std::move(tops), room.Top, room.Bottom);
  bottoms = Edges(std::move(bottoms), room.Top, room.Bottom);

  TRect best;
  double bestScale = 0;
  long long bestArea = 0;
  for (int left : lefts) {
    for (int right : rights) {
      if (right - left < minSide) continue;
      for (int top : tops) {
        for (int bottom : bottoms) {
          if (bottom - top < minSide) continue;
          const TRect r{left, top, right, bottom};
          if (std::any_of(inside.begin(), inside.end(), [&](const TRect& c) { return Overlap(c, r); })) continue;
          const double scale = std::min(double(r.Width()) / pageWidth, double(r.Height()) / pageHeight);
          const long long area = static_cast<long long>(r.Width()) * r.Height();
          // For a 100 x 100 page, rectangles of 200 x 100 and 300 x 100 both give scale 1.0, so
          // the second wins by area. On a full tie the first found stays, the one furthest left.
          if (scale > bestScale || (scale == bestScale && area > bestArea)) {
            best = r;
            bestScale = scale;
            bestArea = area;
          }
        }
      }
    }
  }
  return best;
}
