// The 3D editor's scene pass over an imported model: what one redraw of the editor's view costs
// for models of a given face count, so that the import can refuse models that could not be
// drawn within a second. Two shapes: a closed mesh of small faces (what a real model is), and
// triangles scattered through the model's box (what a hostile file can be: every face crosses
// the model, so every line is long and every shadow large). The camera either stays where a new
// scene puts it or comes close enough for the model to fill the view.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "objects/scene3d/ModelReaders.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "objects/scene3d/Scene3DView.h"

namespace {

using namespace reru;

// faces faces over a sphere (quads split in two) or scattered through the unit box.
void MakeModel(int faces, bool scattered, CVertices3D& vertices, CMesh3D& mesh)
{
    if (scattered) {
        uint32_t state = 12345;
        const auto next = [&] {
            state = state * 22695477u + 1u;
            return double(state >> 8 & 0xFFFF) / 65535.0;
        };
        for (int i = 0; i < faces; ++i) {
            for (int k = 0; k < 3; ++k)
                vertices.Add({next(), next(), next()});
            mesh.AddTriangle(3 * i, 3 * i + 1, 3 * i + 2);
        }
        return;
    }
    const int side = std::max(2, int(std::sqrt(faces / 2.0)));
    for (int i = 0; i <= side; ++i) {
        const double a = std::numbers::pi * i / side;
        for (int j = 0; j <= side; ++j) {
            const double b = 2 * std::numbers::pi * j / side;
            vertices.Add({std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)});
        }
    }
    for (int i = 0; i < side && mesh.Count() < faces; ++i) {
        for (int j = 0; j < side && mesh.Count() < faces; ++j) {
            const int v = i * (side + 1) + j;
            mesh.AddTriangle(v, v + 1, v + side + 2);
            if (mesh.Count() < faces)
                mesh.AddTriangle(v, v + side + 2, v + side + 1);
        }
    }
}

// A new scene (stage plane, camera reset) with the model imported as the editor does it: 30 high,
// on the ground, active.
struct TScene {
    CObjects3DList list;
    CScene3D scene;
    CScene3DView view{&scene};

    TScene(int faces, bool scattered, bool close, int width, int height)
    {
        CObject3D* stage = list.Add();
        stage->SetPlane(364, 273, 1, 1);
        stage->divlong = 4;
        stage->divshort = 3;
        stage->GetPlaneParams().stage = true;
        CVertices3D vertices;
        CMesh3D mesh;
        MakeModel(faces, scattered, vertices, mesh);
        CObject3D* model = list.Add();
        model->SetModel(vertices, mesh, 10, 30, 10);
        model->SetModelSize(30, 30, 30);
        model->PutOnGround(0);
        scene.SetList(&list);
        if (close) {
            scene.GetCamera().target = {0, 15, 0};
            scene.GetCamera().distance = 40;
        }
        view.SetTargetRect(0, 0, width, height);
        view.Resize(nullptr, width, height);
    }
};

// Arguments: faces, scattered (0/1), camera close (0/1), view 0 the editor's (485 x 467) or 1 a
// large canvas area (1600 x 1000).
void BM_SceneRedraw(benchmark::State& state)
{
    const bool large = state.range(3) != 0;
    TScene s(int(state.range(0)), state.range(1) != 0, state.range(2) != 0, large ? 1600 : 485, large ? 1000 : 467);
    for (auto _ : state) {
        s.view.Redraw(nullptr);
        benchmark::DoNotOptimize(s.view.GetImage().Pixels());
    }
    state.counters["ns_per_face"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneRedraw)
    ->ArgsProduct({{4096, kMaxModelFaces, 65536}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
