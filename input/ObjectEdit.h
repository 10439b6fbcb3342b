#pragma once

// The object tool's edits of one vector object, apart from the pointer: the
// hover test of handles, vertices and outlines, vertex insertion and
// removal, the handle drag of box objects and the deformation of strokes
// and lines. The mouse part (MangaEventObjects.cpp) calls them.

#include <cstdint>
#include <vector>

#include "image/Vector2.h"

namespace reru {

class CMangaEvent;
class CMangaVector;
struct CAnchorInfo;

// What the pointer at screen point (x, y) is over on the current vector
// layer: a handle or vertex of a selected object, the outline of the active
// one, or a selected object itself. Fills the anchor info; 1 when something
// was hit.
int HitTestObjectHandles(CMangaEvent* event, int x, int y, CAnchorInfo& anchor);

// Objects whose vertices the object tool moves, adds and removes: polygons,
// frames and lines (point lists) and strokes.
bool IsPointListObject(const CMangaVector& object);
bool IsPointEditable(const CMangaVector& object);
// Strokes and lines: the object tool's transform mode deforms them.
bool IsDeformable(const CMangaVector& object);
// Boxes with eight handles that the object tool resizes: rectangles,
// ellipses, frame rectangles and 3D guides.
bool IsHandleBoxObject(const CMangaVector& object);
// Image and text objects: their handles move them.
bool IsImageOrText(const CMangaVector& object);

// Vertices of a point-list object or stroke points of a stroke.
int VertexCount(const CMangaVector& object);
// The fewest vertices an object keeps: 2 for lines and strokes, 3 for
// polygons and frames.
int MinimumVertices(const CMangaVector& object);
// A new vertex at p after vertex `after` (at the end when that is the last);
// a stroke point takes the mean width of its neighbours. False, with
// nothing changed, for an index outside the list.
bool InsertVertex(CMangaVector& object, int after, const CVector2<double>& p);
// Removes vertex `index` unless the object would fall below its minimum.
bool RemoveVertex(CMangaVector& object, int index);
// Moves vertex `index` to p; a stroke point keeps its width.
void SetVertex(CMangaVector& object, int index, const CVector2<double>& p);
// The object's vertices (stroke points without their widths).
std::vector<CVector2<double>> VertexPoints(const CMangaVector& object);
// Puts the vertices back in order; strokes keep their widths.
void SetVertexPoints(CMangaVector& object, const std::vector<CVector2<double>>& points);

// The box of a handle drag: the saved left, top, right, bottom with the
// sides of the handle (0 top-left clockwise to 7 left) replaced by (x, y);
// a side dragged past its opposite turns the box over. Gives x, y, w, h.
void DragBoxSides(const double saved[4], int handle, int x, int y, int& bx, int& by, int& bw, int& bh);
// Sets the box of a box object, keeping its type.
void SetObjectBox(CMangaVector& object, int x, int y, int w, int h);

// The stroke or line deformed by dragging point `anchor` to target. An inner
// point pulls the inner points with it by sine weights that fall to the ends,
// which stay; an end point stretches the shape along the chord to the other
// end and turns it with the chord. While both ends coincide there is no
// chord to stretch along and the points are left as they were.
std::vector<CVector2<double>> DeformPoints(const std::vector<CVector2<double>>& saved, int anchor,
                                           const CVector2<double>& target);

} // namespace reru
