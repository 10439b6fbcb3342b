#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "image/BlendModes.h"
#include "objects/scene3d/DrawLine2px.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"

namespace {

using namespace reru;

constexpr uint32_t kKey = 0xFFFF0000;

uint64_t Digest(const CImage32& image)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t p = image.GetPixel(x, y);
            for (int k = 0; k < 4; ++k) {
                h ^= (p >> (8 * k)) & 0xFF;
                h *= 0x100000001b3ull;
            }
        }
    }
    return h;
}

int CountNot(const CImage32& image, uint32_t colour)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += image.GetPixel(x, y) != colour ? 1 : 0;
    return n;
}

// With TV_SCENE3D_GOLDEN_DIR set, the pictures are written there as PPM
// files (the shadow image laid faintly over the lines, as the canvas shows
// them) for a person to look at.
void WriteForViewing(const std::string& name, const CImage32& lines, const CImage32& shadow)
{
    const char* folder = std::getenv("TV_SCENE3D_GOLDEN_DIR");
    if (!folder)
        return;
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << lines.Width() << " " << lines.Height() << "\n255\n";
    for (int y = 0; y < lines.Height(); ++y) {
        for (int x = 0; x < lines.Width(); ++x) {
            uint32_t p = lines.GetPixel(x, y);
            const bool shaded = shadow.GetPixel(x, y) != kKey;
            for (int k = 2; k >= 0; --k) {
                int c = int((p >> (8 * k)) & 0xFF);
                if (shaded)
                    c = c - c * 16 / 255;
                out.put(char(c));
            }
        }
    }
}

struct Pass {
    CImage32 lines{320, 240};
    CImage32 shadow{320, 240};
};

void Render(CScene3D& scene, Pass& pass)
{
    pass.lines.Fill(0xFFFFFFFF);
    pass.shadow.Fill(kKey);
    scene.Draw(pass.lines, pass.shadow, NRECT(0, 0, 320, 240));
}

struct Golden {
    const char* name;
    std::function<void(CObjects3DList&, CScene3D&)> build;
    uint64_t lines;
    uint64_t shadow;
};

// Pinned scene passes, small enough to look at: the reset camera onto a
// 320 x 240 target. Only a deliberate change of the drawing may update them.
TEST(Scene3DDraw, GoldenPictures)
{
    const Golden goldens[] = {
        {"stage",
         [](CObjects3DList& l, CScene3D&) {
             CObject3D* s = l.AddPlane(CObject3D::StageColor());
             s->GetPlaneParams().stage = true;
             s->SetPlane(364, 273, 1, 1);
             s->divlong = 4;
             s->divshort = 3;
         },
         0x25ab39eabd25a635ull, 0xe86b8632418f5b25ull},
        {"box", [](CObjects3DList& l, CScene3D&) { l.AddBox(CObject3D::DefaultColor()); }, 0x36171bd6493eb931ull,
         0xaa2ccfc8f9ff1541ull},
        {"roof",
         [](CObjects3DList& l, CScene3D&) {
             CObject3D* r = l.AddRoof(0xFF0000C0);
             r->SetRoof(200, 80, 160, 0.5);
             r->PutOnGround(0);
         },
         0x345588fd1217958dull, 0x52b1e8e514a3ab1aull},
        {"stairway",
         [](CObjects3DList& l, CScene3D&) {
             CObject3D* s = l.AddStairway(0xFFC06000);
             s->ry = 0.6;
         },
         0x972c8adddfcd3c75ull, 0x13f5ddcfe96a1a75ull},
        {"box_culling_off",
         [](CObjects3DList& l, CScene3D&) {
             CObject3D* b = l.AddBox(0xFF2020FF);
             b->ry = 0.5;
         },
         0x7ef44e84cfe3eb7ull, 0xa69f91907e0a5572ull},
        {"box_culling_on",
         [](CObjects3DList& l, CScene3D& s) {
             CObject3D* b = l.AddBox(0xFF2020FF);
             b->ry = 0.5;
             s.SetCulling(true);
         },
         0xc184eea526bf41dfull, 0xa69f91907e0a5572ull},
        {"box_divisions_20x1",
         [](CObjects3DList& l, CScene3D&) {
             CObject3D* b = l.AddBox(0xFF008000);
             b->SetBox(200, 100, 100);
             b->divlong = 20;
             b->divshort = 1;
         },
         0x98cfffe3600df894ull, 0x1f27b50563cf95edull},
    };
    for (const Golden& g : goldens) {
        CObjects3DList list;
        CScene3D scene;
        scene.SetList(&list);
        g.build(list, scene);
        Pass pass;
        Render(scene, pass);
        WriteForViewing(g.name, pass.lines, pass.shadow);
        EXPECT_EQ(Digest(pass.lines), g.lines) << g.name;
        EXPECT_EQ(Digest(pass.shadow), g.shadow) << g.name;
    }
}

