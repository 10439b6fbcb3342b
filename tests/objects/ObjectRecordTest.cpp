// The clipboard's object record as bytes, and the frame outlines that count as rectangles.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "document/LumbraData.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "objects/FrameAsRect.h"
#include "objects/ObjectRecord.h"

namespace {

using reru::DecodeObjectRecord;
using reru::EncodeObjectRecord;
using reru::TObjectRecord;

// Each word gives up its four bytes lowest first, by shifting, so the expected payloads are the
// same whatever the byte order of the machine. 1025, which is 0x401, becomes 01 04 00 00.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint32_t> words) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(w >> (8 * i)));
  return out;
}

TEST(ObjectRecord, RoundTripsItsFieldsLittleEndian) {
  TObjectRecord record;
  record.window = 0x1122334455667788ull;
  record.layer = 3;
  record.count = 10;
  record.indices = {0, 4, 9};
  const std::vector<std::uint8_t> bytes = EncodeObjectRecord(record);
  // The 64-bit window goes out as two words, low half first, then layer, count, the number of
  // indices and the indices themselves. That is five fixed words and three indices, 20 + 4 * 3 =
  // 32 bytes.
  EXPECT_EQ(bytes, Bytes({0x55667788u, 0x11223344u, 3, 10, 3, 0, 4, 9}));
  const auto back = DecodeObjectRecord(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->window, record.window);
  EXPECT_EQ(back->layer, 3);
  EXPECT_EQ(back->count, 10);
  EXPECT_EQ(back->indices, record.indices);
  // No objects chosen is a record too.
  const auto empty = DecodeObjectRecord(Bytes({1, 0, 0, 0, 0}));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->indices.empty());
}

TEST(ObjectRecord, RefusesEveryPayloadThatDoesNotHoldTogether) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // n promises three indices and two follow: 28 bytes where 20 + 4 * 3 = 32 are needed.
  std::vector<std::uint8_t> truncated = Bytes({1, 0, 0, 5, 3, 1, 3});
  // Complete at 24 bytes; the byte pushed below makes it 25, so a decoder that checks for a
  // minimum length alone would let it through.
  std::vector<std::uint8_t> trailing = Bytes({1, 0, 0, 5, 1, 1});
  trailing.push_back(0);
  const std::vector<Case> cases = {
      {"empty", {}},
      {"shorter than the fixed part", Bytes({1, 0, 0, 5})},
      {"fewer indices than n", truncated},
      {"a byte after the indices", trailing},
      {"n above count", Bytes({1, 0, 0, 1, 2, 0, 1})},
      {"count above 1024", Bytes({1, 0, 0, 1025, 1, 0})},
      {"negative n", Bytes({1, 0, 0, 5, 0xFFFFFFFFu})},
      {"negative layer", Bytes({1, 0, 0xFFFFFFFFu, 5, 1, 0})},
      {"index at count", Bytes({1, 0, 0, 5, 1, 5})},
      {"negative index", Bytes({1, 0, 0, 5, 1, 0xFFFFFFFFu})},
      {"indices not ascending", Bytes({1, 0, 0, 5, 2, 3, 1})},
      {"an index twice", Bytes({1, 0, 0, 5, 2, 2, 2})},
      {"n so large that 20 + 4n wraps", Bytes({1, 0, 0, 1024, 0x40000000u})},
  };
  // The last case is the reason to bound n before computing a length from it: 4 * 0x40000000 is
  // 2^32, which is 0 in 32 bits, so 20 + 4n would come out as 20, exactly the size of that
  // payload.
  for (const Case& c : cases) EXPECT_FALSE(DecodeObjectRecord(c.bytes).has_value()) << c.what;
}

TEST(ObjectRecord, WindowIdsDifferPerDocumentAndShareTheRunToken) {
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  // Both engines share one system and one align object, so a difference between the ids can come
  // from the engines alone.
  reru::CMangaEngine a(&align, &system), b(&align, &system);
  const std::uint64_t ia = reru::ObjectRecordWindowId(a), ib = reru::ObjectRecordWindowId(b);
  EXPECT_NE(ia, ib);
  EXPECT_EQ(ia, reru::ObjectRecordWindowId(a));
  // The upper 32 bits are the part both documents share and must not be zero. With equal upper
  // halves, the inequality above means that the lower halves differ.
  EXPECT_EQ(ia >> 32, ib >> 32);
  EXPECT_NE(ia >> 32, 0u);
}

TEST(FrameAsRect, AcceptsAxisParallelQuadsFromAnyCornerEitherWayRound) {
  using P = reru::CVector2<double>;
  struct Case {
    std::vector<P> points;
    double x, y, w, h;
  };
  const std::vector<Case> cases = {
      {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 0, 0, 10, 5},   // clockwise from the top left
      {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}, 0, 0, 10, 5},   // counter-clockwise
      {{{10, 5}, {0, 5}, {0, 0}, {10, 0}}, 0, 0, 10, 5},   // from the bottom right
      {{{10, 0}, {10, 5}, {0, 5}, {0, 0}}, 0, 0, 10, 5},   // from the top right, going down
      {{{2.5, 1}, {2.5, 4}, {7.5, 4}, {7.5, 1}}, 2.5, 1, 5, 3},
  };
  for (const Case& c : cases) {
    reru::TFrameRect r;
    // An assertion, not an expectation: the four checks below read r, which means nothing for a
    // refused outline. The first corner in the message tells the cases apart.
    ASSERT_TRUE(reru::FrameAsRect(c.points, r)) << c.points[0].x << "," << c.points[0].y;
    EXPECT_DOUBLE_EQ(r.x, c.x);
    EXPECT_DOUBLE_EQ(r.y, c.y);
    EXPECT_DOUBLE_EQ(r.width, c.w);
    EXPECT_DOUBLE_EQ(r.height, c.h);
  }
}

TEST(FrameAsRect, RefusesOtherOutlines) {
  using P = reru::CVector2<double>;
  // The crossing outline has the same four corners as an accepted rectangle, in an order that runs
  // along both diagonals. Comparing corners or bounds is therefore not enough; each edge has to be
  // horizontal or vertical.
  const std::vector<std::vector<P>> refused = {
      {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}},  // five points
      {{0, 0}, {10, 0}, {10, 5}},                  // three
      {},
      {{0, 0}, {10, 1}, {10, 5}, {0, 5}},          // a slanted edge
      {{0, 0}, {10, 0}, {10, 5}, {0.5, 5}},        // off by half a pixel
      {{0, 0}, {10, 5}, {10, 0}, {0, 5}},          // crossing diagonals
  };
  for (const auto& points : refused) {
    reru::TFrameRect r;
    EXPECT_FALSE(reru::FrameAsRect(points, r)) << points.size();
  }
}

}  // namespace
