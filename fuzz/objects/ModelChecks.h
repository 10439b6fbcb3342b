#pragma once
// What a model reader must keep, whatever the bytes: a refused text leaves the caller's lists
// exactly as they were; a read one appends vertices and faces whose every corner names a vertex,
// within the count limits.

#include <string>

#include "fuzz/FuzzTarget.h"
#include "objects/scene3d/ModelReaders.h"

namespace tvfuzz {

using ModelReader = bool (*)(const std::string&, reru::CVertices3D&, reru::CMesh3D&, bool*);

inline void CheckModelRead(const std::string& text, ModelReader read) {
  reru::CVertices3D vertices;
  reru::CMesh3D faces;
  vertices.Add({1, 2, 3});
  faces.AddTriangle(0, 0, 0);
  const reru::CVertices3D keptVertices = vertices;
  const reru::CMesh3D keptFaces = faces;
  bool tooLarge = false;
  if (!read(text, vertices, faces, &tooLarge)) {
    TV_FUZZ_CHECK(vertices == keptVertices);
    TV_FUZZ_CHECK(faces == keptFaces);
    return;
  }
  TV_FUZZ_CHECK(!tooLarge);
  TV_FUZZ_CHECK(vertices.Count() > 1 && faces.Count() > 1);
  TV_FUZZ_CHECK(vertices.Count() <= reru::kMaxModelVertices && faces.Count() <= reru::kMaxModelFaces);
  TV_FUZZ_CHECK(*vertices.Get(0) == *keptVertices.Get(0));
  for (int i = 1; i < faces.Count(); ++i) {
    const reru::CFace3D* face = faces.Get(i);
    TV_FUZZ_CHECK(face->count == 3 || face->count == 4);
    for (int k = 0; k < face->count; ++k) TV_FUZZ_CHECK(face->index[k] >= 1 && face->index[k] < vertices.Count());
  }
}

}  // namespace tvfuzz
