/*
 * Checks how a 3D guide is written as XML and read back: its rectangle and switches, counters,
 * camera, and list of objects. One filled guide serves the exact-text test, the round trip, and
 * the passage through the vector elements, so a change to it affects all three. Hand-written text
 * then fixes what happens to missing, damaged or excess parts. Reading fills a guide that already
 * exists, so the tests call Set3D before handing one to the scene reader directly.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "fileformats/objects/Scene3DXml.h"
#include "fileformats/objects/VectorXml.h"
#include "objects/scene3d/Objects3DList.h"
#include "tests/fileformats/objects/ObjectTestSupport.h"

namespace {

using namespace reru;

// A guide with one object of every kind.
void FillGuide(CMangaVector& guide) {
  // Comes first because the scene and the object list used below belong to a 3D object.
  guide.Set3D(L"town");
  guide.SetRectValues(10, 20, 320, 240);
  CScene3D& scene = guide.GetScene3D();
  scene.SetCulling(true);
  scene.SetShadowing(false);
  CCamera3D& camera = scene.GetCamera();
  camera.target = {1, 2, 3};
  camera.distance = 450;
  camera.rx = -0.25;
  camera.ry = 0.5;
  camera.rz = 0.125;
  camera.angle = 60;
  CObjects3DList& list = *guide.GetObjects3D();
  // The counters get 3, 4, 5 and so on, so two of them swapped in the file would be noticed.
  for (int i = 0; i < CObjects3DList::kStoredCounters; ++i) list.SetCounter(i, 3 + i);

  // The order of adding matters, as the tests refer to objects by index: 0 stage, 1 box, 2 roof, 3
  // stairway, 4 model, 5 camera.
  CObject3D* stage = list.Add();
  stage->SetPlane(200, 300, 1, 1);
  stage->GetPlaneParams().stage = true;
  stage->SetColor(CObject3D::StageColor());
  stage->SetName(L"ground");
  CObject3D* box = list.Add();
  box->SetBox(100, 50, 25);
  // The box departs from the usual values in position, angles, divisions, visibility and
  // billboard, so that an attribute dropped or mixed up shows in the comparison.
  box->position = {10, 0, -20};
  box->rx = 0.1;
  box->ry = 0.2;
  box->rz = 0.3;
  box->divlong = 20;
  box->divshort = 4;
  box->billboard = true;
  box->SetVisible(false);
  box->SetColor(CObject3D::DefaultColor());
  list.Add()->SetRoof(100, 20, 30, 0.25);
  list.Add()->SetStairway(100, 20, 20, 5);
  CObject3D* model = list.Add();
  CVertices3D vertices;
  vertices.Add({0, 0, 0});
  vertices.Add({1, 0, 0});
  vertices.Add({1, 1, 0});
  vertices.Add({0, 1, 0.5});
  CMesh3D faces;
  faces.AddTriangle(0, 1, 2);
  // A triangle and a quad, so that both face sizes go through the file.
  faces.AddQuad(0, 1, 2, 3);
  model->SetModel(vertices, faces, 10, 30, 10);
  model->SetName(L"teapot");
  CObject3D* view = list.Add();
  // Only the distance is changed. The other numbers expected for this object, such as rx -0.523599
  // (minus 30 degrees in radians) and angle 90, are those of a new camera.
  CCamera3D saved;
  saved.distance = 99;
  view->SetCamera(saved);
  view->GetCameraParams().defaultCamera = true;
  view->SetName(L"view");
  // The scene read back from this guide has object 0 active, not this one.
  list.SelectSingle(1);
}

// Writes the guide into an empty element and returns it as one line of text for searching.
std::string SceneText(const CMangaVector& guide) {
  TiXmlElement s("S");
  WriteScene3DXml(guide, &s);
  return tvtest::Print(s);
}

TEST(Scene3DXml, ASceneIsWrittenWithItsCountersCameraAndObjects) {
  CMangaVector guide;
  FillGuide(guide);
  const std::string text = SceneText(guide);
  // Pieces of the text in the order they must appear. Those for the roof, stairway and model stop
  // after "px", since the box already covers the placement attributes that follow, and the third
  // vertex is left out.
  const char* expected[] = {
      "<S type=\"3d\" x=\"10\" y=\"20\" w=\"320\" h=\"240\" culling=\"true\" shadowing=\"false\">",
      "<ObjectCount camera=\"3\" box=\"4\" plane=\"5\" roof=\"6\" stairway=\"7\" />",
      "<Camera ax=\"1\" ay=\"2\" az=\"3\" distance=\"450\" rx=\"-0.25\" ry=\"0.5\" rz=\"0.125\" angle=\"60\" />",
      "<Objects>",
      "<Object type=\"plane_xz\" x=\"200\" z=\"300\" stage=\"true\" px=\"0\" py=\"0\" pz=\"0\" rx=\"0\" ry=\"0\" "
      "rz=\"0\" divlong=\"1\" divshort=\"1\" name=\"ground\" visible=\"true\" color=\"D0D0D0\" billboard=\"false\" />",
      "<Object type=\"box\" x=\"100\" y=\"50\" z=\"25\" px=\"10\" py=\"0\" pz=\"-20\" rx=\"0.1\" ry=\"0.2\" "
      "rz=\"0.3\" divlong=\"20\" divshort=\"4\" name=\"\" visible=\"false\" color=\"40FF40\" billboard=\"true\" />",
      "<Object type=\"roof\" x=\"100\" y=\"20\" z=\"30\" m=\"0.25\" px=\"0\"",
      "<Object type=\"stairway\" x=\"100\" y=\"20\" z=\"20\" n=\"5\" px=\"0\"",
      "<Object type=\"obj\" x=\"10\" y=\"30\" z=\"10\" px=\"0\"",
      "<Vertices><Vertex x=\"0\" y=\"0\" z=\"0\" /><Vertex x=\"1\" y=\"0\" z=\"0\" />",
      "<Vertex x=\"0\" y=\"1\" z=\"0.5\" /></Vertices><Mesh><Face num=\"3\" idx0=\"0\" idx1=\"1\" idx2=\"2\" />"
      "<Face num=\"4\" idx0=\"0\" idx1=\"1\" idx2=\"2\" idx3=\"3\" /></Mesh></Object>",
      // A camera has no placement; its colour is written all the same.
      "<Object type=\"camera\" ax=\"0\" ay=\"0\" az=\"0\" distance=\"99\" rx=\"-0.523599\" ry=\"0\" rz=\"0\" "
      "angle=\"90\" defaultCamera=\"true\" name=\"view\" visible=\"true\" color=\"FF0000\" billboard=\"false\" />",
      "</Objects></S>",
  };
  std::size_t at = 0;
  for (const char* part : expected) {
    // The search starts at the previous match, so a piece that appears only earlier in the text
    // counts as missing. This checks the order of the parts without comparing the whole text.
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\nin\n" << text;
    at = found;
  }
}

TEST(Scene3DXml, ASceneComesBackWhole) {
  CMangaVector guide;
  FillGuide(guide);
  TiXmlElement s("S");
  WriteScene3DXml(guide, &s);
  CMangaVector back;
  // The reader is given the scene element alone, so the object must be made a 3D one beforehand.
  back.Set3D(L"town");
  ReadScene3DXml(back, &s);

  EXPECT_EQ(back.GetRect(), NRECT(10, 20, 320, 240));
  const CScene3D& scene = back.GetScene3D();
  EXPECT_TRUE(scene.GetCulling());
  EXPECT_FALSE(scene.GetShadowing());
  const CCamera3D& camera = scene.GetCamera();
  EXPECT_EQ(camera.target, (TVector3{1, 2, 3}));
  EXPECT_EQ(camera.distance, 450.0);
  EXPECT_EQ(camera.rx, -0.25);
  EXPECT_EQ(camera.ry, 0.5);
  EXPECT_EQ(camera.rz, 0.125);
  EXPECT_EQ(camera.angle, 60.0);

  const CObjects3DList& want = *guide.GetObjects3D();
  const CObjects3DList& got = *back.GetObjects3D();
  ASSERT_EQ(got.Count(), want.Count());
  for (int i = 0; i < CObjects3DList::kStoredCounters; ++i) EXPECT_EQ(got.GetCounter(i), want.GetCounter(i));
  for (int i = 0; i < want.Count(); ++i) {
    SCOPED_TRACE(i);
    const CObject3D& a = *want.Get(i);
    const CObject3D& b = *got.Get(i);
    EXPECT_EQ(b.GetKind(), a.GetKind());
    EXPECT_EQ(b.GetName(), a.GetName());
    EXPECT_EQ(b.IsVisible(), a.IsVisible());
    EXPECT_EQ(b.billboard, a.billboard);
    // Cameras are compared apart from the rest: they have no placement in the file, and the
    // remaining checks would compare values that were never written.
    if (a.GetKind() == CObject3D::kCamera) {
      EXPECT_EQ(b.GetCameraParams().distance, 99.0);
      EXPECT_TRUE(b.GetCameraParams().defaultCamera);
      // A camera's colour is not read.
      EXPECT_EQ(b.GetColor(), 0xFFFF0000u);
      continue;
    }
    EXPECT_EQ(b.GetColor(), a.GetColor());
    EXPECT_EQ(b.position, a.position);
    EXPECT_EQ(b.rx, a.rx);
    EXPECT_EQ(b.ry, a.ry);
    EXPECT_EQ(b.rz, a.rz);
    EXPECT_EQ(b.divlong, a.divlong);
    EXPECT_EQ(b.divshort, a.divshort);
    // The parameters of all these kinds are compared whatever the object is, so a number stored
    // under the wrong kind would be found too.
    EXPECT_EQ(b.GetBoxParams(), a.GetBoxParams());
    EXPECT_EQ(b.GetPlaneParams(), a.GetPlaneParams());
    EXPECT_EQ(b.GetRoofParams(), a.GetRoofParams());
    EXPECT_EQ(b.GetStairwayParams(), a.GetStairwayParams());
    EXPECT_EQ(b.GetMesh(), a.GetMesh());
    // Only the number of vertices is compared here; the coordinates of one of them are checked
    // after the loop.
    EXPECT_EQ(b.GetVertices().Count(), a.GetVertices().Count());
  }
  EXPECT_EQ(got.Get(4)->GetModelParams().x, 10.0);
  EXPECT_EQ(got.Get(4)->GetModelParams().y, 30.0);
  EXPECT_EQ(*got.Get(4)->GetVertices().Get(3), (TVector3{0, 1, 0.5}));
  // The camera, read last, does not stay active.
  EXPECT_EQ(got.ActiveIndex(), 0);
}

TEST(Scene3DXml, ReadingRulesForMissingAndDamagedParts) {
  const TiXmlElement s = tvtest::Parse(
      "<S type=\"3d\" x=\"1.9\" y=\"-2.9\" w=\"q\" h=\"480\" shadowing=\"yes\">"
      "<Objects>"
      "<Object type=\"obj\" x=\"1\" y=\"1\" z=\"1\"><Vertices><Vertex x=\"0\" y=\"0\" z=\"0\"/>"
      "<Vertex x=\"1\" y=\"q\" z=\"1\"/><Vertex/></Vertices><Mesh>"
      "<Face num=\"3\" idx0=\"0\" idx1=\"1\" idx2=\"2\"/><Face num=\"4\" idx0=\"0\" idx1=\"1\" idx2=\"2\" idx3=\"2\"/>"
      "<Face num=\"5\" idx0=\"0\" idx1=\"1\" idx2=\"2\"/><Face num=\"3\" idx0=\"0\" idx1=\"1\" idx2=\"3\"/>"
      "<Face num=\"3\" idx0=\"-1\" idx1=\"1\" idx2=\"2\"/><Face idx0=\"0\"/></Mesh></Object>"
      "<Object type=\"teapot\" px=\"5\" py=\"6\" pz=\"7\" divlong=\"3\" color=\"00ff00\" name=\"odd\"/>"
      "<Object type=\"box\" x=\"1\" y=\"2\" z=\"3\"/>"
      "<Object type=\"plane_xz\" x=\"4\" z=\"5\" stage=\"true\"/>"
      "<Object type=\"camera\" ax=\"1\" color=\"00FF00\"/>"
      "</Objects></S>");
  CMangaVector guide;
  guide.Set3D(L"g");
  const CCamera3D fresh;
  ReadScene3DXml(guide, &s);
  // Fractions are cut towards zero, 1.9 to 1 and -2.9 to -2, and the unreadable width becomes 0.
  EXPECT_EQ(guide.GetRect(), NRECT(1, -2, 0, 480));
  EXPECT_FALSE(guide.GetScene3D().GetCulling());
  // "yes" is not a value the reader takes as true, and the missing "culling" is false as well.
  EXPECT_FALSE(guide.GetScene3D().GetShadowing());
  // No "Camera": the camera of a new scene.
  EXPECT_EQ(guide.GetScene3D().GetCamera().rx, fresh.rx);
  EXPECT_EQ(guide.GetScene3D().GetCamera().distance, 600.0);

  const CObjects3DList& list = *guide.GetObjects3D();
  // All five elements make an object, even the one of unknown type, so the indices below follow
  // the text.
  ASSERT_EQ(list.Count(), 5);
  const CObject3D& model = *list.Get(0);
  EXPECT_EQ(model.GetKind(), CObject3D::kModel);
  ASSERT_EQ(model.GetVertices().Count(), 3);
  // The damaged y costs only itself and reads 0. The empty "Vertex" still counts as a vertex,
  // which keeps the numbering that the faces rely on.
  EXPECT_EQ(*model.GetVertices().Get(1), (TVector3{1, 0, 1}));
  EXPECT_EQ(model.GetVertices().GetVertex(2)->color, 0xFF808080u);
  // Only the triangle and the quad over existing vertices remain.
  ASSERT_EQ(model.GetMesh().Count(), 2);
  EXPECT_EQ(model.GetMesh().Get(0)->count, 3);
  EXPECT_EQ(model.GetMesh().Get(1)->count, 4);
  EXPECT_EQ(model.GetColor(), 0xFF000000u);  // no "color": black
  EXPECT_EQ(model.divlong, 0);

  // A type that names no kind keeps its placement, colour and name.
  const CObject3D& odd = *list.Get(1);
  EXPECT_EQ(odd.GetKind(), 0);
  EXPECT_EQ(odd.position, (TVector3{5, 6, 7}));
  EXPECT_EQ(odd.divlong, 3);
  EXPECT_EQ(odd.GetColor(), 0xFF00FF00u);
  EXPECT_EQ(odd.GetName(), L"odd");

  EXPECT_EQ(list.Get(2)->GetBoxParams(), (TBoxParams{1, 2, 3}));
  // The two values in the middle are not in the text and come out as 1, whereas the model's
  // missing "divlong" above reads 0.
  EXPECT_EQ(list.Get(3)->GetPlaneParams(), (TPlaneParams{4, 5, 1, 1, true}));
  const CObject3D& camera = *list.Get(4);
  EXPECT_EQ(camera.GetKind(), CObject3D::kCamera);
  EXPECT_EQ(camera.GetCameraParams().target.x, 1.0);
  EXPECT_EQ(camera.GetCameraParams().distance, 0.0);  // absent values read 0, rz excepted
  EXPECT_EQ(camera.GetCameraParams().rz, 0.0);
  EXPECT_FALSE(camera.GetCameraParams().defaultCamera);
  // The camera was read last and so active; object 0 takes its place.
  EXPECT_EQ(list.ActiveIndex(), 0);
  // Exactly one object may be left selected; the camera must not remain selected beside object 0.
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_TRUE(list.IsSelected(0));
}

TEST(Scene3DXml, ACameraWithoutRzKeepsTheRollAndTheEyeIsDerived) {
  CMangaVector guide;
  guide.Set3D(L"g");
  // Set before reading, to show that a missing "rz" leaves the present roll alone while a missing
  // "rx" or "angle" is set to 0.
  guide.GetScene3D().GetCamera().rz = 0.75;
  const TiXmlElement s = tvtest::Parse("<S><Camera ax=\"4\" ay=\"5\" az=\"6\" distance=\"7\"/></S>");
  ReadScene3DXml(guide, &s);
  const CCamera3D& camera = guide.GetScene3D().GetCamera();
  EXPECT_EQ(camera.rz, 0.75);
  EXPECT_EQ(camera.rx, 0.0);
  EXPECT_EQ(camera.angle, 0.0);
  // No tilt, no turn: the eye is the distance straight behind the target.
  EXPECT_EQ(camera.eye, (TVector3{4, 5, -1}));
}

TEST(Scene3DXml, EmptyScenesAndFullLists) {
  CMangaVector guide;
  guide.Set3D(L"g");
  const std::string text = SceneText(guide);
  // An empty list still writes its element, closed in itself.
  EXPECT_NE(text.find("<Objects />"), std::string::npos) << text;

  std::string many = "<S type=\"3d\"><Objects>";
  // The names carry the running number, so the last name kept tells which objects survived.
  for (int i = 0; i < 1030; ++i) many += "<Object type=\"box\" name=\"b" + std::to_string(i) + "\"/>";
  many += "</Objects></S>";
  const TiXmlElement s = tvtest::Parse(many);
  CMangaVector full;
  full.Set3D(L"g");
  ReadScene3DXml(full, &s);
  ASSERT_EQ(full.GetObjects3D()->Count(), 1024);
  // Of 1030 boxes the first 1024 stay, b0 to b1023, and the later six are dropped.
  EXPECT_EQ(full.GetObjects3D()->Get(1023)->GetName(), L"b1023");
}

TEST(Scene3DXml, AGuideGoesThroughTheVectorElementsWithItsName) {
  tvtest::VectorDocument doc;
  CMangaVector& guide = doc.Add();
  FillGuide(guide);
  // Set3D was given the same name, but the property is set here explicitly because it is what the
  // check below compares.
  guide.GetProp().name = L"town";
  TiXmlElement layer("Layer");
  // No pack is passed on either side: a guide must be written and read from its elements alone.
  ASSERT_TRUE(WriteVectorXml(doc.Layer(), &layer, 1, nullptr, "v"));
  tvtest::VectorDocument read;
  ASSERT_TRUE(ReadVectorXml(read.Layer(), &layer, nullptr, "v", nullptr, nullptr));
  ASSERT_EQ(read.Count(), 1);
  EXPECT_EQ(read.At(0).GetType(), TMangaVectorProp::k3D);
  EXPECT_EQ(read.At(0).GetProp().name, L"town");
  EXPECT_EQ(read.At(0).GetRect(), NRECT(10, 20, 320, 240));
  EXPECT_EQ(read.At(0).GetObjects3D()->Count(), 6);
  // Compares addresses: the scene must refer to the list of the object just read, so that both
  // work on the same six objects.
  EXPECT_EQ(read.At(0).GetScene3D().GetList(), read.At(0).GetObjects3D());
}

}  // namespace
