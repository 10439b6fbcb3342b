#pragma once

// Readers of polygon model files for the 3D guides: Wavefront OBJ and MQO
// text. Only vertex positions and three- or four-cornered faces are read;
// normals, texture coordinates, materials and groups are ignored.
//
// The files are untrusted. A reader returns false for anything damaged (a
// word that is not a number where one belongs, a short line, an MQO face
// index outside its object, a file without vertices or faces) or too large
// (more than kMaxModelText bytes, kMaxModelVertices vertices or
// kMaxModelFaces faces, the caller's lists included), and then leaves the
// caller's lists as they were; `tooLarge`, when given, tells the second kind
// from the first. On success the vertices are appended in model grey and the
// faces with zero-based indices of the appended vertices.

#include <cstddef>
#include <string>

#include "objects/scene3d/Object3D.h"

namespace reru {

// Every face of a model is drawn, its edges and its shadow, at each redraw of the 3D editor and
// of the guide on the canvas. This many faces scattered through the model's box, each crossing
// it, with the camera close enough for the model to fill the view, draw in about a fifth of a
// second in the editor's view and within a second when the view is made as large as a desktop
// screen; a model's ordinary mesh of small faces in a few hundredths (bench_objects_scene3d). A
// face has at most four corners, so more vertices than four a face would only take memory.
inline constexpr int kMaxModelFaces = 16384;
inline constexpr int kMaxModelVertices = 4 * kMaxModelFaces;
// Room for that many faces and vertices written out at length, with normals, texture coordinates
// and comments beside them.
inline constexpr std::size_t kMaxModelText = std::size_t(64) << 20;

// OBJ: "v x y z" lines and "f" lines of three or four corners "i", "i/t",
// "i//n" or "i/t/n" (1-based). Faces with another number of corners, and
// faces naming a vertex not defined above them, are skipped.
bool ReadObjText(const std::string& text, CVertices3D& vertices, CMesh3D& faces, bool* tooLarge = nullptr);
// MQO: the "vertex" and "face" chunks of every object, merged into one mesh;
// faces are stored with their winding reversed. An index outside the
// vertices read so far fails the file.
bool ReadMqoText(const std::string& text, CVertices3D& vertices, CMesh3D& faces, bool* tooLarge = nullptr);

// The same from a file; false also for a missing, unreadable or empty file.
bool ReadObjFile(const std::wstring& path, CVertices3D& vertices, CMesh3D& faces, bool* tooLarge = nullptr);
bool ReadMqoFile(const std::wstring& path, CVertices3D& vertices, CMesh3D& faces, bool* tooLarge = nullptr);

} // namespace reru
