// The web export's last steps beside libvips, on the same flattened pixels: the nine-layer comic
// page of bench/fileformats flattened once to 8-bit grey, then fitted into a box of 1000 and of
// 5000 pixels with area smoothing and written as a grey PNG, and the whole page written as a grey
// PNG without fitting. Ours: StretchTile8 and WritePngLayer (libpng, zlib level 6, adaptive row
// filters); libvips: vips_resize (its default kernel) and vips_pngsave (compression 6, its own
// filter choice), both on one thread. The pixels each writes are the same; the fitting's kernels
// and the PNG coders' choices differ, so this is a yardstick, not the same arithmetic. Runs take
// turns; the best of each is printed.
//
//   taskset -c 3 build/bench/peers/bench_peers --cases page-png --runs 3

#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/fileformats/ComicPageDocument.h"
#include "fileformats/export/PngWriter.h"
#include "image/RectGeometry.h"
#include "image/Resample.h"

void PagePngPeerCases(int runs);

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The page flattened as the web export flattens it (8-bit ink over white), and the same as grey
// bytes (255 - ink) for libvips.
struct TFlatPage {
    reru::CImageTile8 ink;
    std::vector<uint8_t> grey;
};

const TFlatPage& FlatPage()
{
    static const std::unique_ptr<TFlatPage> page = [] {
        auto p = std::make_unique<TFlatPage>();
        std::unique_ptr<reru::CMangaEngine> document = tvbench::PageDocument(true);
        document->SetCheckerBG(false);
        reru::TRasterInfo info;
        info.background = document->BgColor() | 0xFF000000u;
        info.noHalftone = true;
        p->ink.Resize(document->GetWidth(), document->GetHeight());
        document->GetRaster()->Flatten8(p->ink, info, 0, document->GetHeight(), nullptr);
        p->grey.resize(size_t(document->GetWidth()) * size_t(document->GetHeight()));
        for (int y = 0; y < document->GetHeight(); ++y) {
            const uint8_t* row = p->ink.ReadLine(p->ink.GetLine(), 0, y, document->GetWidth());
            for (int x = 0; x < document->GetWidth(); ++x)
                p->grey[size_t(y) * size_t(document->GetWidth()) + size_t(x)] = uint8_t(255 - row[x]);
        }
        return p;
    }();
    return *page;
}

double OursOnce(int box, const std::wstring& path)
{
    const TFlatPage& page = FlatPage();
    const auto t0 = Clock::now();
    bool ok = false;
    if (box > 0) {
        reru::NRECT fit;
        reru::FitAspect(box, box, page.ink.Width(), page.ink.Height(), fit);
        reru::CImageTile8 fitted;
        ok = fitted.Resize(fit.width, fit.height) && reru::StretchTile8(fitted, page.ink, 1, nullptr) &&
             reru::WritePngLayer(path, fitted, nullptr);
    } else {
        ok = reru::WritePngLayer(path, page.ink, nullptr);
    }
    if (!ok) {
        std::fprintf(stderr, "our PNG failed\n");
        std::exit(1);
    }
    return Ms(t0);
}

double VipsOnce(int box, const std::string& path)
{
    const TFlatPage& page = FlatPage();
    const int w = page.ink.Width(), h = page.ink.Height();
    const auto t0 = Clock::now();
    VipsImage* in = vips_image_new_from_memory(page.grey.data(), page.grey.size(), w, h, 1, VIPS_FORMAT_UCHAR);
    VipsImage* out = in;
    bool ok = in != nullptr;
    if (ok && box > 0) {
        reru::NRECT fit;
        reru::FitAspect(box, box, w, h, fit);
        ok = vips_resize(in, &out, double(fit.width) / w, "vscale", double(fit.height) / h, nullptr) == 0;
    }
    ok = ok && vips_pngsave(out, path.c_str(), "compression", 6, nullptr) == 0;
    if (out != in && out != nullptr)
        g_object_unref(out);
    if (in != nullptr)
        g_object_unref(in);
    if (!ok) {
        std::fprintf(stderr, "vips: %s\n", vips_error_buffer());
        std::exit(1);
    }
    return Ms(t0);
}

} // namespace

void PagePngPeerCases(int runs)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tv_page_png_peer";
    std::filesystem::create_directories(folder);
    FlatPage();
    for (const int box : {1000, 5000, 0}) {
        double ours = 1e30, peer = 1e30;
        for (int r = 0; r < runs; ++r) {
            ours = std::min(ours, OursOnce(box, (folder / "ours.png").wstring()));
            peer = std::min(peer, VipsOnce(box, (folder / "vips.png").string()));
        }
        char name[64];
        if (box > 0)
            std::snprintf(name, sizeof name, "page fit into %d and PNG, grey", box);
        else
            std::snprintf(name, sizeof name, "page 4299 x 6071 as PNG, grey");
        std::printf("%-44s %-22s %10.1f %10.1f %8.2f\n", name, box > 0 ? "vips_resize+pngsave" : "vips_pngsave", ours,
                    peer, ours / peer);
    }
    std::filesystem::remove_all(folder);
}
