/*
 * Walks one layer from its object list through each object's three pictures and optional 3D list
 * down to the corners of each mesh face, reading only and stopping at no summary result: a broken
 * bound shows up through TV_FUZZ_CHECK.
 */
#pragma once
// What every object read must leave behind, whatever the input: lists within their capacity,
// pictures within the image size limit, 3D faces over vertices that exist.

#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "fuzz/FuzzTarget.h"
#include "objects/scene3d/Objects3DList.h"

namespace tvfuzz {

// Zero passes, since the caller tests all three depths whether or not each holds a picture.
inline void CheckPicture(int width, int height) {
  TV_FUZZ_CHECK(width >= 0 && width <= 32760);
  TV_FUZZ_CHECK(height >= 0 && height <= 32760);
}

inline void CheckObjects(const reru::CMangaLayer& layer) {
  const reru::CMangaVectors& objects = layer.GetVectors();
  TV_FUZZ_CHECK(objects.Count() <= 1024);
  for (int i = 0; i < objects.Count(); ++i) {
    const reru::CMangaVector& object = *objects.Get(i);
    CheckPicture(object.GetImage32().Width(), object.GetImage32().Height());
    CheckPicture(object.GetImage8().Width(), object.GetImage8().Height());
    CheckPicture(object.GetImage1().Width(), object.GetImage1().Height());
    const reru::CObjects3DList* list = object.GetObjects3D();
    // Objects without a 3D list are done here; the code below dereferences it.
    if (list == nullptr) continue;
    TV_FUZZ_CHECK(list->Count() <= 1024);
    for (int k = 0; k < list->Count(); ++k) {
      const reru::CObject3D& solid = *list->Get(k);
      // The top byte must be full: 0xFF102030 passes, 0x80102030 fails.
      TV_FUZZ_CHECK((solid.GetColor() >> 24) == 0xFF);
      const reru::CMesh3D& mesh = solid.GetMesh();
      for (int f = 0; f < mesh.Count(); ++f) {
        const reru::CFace3D& face = *mesh.Get(f);
        // Checked before the loop because count bounds the reads of face.index.
        TV_FUZZ_CHECK(face.count == 3 || face.count == 4);
        for (int c = 0; c < face.count; ++c) {
          // The lookup doubles as the range test, relying on Get to give null for an index that
          // names no vertex.
          TV_FUZZ_CHECK(solid.GetVertices().Get(face.index[c]) != nullptr);
        }
      }
    }
  }
}

}  // namespace tvfuzz