TEST(Scene3DDraw, NearerObjectsAreDrawnOverFartherOnes)
{
    // Turned half about y, the far box's own turn would move a key that
    // counted its position twice in front of the near box.
    const auto scene = [](bool far, bool near, Pass& pass) {
        CObjects3DList list;
        CScene3D s;
        s.SetList(&list);
        s.SetShadowing(false);
        s.guides = false;
        if (far) {
            CObject3D* a = list.AddBox(0xFFFF0000);
            a->position = {0, 0, 100};
            a->ry = 3.141592653589793;
        }
        if (near) {
            CObject3D* b = list.AddBox(0xFF0000FF);
            b->position = {0, 0, 50};
        }
        Render(s, pass);
    };
    Pass farOnly, nearOnly, both;
    scene(true, false, farOnly);
    scene(false, true, nearOnly);
    scene(true, true, both);
    int crossings = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (farOnly.lines.GetPixel(x, y) != 0xFFFFFFFF && nearOnly.lines.GetPixel(x, y) != 0xFFFFFFFF) {
                ++crossings;
                EXPECT_EQ(both.lines.GetPixel(x, y), 0xFF0000FFu) << x << "," << y;
            }
        }
    }
    EXPECT_GT(crossings, 0);
}

TEST(Scene3DDraw, DivisionsNearPlaneAndHorizon)
{
    CObjects3DList list;
    CScene3D scene;
    scene.SetList(&list);
    scene.SetTarget(NRECT(0, 0, 640, 480));
    CImage32 image(640, 480);
    image.Fill(0xFFFFFFFF);
    // Twenty cells: nineteen lines 20 pixels apart, the tenth darker.
    scene.DrawDivisions(image, {-50, 20, 200}, {50, 20, 200}, {-50, -20, 200}, {50, -20, 200}, 0xFF40FF40, 20);
    const uint8_t black[4] = {0, 0, 0, 255};
    uint8_t darker[4] = {0x40, 0xFF, 0x40, 0xFF};
    BlendNormal(darker, black, 32);
    const uint32_t darkerColour = 0xFF000000u | uint32_t(darker[2]) << 16 | uint32_t(darker[1]) << 8 | darker[0];
    for (int i = 0; i <= 20; ++i) {
        const uint32_t want = i == 0 || i == 20 ? 0xFFFFFFFF : i == 10 ? darkerColour : 0xFF40FF40;
        EXPECT_EQ(image.GetPixel(120 + 20 * i, 240), want) << i;
    }
    // divlong 1 and divshort 1 draw nothing inside a face.
    image.Fill(0xFFFFFFFF);
    scene.DrawDivisions(image, {-50, 20, 200}, {50, 20, 200}, {-50, -20, 200}, {50, -20, 200}, 0xFF40FF40, 1);
    EXPECT_EQ(CountNot(image, 0xFFFFFFFF), 0);

    // A segment wholly behind the near plane draws nothing; one crossing it
    // is cut, and so is what is drawn.
    scene.DrawSegment(image, {0, 0, 1}, {100, 0, 1.5}, 0xFF000000, 1);
    EXPECT_EQ(CountNot(image, 0xFFFFFFFF), 0);
    scene.DrawSegment(image, {-100, 0, 1}, {0, 0, 3}, 0xFF000000, 1);
    EXPECT_GT(CountNot(image, 0xFFFFFFFF), 0);
    // A face with a corner behind the near plane casts no shadow.
    image.Fill(kKey);
    const TVector3 face[3] = {{0, 0, 1}, {50, 0, 100}, {0, 50, 100}};
    scene.FillFace(image, face, 3, 0xFF000000);
    EXPECT_EQ(CountNot(image, kKey), 0);
    const TVector3 inFront[3] = {{0, 0, 100}, {50, 0, 100}, {0, 50, 100}};
    scene.FillFace(image, inFront, 3, 0xFF000000);
    EXPECT_GT(CountNot(image, kKey), 0);

    // A level camera puts the horizon through the middle row; one looking
    // straight down has none.
    Pass pass;
    scene.GetCamera().rx = 0;
    scene.GetCamera().UpdateEye();
    Render(scene, pass);
    uint8_t grey[4] = {255, 255, 255, 255};
    BlendNormal(grey, black, 96);
    EXPECT_EQ(pass.lines.GetPixel(5, 120), 0xFF000000u | uint32_t(grey[0]) * 0x010101u);
    EXPECT_EQ(pass.lines.GetPixel(5, 121), 0xFF000000u | uint32_t(grey[0]) * 0x010101u);
    EXPECT_EQ(CountNot(pass.lines, 0xFFFFFFFF), 2 * 320);
    scene.GetCamera().rx = -3.141592653589793 / 2;
    scene.GetCamera().UpdateEye();
    Render(scene, pass);
    EXPECT_EQ(CountNot(pass.lines, 0xFFFFFFFF), 0);
    // No list, no pass at all.
    scene.SetList(nullptr);
    scene.GetCamera().rx = 0;
    scene.GetCamera().UpdateEye();
    Render(scene, pass);
    EXPECT_EQ(CountNot(pass.lines, 0xFFFFFFFF), 0);
}

