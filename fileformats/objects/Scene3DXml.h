#pragma once
// A 3D guide's scene inside its "S" element: the box, the culling and shadowing switches, and the
// children "ObjectCount" (the list's counters), "Camera" and "Objects" with one "Object" per 3D
// object.

class TiXmlElement;

namespace reru {

class CMangaVector;

// Sets "type" "3d" and the scene's attributes on the element and appends its children.
void WriteScene3DXml(const CMangaVector& object, TiXmlElement* element);
// Reads them into an object that has just been made a 3D guide. Up to 1024 3D objects are read;
// faces whose corner count is not 3 or 4 or whose indexes lie outside the vertices are dropped;
// damaged numbers take their defaults. A camera left active gives way to object 0.
void ReadScene3DXml(CMangaVector& object, const TiXmlElement* element);

}  // namespace reru
