/*
 * Stores a 3D scene object as XML and restores it: its rectangle, the culling and shadowing
 * switches, the list's counters, the scene's camera and the listed objects. WriteScene3DXml builds
 * the child elements and calls WriteObject for each object, which picks the attributes by kind.
 * ReadScene3DXml goes the same way back, adding an empty object to the list for each element and
 * letting ReadObject fill it in place. The scene's camera and camera objects share WriteCamera and
 * ReadCamera.
 */
#include "fileformats/objects/Scene3DXml.h"

#include <tinyxml.h>

#include "document/MangaVector.h"
#include "fileformats/native/TvrValues.h"
#include "fileformats/objects/ObjectAttributes.h"
#include "objects/scene3d/Objects3DList.h"

namespace reru {
namespace {

// The counters files keep, in the list's order.
constexpr const char* kCounterNames[CObjects3DList::kStoredCounters] = {"camera", "box", "plane", "roof",
                                                                       "stairway"};

// Takes plain values because its callers hold them in different types, TCameraParams for an object
// and CCamera3D for the scene.
void WriteCamera(TiXmlElement* e, const TVector3& target, double distance, double rx, double ry, double rz,
                 double angle) {
  SetRealAttr(e, "ax", target.x);
  SetRealAttr(e, "ay", target.y);
  SetRealAttr(e, "az", target.z);
  SetRealAttr(e, "distance", distance);
  SetRealAttr(e, "rx", rx);
  SetRealAttr(e, "ry", ry);
  SetRealAttr(e, "rz", rz);
  SetRealAttr(e, "angle", angle);
}

// The camera's values as stored; "rz" only when given, so an older file keeps the camera's roll.
void ReadCamera(const TiXmlElement* e, CCamera3D& camera) {
  camera.target.x = ReadRealAttr(e, "ax", 0.0);
  camera.target.y = ReadRealAttr(e, "ay", 0.0);
  camera.target.z = ReadRealAttr(e, "az", 0.0);
  camera.distance = ReadRealAttr(e, "distance", 0.0);
  camera.rx = ReadRealAttr(e, "rx", 0.0);
  camera.ry = ReadRealAttr(e, "ry", 0.0);
  if (HasValue(e, "rz")) camera.rz = ReadRealAttr(e, "rz", camera.rz);
  camera.angle = ReadRealAttr(e, "angle", 0.0);
  // Runs last, when target, distance and angles all have their new values.
  camera.UpdateEye();
}

void WriteSize(TiXmlElement* e, double x, double y, double z) {
  SetRealAttr(e, "x", x);
  SetRealAttr(e, "y", y);
  SetRealAttr(e, "z", z);
}

// Faces refer to vertices by their position in the list, so the vertices are written in list
// order. Each InsertEndChild stores a copy, which is why every element is filled before it is
// inserted into its parent.
void WriteModel(TiXmlElement* o, const CObject3D& object) {
  TiXmlElement vertices("Vertices");
  const CVertices3D& list = object.GetVertices();
  for (int i = 0; i < list.Count(); ++i) {
    const TVector3& p = *list.Get(i);
    TiXmlElement v("Vertex");
    WriteSize(&v, p.x, p.y, p.z);
    vertices.InsertEndChild(v);
  }
  TiXmlElement mesh("Mesh");
  const CMesh3D& faces = object.GetMesh();
  for (int i = 0; i < faces.Count(); ++i) {
    const CFace3D& face = *faces.Get(i);
    TiXmlElement f("Face");
    SetIntAttr(&f, "num", face.count);
    SetIntAttr(&f, "idx0", face.index[0]);
    SetIntAttr(&f, "idx1", face.index[1]);
    SetIntAttr(&f, "idx2", face.index[2]);
    // A triangle gets no "idx3"; ReadModel asks only for as many indices as "num" states.
    if (face.count == 4) SetIntAttr(&f, "idx3", face.index[3]);
    mesh.InsertEndChild(f);
  }
  o->InsertEndChild(vertices);
  o->InsertEndChild(mesh);
}

void WriteObject(TiXmlElement* objects, const CObject3D& object) {
  TiXmlElement o("Object");
  switch (object.GetKind()) {
    case CObject3D::kCamera: {
      const TCameraParams& c = object.GetCameraParams();
      o.SetAttribute("type", "camera");
      WriteCamera(&o, c.target, c.distance, c.rx, c.ry, c.rz, c.angle);
      SetBoolAttr(&o, "defaultCamera", c.defaultCamera);
      break;
    }
    case CObject3D::kBox: {
      const TBoxParams& b = object.GetBoxParams();
      o.SetAttribute("type", "box");
      WriteSize(&o, b.x, b.y, b.z);
      break;
    }
    case CObject3D::kPlane: {
      const TPlaneParams& p = object.GetPlaneParams();
      o.SetAttribute("type", "plane_xz");
      SetRealAttr(&o, "x", p.x);
      SetRealAttr(&o, "z", p.z);
      SetBoolAttr(&o, "stage", p.stage);
      break;
    }
    case CObject3D::kRoof: {
      const TRoofParams& r = object.GetRoofParams();
      o.SetAttribute("type", "roof");
      WriteSize(&o, r.x, r.y, r.z);
      SetRealAttr(&o, "m", r.m);
      break;
    }
    case CObject3D::kStairway: {
      const TStairwayParams& s = object.GetStairwayParams();
      o.SetAttribute("type", "stairway");
      WriteSize(&o, s.x, s.y, s.z);
      SetIntAttr(&o, "n", s.n);
      break;
    }
    case CObject3D::kModel: {
      const TModelParams& m = object.GetModelParams();
      o.SetAttribute("type", "obj");
      WriteSize(&o, m.x, m.y, m.z);
      WriteModel(&o, object);
      break;
    }
    // A kind not handled above is written without "type" but still gets the common attributes
    // below.
    default:
      break;
  }
  // A camera has already stored its own angles as "rx", "ry" and "rz". Writing the object's
  // rotation under the same names would replace them.
  if (object.GetKind() != CObject3D::kCamera) {
    SetRealAttr(&o, "px", object.position.x);
    SetRealAttr(&o, "py", object.position.y);
    SetRealAttr(&o, "pz", object.position.z);
    SetRealAttr(&o, "rx", object.rx);
    SetRealAttr(&o, "ry", object.ry);
    SetRealAttr(&o, "rz", object.rz);
    SetIntAttr(&o, "divlong", object.divlong);
    SetIntAttr(&o, "divshort", object.divshort);
  }
  SetTextAttr(&o, "name", object.GetName());
  SetBoolAttr(&o, "visible", object.IsVisible());
  // Alpha is lost here, so ReadObject gets back an opaque colour.
  SetRgbAttr(&o, "color", object.GetColor());
  SetBoolAttr(&o, "billboard", object.billboard);
  objects->InsertEndChild(o);
}

TVector3 ReadSize(const TiXmlElement* e) {
  return {ReadRealAttr(e, "x", 0.0), ReadRealAttr(e, "y", 0.0), ReadRealAttr(e, "z", 0.0)};
}

// The model's vertices and the faces that are whole triangles or quads over them.
void ReadModel(CObject3D& object, const TiXmlElement* o) {
  CVertices3D vertices;
  const TiXmlElement* list = o->FirstChildElement("Vertices");
  for (const TiXmlElement* v = list ? list->FirstChildElement("Vertex") : nullptr; v;
       v = v->NextSiblingElement("Vertex")) {
    // Vertex elements carry only a position, so each vertex starts with the one model grey.
    vertices.Add(ReadSize(v), CVertices3D::kModelGrey);
  }
  CMesh3D faces;
  const TiXmlElement* mesh = o->FirstChildElement("Mesh");
  for (const TiXmlElement* f = mesh ? mesh->FirstChildElement("Face") : nullptr; f;
       f = f->NextSiblingElement("Face")) {
    const std::int32_t count = ReadIntAttr(f, "num", 0);
    // "num" is checked before the loop that fills index, since a larger count would run past its
    // four entries.
    if (count != 3 && count != 4) continue;
    std::int32_t index[4] = {0, 0, 0, 0};
    bool inside = true;
    for (int k = 0; k < count; ++k) {
      const std::string name = "idx" + std::to_string(k);
      index[k] = ReadIntAttr(f, name.c_str(), 0);
      // The vertices are read before the faces, whatever their order in the file, so that this
      // limit is known. With 8 vertices, indices 0 to 7 pass, and one index outside drops the
      // whole face.
      inside = inside && index[k] >= 0 && index[k] < vertices.Count();
    }
    // A face over a vertex that is not there would send the renderer outside the list.
    if (!inside) continue;
    if (count == 3) faces.AddTriangle(index[0], index[1], index[2]);
    else faces.AddQuad(index[0], index[1], index[2], index[3]);
  }
  const TVector3 size = ReadSize(o);
  // The size comes from the "Object" element itself, not from the extent of the vertices.
  object.SetModel(vertices, faces, size.x, size.y, size.z);
}

void ReadObject(CObject3D& object, const TiXmlElement* o) {
  // The colour is read here but applied at the end, after the shape has been set. An element
  // without a valid colour gets opaque black.
  const std::uint32_t color = ReadRgbAttr(o, "color", 0xFF000000u);
  object.SetName(ReadTextAttr(o, "name"));
  // An absent or empty attribute leaves the object's own setting alone; any text other than "true"
  // turns it off.
  if (HasValue(o, "visible")) object.SetVisible(ReadTrueAttr(o, "visible"));
  if (HasValue(o, "billboard")) object.billboard = ReadTrueAttr(o, "billboard");
  const std::string type = ReadAttr(o, "type");
  if (type == "camera") {
    CCamera3D camera;
    ReadCamera(o, camera);
    object.SetCamera(camera);
    // The flag is not part of CCamera3D, so it is set separately, after SetCamera has put the
    // camera in place.
    object.GetCameraParams().defaultCamera = ReadTrueAttr(o, "defaultCamera");
    // Leaves before the placement below, because in a camera element "rx", "ry" and "rz" are the
    // camera's angles and have been read by ReadCamera. The colour is not applied to a camera
    // either.
    return;
  }
  if (type == "box") {
    const TVector3 size = ReadSize(o);
    object.SetBox(size.x, size.y, size.z);
  } else if (type == "roof") {
    const TVector3 size = ReadSize(o);
    object.SetRoof(size.x, size.y, size.z, ReadRealAttr(o, "m", 0.0));
  } else if (type == "stairway") {
    const TVector3 size = ReadSize(o);
    object.SetStairway(size.x, size.y, size.z, ReadIntAttr(o, "n", 0));
  } else if (type == "plane_xz") {
    object.SetPlane(ReadRealAttr(o, "x", 0.0), ReadRealAttr(o, "z", 0.0), 1, 1);
    // Set after SetPlane, and only when given, so a file without "stage" keeps the value the plane
    // already has.
    if (HasValue(o, "stage")) object.GetPlaneParams().stage = ReadTrueAttr(o, "stage");
  } else if (type == "obj") {
    ReadModel(object, o);
  }
  // An element of unknown type also gets here: it stays in the list with its name, placement and
  // colour, but no shape is set for it.
  object.position = {ReadRealAttr(o, "px", 0.0), ReadRealAttr(o, "py", 0.0), ReadRealAttr(o, "pz", 0.0)};
  object.rx = ReadRealAttr(o, "rx", 0.0);
  object.ry = ReadRealAttr(o, "ry", 0.0);
  object.rz = ReadRealAttr(o, "rz", 0.0);
  object.divlong = ReadIntAttr(o, "divlong", 0);
  object.divshort = ReadIntAttr(o, "divshort", 0);
  object.SetColor(color);
}

}  // namespace

void WriteScene3DXml(const CMangaVector& object, TiXmlElement* element) {
  const NRECT& r = object.GetRect();
  const CScene3D& scene = object.GetScene3D();
  element->SetAttribute("type", "3d");
  SetCompactAttr(element, "x", r.x);
  SetCompactAttr(element, "y", r.y);
  SetCompactAttr(element, "w", r.width);
  SetCompactAttr(element, "h", r.height);
  SetBoolAttr(element, "culling", scene.GetCulling());
  SetBoolAttr(element, "shadowing", scene.GetShadowing());

  const CObjects3DList* list = object.GetObjects3D();
  TiXmlElement counts("ObjectCount");
  for (int i = 0; i < CObjects3DList::kStoredCounters; ++i) {
    // Without a list the counters are written as 0 and "Objects" stays empty, so the child
    // elements are the same either way.
    SetIntAttr(&counts, kCounterNames[i], list ? list->GetCounter(i) : 0);
  }
  element->InsertEndChild(counts);

  const CCamera3D& c = scene.GetCamera();
  TiXmlElement camera("Camera");
  WriteCamera(&camera, c.target, c.distance, c.rx, c.ry, c.rz, c.angle);
  element->InsertEndChild(camera);

  TiXmlElement objects("Objects");
  for (int i = 0; list != nullptr && i < list->Count(); ++i) WriteObject(&objects, *list->Get(i));
  element->InsertEndChild(objects);
}

// The rectangle is bounded and truncated to whole numbers: a stored width of 12.75 reads as 12,
// and a missing one as 0.
void ReadScene3DXml(CMangaVector& object, const TiXmlElement* element) {
  object.SetRectValues(ReadTruncAttr(element, "x", 0), ReadTruncAttr(element, "y", 0), ReadTruncAttr(element, "w", 0),
                       ReadTruncAttr(element, "h", 0));
  CScene3D& scene = object.GetScene3D();
  scene.SetCulling(ReadTrueAttr(element, "culling"));
  scene.SetShadowing(ReadTrueAttr(element, "shadowing"));
  CObjects3DList* list = object.GetObjects3D();
  // Without a list the reading ends here, so the scene's camera keeps its values too.
  if (list == nullptr) return;

  if (const TiXmlElement* counts = element->FirstChildElement("ObjectCount")) {
    // A counter missing from "ObjectCount" becomes 0; when the whole element is missing, the
    // counters are left as they are.
    for (int i = 0; i < CObjects3DList::kStoredCounters; ++i) list->SetCounter(i, ReadIntAttr(counts, kCounterNames[i], 0));
  }
  // Reads into the scene's existing camera rather than a new one, which is what lets its roll
  // survive when "rz" is absent.
  if (const TiXmlElement* camera = element->FirstChildElement("Camera")) ReadCamera(camera, scene.GetCamera());
  if (const TiXmlElement* objects = element->FirstChildElement("Objects")) {
    for (const TiXmlElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object")) {
      CObject3D* added = list->Add();
      // Once the list refuses an object, the remaining elements are not read; those already added
      // stay.
      if (added == nullptr) break;
      ReadObject(*added, o);
    }
  }
  // Called after the loop, when every object that was read, with its defaultCamera flag, is in the
  // list.
  list->CheckCameraActive();
}

}  // namespace reru
