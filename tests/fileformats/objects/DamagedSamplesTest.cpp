#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "objects/scene3d/ModelReaders.h"
#include "tests/foundation/FuzzReplay.h"

namespace {

// Each damaged sample in corpus/ through the fuzz harness of its folder: no crash, no overrun,
// and what the harness expects of every read (lists within their capacity, pictures within the
// size limit, faces over existing vertices, a refused file leaving the layer alone, and whatever
// was read written again whole).
TEST(DamagedObjectSamples, VectorFiles) { tvtest::ReplayDamagedSamples("VectorFile"); }

TEST(DamagedObjectSamples, ObjectElementsWithAPack) { tvtest::ReplayDamagedSamples("ObjectElements"); }

TEST(DamagedObjectSamples, ObjModels) { tvtest::ReplayDamagedSamples("ObjModel"); }

TEST(DamagedObjectSamples, MqoModels) { tvtest::ReplayDamagedSamples("MqoModel"); }

std::string Sample(const std::string& name) {
  std::ifstream in(std::string(TV_FUZZ_CORPUS) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Line ends, blanks and counts a model file may carry are no damage: these samples read.
TEST(DamagedObjectSamples, SoundModelSamplesRead) {
  struct Case {
    const char* name;
    bool (*read)(const std::string&, reru::CVertices3D&, reru::CMesh3D&, bool*);
    int vertices;
    int faces;
  };
  const Case cases[] = {
      {"ObjModel/good.obj", reru::ReadObjText, 4, 2},
      {"ObjModel/crlf.obj", reru::ReadObjText, 4, 2},
      {"ObjModel/tabs.obj", reru::ReadObjText, 4, 2},
      {"ObjModel/huge_index.obj", reru::ReadObjText, 3, 1},
      {"ObjModel/forward_reference.obj", reru::ReadObjText, 3, 1},
      {"MqoModel/good.mqo", reru::ReadMqoText, 7, 3},
      {"MqoModel/crlf.mqo", reru::ReadMqoText, 7, 3},
      {"MqoModel/count_claims_ten_million.mqo", reru::ReadMqoText, 7, 3},
  };
  for (const Case& c : cases) {
    reru::CVertices3D v;
    reru::CMesh3D f;
    EXPECT_TRUE(c.read(Sample(c.name), v, f, nullptr)) << c.name;
    EXPECT_EQ(v.Count(), c.vertices) << c.name;
    EXPECT_EQ(f.Count(), c.faces) << c.name;
  }
  // The second object's triangle is offset by the first object's vertices.
  reru::CVertices3D v;
  reru::CMesh3D f;
  ASSERT_TRUE(reru::ReadMqoText(Sample("MqoModel/good.mqo"), v, f));
  EXPECT_EQ(f.Get(2)->index[0], 6);
  EXPECT_EQ(f.Get(2)->index[2], 4);
}

}  // namespace
