#pragma once

// Readers of polygon model files for the 3D guides: Wavefront OBJ and MQO
// text. Only vertex positions and three- or four-cornered faces are read;
// normals, texture coordinates, materials and groups are ignored.
//
// The files are untrusted. A reader returns false for anything damaged (a
// word that is not a number where one belongs, a short line, an MQO face
// index outside its object, a file without vertices or faces, more than
// kMaxModelText bytes or more than kMaxModelCount vertices or faces) and
// then leaves the caller's lists as they were. On success the vertices are
// appended in model grey and the faces with zero-based indices of the
// appended vertices.

#include <cstddef>
#include <string>

#include "objects/scene3d/Object3D.h"

namespace reru {

inline constexpr std::size_t kMaxModelText = std::size_t(256) << 20;
inline constexpr int kMaxModelCount = 1 << 24;

// OBJ: "v x y z" lines and "f" lines of three or four corners "i", "i/t",
// "i//n" or "i/t/n" (1-based). Faces with another number of corners, and
// faces naming a vertex not defined above them, are skipped.
bool ReadObjText(const std::string& text, CVertices3D& vertices, CMesh3D& faces);
// MQO: the "vertex" and "face" chunks of every object, merged into one mesh;
// faces are stored with their winding reversed. An index outside the
// vertices read so far fails the file.
bool ReadMqoText(const std::string& text, CVertices3D& vertices, CMesh3D& faces);

// The same from a file; false also for a missing, unreadable or empty file.
bool ReadObjFile(const std::wstring& path, CVertices3D& vertices, CMesh3D& faces);
bool ReadMqoFile(const std::wstring& path, CVertices3D& vertices, CMesh3D& faces);

} // namespace reru
