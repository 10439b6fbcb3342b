/*
 * Feeds OBJ and MQO model text to the readers and checks the vertices, faces and result they give
 * back. Tables of short texts cover the syntax of both formats, with FacesOf turning a mesh into
 * nested lists that compare in one step. Later tests check that a read appends to lists the caller
 * already filled, that a refused read leaves them as they were, and that a separate flag tells
 * oversized input from damaged input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TextConvert.h"
#include "objects/scene3d/ModelReaders.h"

namespace {

using namespace reru;

using Indices = std::vector<std::vector<int>>;

Indices FacesOf(const CMesh3D& mesh)
{
    Indices out;
    for (int i = 0; i < mesh.Count(); ++i) {
        const CFace3D* f = mesh.Get(i);
        out.emplace_back(f->index, f->index + f->count);
    }
    return out;
}

const std::string kThreeVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
// Must stay below the string it uses, since globals in one source file are initialised in the
// order they are written. OBJ counts vertices from 1, so f 1 2 3 comes back as 0, 1, 2.
const std::string kFiveVertices = kThreeVertices + "v 1 1 0\nv 2 2 2\n";

struct ObjCase {
    const char* what;
    std::string text;
    bool ok;
    int vertices;
    Indices faces;
};

TEST(ModelReaders, ObjTable)
{
    // Two kinds of bad face are kept apart. An index that is negative, too big or not yet defined
    // drops only its own face, while a corner that is no number fails the whole text. In the
    // forward reference case the first f 1 2 5 meets three vertices and is dropped; the same line
    // after two more v lines gives 0, 1, 4.
    const ObjCase cases[] = {
        {"corners with texture and normal", kFiveVertices + "f 1/2/3 2/3/4 3/4/5\n", true, 5, {{0, 1, 2}}},
        {"quad with normals only", kFiveVertices + "f 1//1 2//2 3//3 4//4\n", true, 5, {{0, 1, 2, 3}}},
        {"five corners ignored", kFiveVertices + "f 1 2 3 4 5\nf 1 2 3\n", true, 5, {{0, 1, 2}}},
        {"forward reference dropped", kThreeVertices + "f 1 2 5\nv 1 1 1\nv 2 2 2\nf 1 2 5\n", true, 5, {{0, 1, 4}}},
        {"negative index dropped", kThreeVertices + "f -1 -2 -3\nf 1 2 3\n", true, 3, {{0, 1, 2}}},
        {"huge index dropped", kThreeVertices + "f 1 2 99999999999999999999999\nf 3 2 1\n", true, 3, {{2, 1, 0}}},
        {"fourth number ignored", "v 1 2 3 0.5\nv 0 0 0\nv 1 1 1\nf 1 2 3\n", true, 3, {{0, 1, 2}}},
        {"runs of spaces", "v  1   2  3\nv 0 0 0\nv 1 1 1\nf  1  2   3\n", true, 3, {{0, 1, 2}}},
        {"CRLF line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", true, 3, {{0, 1, 2}}},
        {"tabs separate words", "v\t0\t0\t0\nv 1\t0 0\nv 0 1 0\nf\t1\t2\t3\n", true, 3, {{0, 1, 2}}},
        {"other lines ignored", "# c\no thing\nvn 0 1 0\nvt 0 0\ng x\ns 1\nusemtl m\n" + kThreeVertices + "f 1 2 3\n",
         true, 3, {{0, 1, 2}}},
        {"no line feed at the end", kThreeVertices + "f 1 2 3", true, 3, {{0, 1, 2}}},
        {"word without digits", "v 0 0 x\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", false, 0, {}},
        {"short vertex line", "v 1 2\n" + kThreeVertices + "f 1 2 3\n", false, 0, {}},
        {"corner without digits", kThreeVertices + "f 1 2 a/1\n", false, 0, {}},
        {"number and rubbish", kThreeVertices + "f 1 2 3x\n", false, 0, {}},
        {"not a finite number", "v 0 0 inf\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", false, 0, {}},
        {"vertices without faces", kThreeVertices, false, 0, {}},
        {"empty", "", false, 0, {}},
    };
    for (const ObjCase& c : cases) {
        CVertices3D v;
        CMesh3D f;
        EXPECT_EQ(ReadObjText(c.text, v, f), c.ok) << c.what;
        EXPECT_EQ(v.Count(), c.vertices) << c.what;
        EXPECT_EQ(FacesOf(f), c.faces) << c.what;
        if (c.ok) {
            EXPECT_EQ(v.GetVertex(0)->color, CVertices3D::kModelGrey) << c.what;
        }
    }
    CVertices3D v;
    CMesh3D f;
    ASSERT_TRUE(ReadObjText("v 1 2 3 0.5\nv 0 0 0\nv 1 1 1\nf 1 2 3\n", v, f));
    EXPECT_EQ(*v.Get(0), (TVector3{1, 2, 3}));
}

// Vertex i lies at (i.5, 0, -i), so a mixed-up vertex is noticed. The face chunk says 1 whatever
// the argument holds, and the reader still goes through all rows: in the case with three of them,
// only the third is kept.
std::string MqoObject(int vertices, const std::string& faces)
{
    std::string s = "Object \"o\" {\n\tvertex " + std::to_string(vertices) + " {\n";
    for (int i = 0; i < vertices; ++i)
        s += "\t\t" + std::to_string(i) + ".5 0 " + std::to_string(-i) + "\n";
    return s + "\t}\n\tface 1 {\n" + faces + "\t}\n}\n";
}

struct MqoCase {
    const char* what;
    std::string text;
    bool ok;
    Indices faces;
};

TEST(ModelReaders, MqoTable)
{
    const std::string header = "Metasequoia Document\nFormat Text Ver 1.0\n\nScene {\n\tpos 0 0 1500\n}\n";
    // MQO indices count from 0 within their own object, and the corner order is turned round:
    // triangle 0 1 2 becomes 2, 1, 0, while quad 0 1 2 3 keeps its first corner and becomes 0, 3,
    // 2, 1. A second object after eight vertices gives 8, 11, 10, 9. The range check has to hold
    // up against that offset, since 9223372036854775807 plus 3 overflows a signed 64-bit number.
    // Unlike in OBJ, one index out of range fails the whole text.
    const MqoCase cases[] = {
        {"second object offset and flipped",
         header + MqoObject(8, "\t\t4 V(0 1 2 3)\n") + MqoObject(8, "\t\t4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\n"),
         true, {{0, 3, 2, 1}, {8, 11, 10, 9}}},
        {"triangle flipped", header + MqoObject(3, "\t\t3 V(0 1 2)\n"), true, {{2, 1, 0}}},
        {"CRLF", "vertex 3 {\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n}\r\nface 1 {\r\n3 V(0 1 2)\r\n}\r\n", true, {{2, 1, 0}}},
        {"other corner counts ignored", header + MqoObject(4, "\t\t2 V(0 1) M(0)\n\t\t5 V(0 1 2 3 0)\n\t\t3 V(0 1 2)\n"),
         true, {{2, 1, 0}}},
        {"index out of range", header + MqoObject(3, "\t\t3 V(0 1 3)\n"), false, {}},
        {"index of the next object", header + MqoObject(3, "\t\t3 V(0 1 2)\n") + "vertex 1 {\n0 0 0\n}\nface 1 {\n3 V(0 1 2)\n}\n",
         false, {}},
        {"index near the 64-bit end in a later object",
         header + MqoObject(3, "\t\t3 V(0 1 2)\n") + MqoObject(3, "\t\t3 V(0 1 9223372036854775807)\n"), false, {}},
        {"index just past a later object", header + MqoObject(3, "\t\t3 V(0 1 2)\n") + MqoObject(3, "\t\t3 V(0 1 3)\n"),
         false, {}},
        {"last index of a later object", header + MqoObject(3, "\t\t3 V(0 1 2)\n") + MqoObject(3, "\t\t3 V(0 1 2)\n"),
         true, {{2, 1, 0}, {5, 4, 3}}},
        {"negative index", header + MqoObject(3, "\t\t3 V(-1 1 2)\n"), false, {}},
        {"fractional index", header + MqoObject(3, "\t\t3 V(1.5 1 2)\n"), false, {}},
        {"word without digits", header + MqoObject(3, "\t\t3 V(x 1 2)\n"), false, {}},
        {"no opening V(", header + MqoObject(3, "\t\t3 (0 1 2)\n"), false, {}},
        {"four corners in four words", header + MqoObject(4, "\t\t4 V(0 1 2)\n"), false, {}},
        {"vertex word not a number", "vertex 3 {\n0 0 a\n1 0 0\n0 1 0\n}\nface 1 {\n3 V(0 1 2)\n}\n", false, {}},
        {"no faces", header + MqoObject(3, ""), false, {}},
        {"empty", "", false, {}},
    };
    for (const MqoCase& c : cases) {
        CVertices3D v;
        CMesh3D f;
        EXPECT_EQ(ReadMqoText(c.text, v, f), c.ok) << c.what;
        EXPECT_EQ(FacesOf(f), c.faces) << c.what;
        if (!c.ok) {
            EXPECT_EQ(v.Count(), 0) << c.what;
        }
    }
    CVertices3D v;
    CMesh3D f;
    ASSERT_TRUE(ReadMqoText(MqoObject(3, "3 V(0 1 2)\n"), v, f));
    EXPECT_EQ(*v.Get(2), (TVector3{2.5, 0, -2}));
}

TEST(ModelReaders, AppendAfterWhatTheCallerHasAndLeaveItOnFailure)
{
    CVertices3D v;
    CMesh3D f;
    // One vertex already in the list moves the new ones up by one, so f 1 2 3 gives 1, 2, 3
    // instead of 0, 1, 2.
    v.Add({9, 9, 9});
    f.AddTriangle(0, 0, 0);
    ASSERT_TRUE(ReadObjText(kThreeVertices + "f 1 2 3\n", v, f));
    EXPECT_EQ(v.Count(), 4);
    EXPECT_EQ(FacesOf(f), (Indices{{0, 0, 0}, {1, 2, 3}}));

    // Both texts below start with a good face and break afterwards, so a reader that wrote
    // straight into the caller's lists would leave half a model there.
    const CVertices3D keptV = v;
    const CMesh3D keptF = f;
    EXPECT_FALSE(ReadObjText(kThreeVertices + "f 1 2 3\nv 1 x 2\n", v, f));
    EXPECT_FALSE(ReadMqoText(MqoObject(3, "3 V(0 1 2)\n3 V(0 1 7)\n"), v, f));
    EXPECT_EQ(v, keptV);
    EXPECT_EQ(f, keptF);
}

TEST(ModelReaders, FilesMissingEmptyOrTooLargeAreRefused)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "tv_model_readers";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
    // closed before its path goes to a reader.
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return Utf8ToWide((folder / name).string());
    };
    CVertices3D v;
    CMesh3D f;
    EXPECT_TRUE(ReadObjFile(write("a.obj", kThreeVertices + "f 1 2 3\n"), v, f));
    EXPECT_TRUE(ReadMqoFile(write("a.mqo", MqoObject(3, "3 V(0 1 2)\n")), v, f));
    EXPECT_EQ(v.Count(), 6);
    // The MQO model lands after the three OBJ vertices, so its flipped triangle 2, 1, 0 becomes 5,
    // 4, 3.
    EXPECT_EQ(FacesOf(f), (Indices{{0, 1, 2}, {5, 4, 3}}));
    EXPECT_FALSE(ReadObjFile(write("empty.obj", ""), v, f));
    EXPECT_FALSE(ReadObjFile(Utf8ToWide((folder / "missing.obj").string()), v, f));
    EXPECT_FALSE(ReadMqoFile(Utf8ToWide((folder / "missing.mqo").string()), v, f));

    // A sparse file one byte over the limit is refused before it is read.
    const std::filesystem::path big = folder / "big.obj";
    // The file has to exist before resize_file can grow it, and growing pads it with zero bytes,
    // so the limit is passed without writing that much text.
    std::ofstream(big, std::ios::binary) << kThreeVertices;
    std::filesystem::resize_file(big, kMaxModelText + 1);
    bool tooLarge = false;
    EXPECT_FALSE(ReadObjFile(Utf8ToWide(big.string()), v, f, &tooLarge));
    EXPECT_TRUE(tooLarge);
    EXPECT_FALSE(ReadMqoFile(Utf8ToWide(big.string()), v, f, &tooLarge));
    EXPECT_TRUE(tooLarge);
    std::filesystem::remove(big);
    EXPECT_EQ(v.Count(), 6);
}

// OBJ and MQO text of `vertices` vertices and `faces` triangles over the first three.
std::string ObjOfSize(int vertices, int faces)
{
    std::string text;
    for (int i = 0; i < vertices; ++i)
        text += "v " + std::to_string(i) + " 1 2\n";
    for (int i = 0; i < faces; ++i)
        text += "f 1 2 3\n";
    return text;
}

std::string MqoOfSize(int vertices, int faces)
{
    std::string text = "vertex " + std::to_string(vertices) + " {\n";
    for (int i = 0; i < vertices; ++i)
        text += std::to_string(i) + " 1 2\n";
    text += "}\nface " + std::to_string(faces) + " {\n";
    for (int i = 0; i < faces; ++i)
        text += "3 V(0 1 2)\n";
    return text + "}\n";
}

// The bounds are what the editor can draw; a model past them is refused as too large, which the
// import tells apart from a damaged file. The caller's lists count towards them.
TEST(ModelReaders, ModelsAtTheBoundsReadAndOneMoreIsTooLarge)
{
    using Reader = bool (*)(const std::string&, CVertices3D&, CMesh3D&, bool*);
    using Maker = std::string (*)(int, int);
    // Default arguments are not part of a function pointer's type, so calls through it must pass
    // the flag that direct calls may leave out.
    const std::pair<Reader, Maker> formats[] = {{ReadObjText, ObjOfSize}, {ReadMqoText, MqoOfSize}};
    struct Case {
        const char* what;
        int vertices;
        int faces;
        int callerVertices;
        bool ok;
        bool tooLarge;
    };
    // The damaged case has two vertices and a face naming a third: OBJ drops the face and ends
    // with none, MQO refuses the index, and neither may call that too large.
    const Case cases[] = {
        {"at the bounds", kMaxModelVertices, kMaxModelFaces, 0, true, false},
        {"a vertex more", kMaxModelVertices + 1, 1, 0, false, true},
        {"a face more", 3, kMaxModelFaces + 1, 0, false, true},
        {"at the bounds with the caller's vertex", kMaxModelVertices, 1, 1, false, true},
        {"damaged, not large", 2, 1, 0, false, false},
    };
    for (const auto& [read, make] : formats) {
        for (const Case& c : cases) {
            CVertices3D v;
            CMesh3D f;
            for (int i = 0; i < c.callerVertices; ++i)
                v.Add({0, 0, 0});
            // Starts as the opposite of the expected value, so the reader has to write the flag in
            // each case, a successful read included.
            bool tooLarge = !c.tooLarge;
            EXPECT_EQ(read(make(c.vertices, c.faces), v, f, &tooLarge), c.ok) << c.what;
            EXPECT_EQ(tooLarge, c.tooLarge) << c.what;
            EXPECT_EQ(v.Count(), c.ok ? c.vertices : c.callerVertices) << c.what;
        }
    }
    bool tooLarge = false;
    CVertices3D v;
    CMesh3D f;
    // Spaces alone would fail anyway for want of faces; the flag shows that the length was the
    // reason.
    EXPECT_FALSE(ReadObjText(std::string(kMaxModelText + 1, ' '), v, f, &tooLarge));
    EXPECT_TRUE(tooLarge);
}

} // namespace