TEST(Scene3DDraw, ActiveObjectLeavesGuidesAndOthersAreDimmed)
{
    CObjects3DList list;
    CScene3D scene;
    scene.SetList(&list);
    CObject3D* other = list.AddBox(0xFF0000FF);
    other->position = {-150, 0, 0};
    list.AddBox(0xFFFF0000);
    Pass pass;
    Render(scene, pass);
    // The reset camera looks along +z: edges along x stay parallel on the
    // picture, edges along z meet in a vanishing point, vertical edges too.
    const std::vector<double>& parallel = scene.GetParallelDirections();
    ASSERT_FALSE(parallel.empty());
    for (const double a : parallel)
        EXPECT_NEAR(std::sin(a), 0.0, 1e-9) << a;
    ASSERT_FALSE(scene.GetVanishingPoints().empty());
    bool centre = false;
    for (const CVector2<double>& p : scene.GetVanishingPoints())
        centre = centre || (std::fabs(p.x - 160) < 1e-6);
    EXPECT_TRUE(centre);
    EXPECT_TRUE(scene.GetGuideSegments().empty());

    // Dimmed: the inactive box is drawn 196 of 255 toward white and its
    // shadow mid-grey; the active one keeps its colours.
    scene.dim = true;
    Render(scene, pass);
    uint8_t light[4] = {0xFF, 0x00, 0x00, 0xFF};
    const uint8_t white[4] = {255, 255, 255, 255};
    BlendNormal(light, white, 196);
    const uint32_t lightColour = 0xFF000000u | uint32_t(light[2]) << 16 | uint32_t(light[1]) << 8 | light[0];
    int lightPixels = 0, redPixels = 0, bluePixels = 0, greyShadow = 0, blackShadow = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint32_t p = pass.lines.GetPixel(x, y);
            lightPixels += p == lightColour;
            redPixels += p == 0xFFFF0000u;
            bluePixels += p == 0xFF0000FFu;
            const uint32_t s = pass.shadow.GetPixel(x, y);
            greyShadow += s == 0xFF808080u || s == 0xFF7F7F7Fu;
            blackShadow += s == 0xFF000000u;
        }
    }
    EXPECT_GT(lightPixels, 0);
    EXPECT_EQ(bluePixels, 0);
    EXPECT_GT(redPixels, 0);
    EXPECT_GT(greyShadow, 0);
    EXPECT_GT(blackShadow, 0);
}

// The guides a pass found are taken to the caller's space once; asked again
// (by a drawing that did not run the scene, or did without guides) they stay
// where the first mapping put them, until a pass with guides finds new ones.
TEST(Scene3DDraw, TheGuidesOfAPassAreMappedOnce)
{
    CObjects3DList list;
    CScene3D scene;
    scene.SetList(&list);
    list.AddBox(0xFF0000FF);
    scene.GetCamera().ry = 51.0 * std::numbers::pi / 180.0;
    scene.GetCamera().UpdateEye();
    Pass pass;
    Render(scene, pass);
    const std::vector<CVector2<double>> found = scene.GetVanishingPoints();
    const std::vector<double> directions = scene.GetParallelDirections();
    ASSERT_GE(found.size(), 2u);

    const CVector2<double> clip(-4, 2), origin(100, 50);
    const auto mapped = [&](double scale) {
        std::vector<CVector2<double>> out;
        for (const CVector2<double>& p : found)
            out.emplace_back((p.x - clip.x) / scale + origin.x, (p.y - clip.y) / scale + origin.y);
        return out;
    };
    const auto expectPoints = [&](const std::vector<CVector2<double>>& want, const char* what) {
        ASSERT_EQ(scene.GetVanishingPoints().size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_DOUBLE_EQ(scene.GetVanishingPoints()[i].x, want[i].x) << what << " " << i;
            EXPECT_DOUBLE_EQ(scene.GetVanishingPoints()[i].y, want[i].y) << what << " " << i;
        }
        EXPECT_EQ(scene.GetParallelDirections(), directions) << what;
    };

    scene.MapGuides(clip, 0.5, origin);
    expectPoints(mapped(0.5), "mapped");
    scene.MapGuides(CVector2<double>(0, 0), 1.0 / 16, origin);
    expectPoints(mapped(0.5), "asked again");
    scene.guides = false;
    Render(scene, pass);
    scene.MapGuides(clip, 0.25, origin);
    expectPoints(mapped(0.5), "after a pass without guides");
    scene.guides = true;
    Render(scene, pass);
    scene.MapGuides(clip, 0.25, origin);
    expectPoints(mapped(0.25), "after a new pass");
}

TEST(Scene3DDraw, TwoPixelLinesDoubleAcrossTheirDirection)
{
    CImage32 image(20, 20);
    image.Fill(0xFFFFFFFF);
    DrawLine2px(image, 2, 5, 12, 5, 0xFF000000, 255);
    EXPECT_EQ(image.GetPixel(7, 5), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(7, 6), 0xFF000000u);
    EXPECT_EQ(CountNot(image, 0xFFFFFFFF), 22);
    image.Fill(0xFFFFFFFF);
    DrawLine2px(image, 5, 2, 5, 12, 0xFF000000, 255);
    EXPECT_EQ(image.GetPixel(6, 7), 0xFF000000u);
    EXPECT_EQ(CountNot(image, 0xFFFFFFFF), 22);
}

} // namespace
