// Names, loading, sizes, flattening and the page loop of the project exports.

#include <algorithm>
#include <functional>
#include <cstdint>
#include <new>
#include <string>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"
#include "objects/text/FontList.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/NombrePlacement.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportQueue.h"
#include "project/engine/ProjectExportSteps.h"

namespace reru {

std::wstring ExportFileName(int number, bool fourDigits, const std::wstring& extension)
{
    std::wstring name;
    if (fourDigits && number < 1000)
        name += L'0';
    if (number < 100)
        name += L'0';
    if (number < 10)
        name += L'0';
    return name + std::to_wstring(number) + extension;
}

std::wstring ExportFilePath(const std::wstring& folder, int number, bool fourDigits, const std::wstring& extension)
{
    std::wstring path = folder;
    if (path.empty() || path.back() != L'/')
        path += L'/';
    return path + ExportFileName(number, fourDigits, extension);
}

bool ExportFilesExist(const CMangaProjectView& project, const std::wstring& folder, bool fourDigits,
                      const std::vector<std::wstring>& extensions)
{
    for (int i = 0; i < project.GetPageCount(); ++i)
        for (const std::wstring& extension : extensions)
            if (FileExists(ExportFilePath(folder, project.GetBegin() + i, fourDigits, extension)))
                return true;
    return false;
}

int FirstPageWithFile(const CMangaProjectView& project)
{
    for (int i = 0; i < project.GetPageCount(); ++i)
        if (project.GetPage(i)->HasFile())
            return i;
    return 0;
}

namespace {

bool ReadPage(const CMangaProjectView& project, int index, CMangaEngine& document,
              const TProjectExportOptions& options, bool levels, bool screens)
{
    const CMangaPage* page = project.GetPage(index);
    if (page == nullptr)
        return false;
    if (!page->HasFile()) {
        if (!document.NewDocument(project.GetWidthPixel(), project.GetHeightPixel(), CMangaLayer::k1bpp))
            return false;
        document.SetDpi(project.GetDpi());
        return true;
    }
    const std::wstring path = project.GetPagePath(index);
    if (path.empty())
        return false;
    std::wstring extension = GetExtensionPart(path);
    ToLowerW(extension);
    // Only the program's own documents can be loaded as pages; other files are skipped as if
    // unreadable rather than guessed at.
    if (extension != L".tvp")
        return false;
    CTVROpenInfo info;
    info.refreshLayers = levels ? 1 : 0;
    info.screens = screens ? 1 : 0;
    const bool read = LoadTvpFile(document, path, options.fonts, info, options.progress);
    if (options.loadReport)
        options.loadReport(info);
    // A page whose layers lost their pixels would be output without them.
    return read && info.missingData.empty();
}

} // namespace

bool LoadPage(const CMangaProjectView& project, int index, CMangaEngine& document,
              const TProjectExportOptions& options)
{
    return ReadPage(project, index, document, options, true, true);
}

bool LoadOutputPage(const CMangaProjectView& project, int index, CMangaEngine& document,
                    const TProjectExportOptions& options, bool screens)
{
    return ReadPage(project, index, document, options, false, screens);
}

void BuildPageLevels(CMangaEngine& page)
{
    CMangaEngine::LayerList& layers = page.GetLayers();
    for (int i = 0; i < layers.Count(); ++i)
        if (CMangaLayer* layer = layers.Get(i)) {
            layer->UpdateLevels();
            layer->UpdateHalftoneLevels();
        }
}

bool IsOutputPage(const CMangaProjectView& project, int index, bool includeEmpty)
{
    const CMangaPage* page = project.GetPage(index);
    if (page == nullptr || project.IsCovered(index))
        return false;
    return page->HasFile() || includeEmpty;
}

void NumberRangeToIndices(const CMangaProjectView& project, const TProjectExportOptions& options,
                          int64_t& firstIndex, int64_t& lastIndex)
{
    firstIndex = int64_t(options.firstNumber) - project.GetBegin();
    lastIndex = int64_t(options.lastNumber) - project.GetBegin();
}

bool OutputPageSize(const CMangaProjectView& project, int index, int& width, int& height, int& dpi)
{
    const CMangaPage* page = project.GetPage(index);
    if (page == nullptr)
        return false;
    if (!page->HasFile()) {
        width = project.GetWidthPixel();
        height = project.GetHeightPixel();
        dpi = project.GetDpi();
        return true;
    }
    // A record that was never read from its document says 1 x 1: the file tells then.
    if ((page->pixelWidth > 1 || page->pixelHeight > 1) && page->pixelWidth > 0 && page->pixelHeight > 0 &&
        page->pageDpi > 0) {
        width = page->pixelWidth;
        height = page->pixelHeight;
        dpi = page->pageDpi;
        return true;
    }
    CTVRFileInfo info;
    const std::wstring path = project.GetPagePath(index);
    if (path.empty() || !ReadTvpInfo(path, info))
        return false;
    width = info.width;
    height = info.height;
    dpi = info.dpi;
    return true;
}

bool FindTooLargePage(const CMangaProjectView& project, const TProjectExportOptions& options, int64_t firstIndex,
                      int64_t lastIndex, int largest, int& number)
{
    const int first = int(std::clamp<int64_t>(firstIndex, 0, project.GetPageCount()));
    const int last = int(std::clamp<int64_t>(lastIndex, -1, project.GetPageCount() - 1));
    for (int i = first; i <= last; ++i) {
        if (!IsOutputPage(project, i, options.includeEmpty))
            continue;
        int width = 0, height = 0, dpi = 0;
        // A page whose size cannot be read is skipped as unreadable when its turn comes.
        if (OutputPageSize(project, i, width, height, dpi) && (width > largest || height > largest)) {
            number = project.GetBegin() + i;
            return true;
        }
    }
    return false;
}

namespace {

// The part of an output page's own progress that its read takes; flattening it takes the rest.
constexpr double kReadPart = 0.5;
// The part of a page's work that the loop's read and flattening take before the first output of
// the export tells how long its writing takes.
constexpr double kFirstLoopShare = 0.5;

// How far an export is, as the one percentage its progress function is told: every page that has
// been written or printed, failed or was skipped counts one; every page whose output runs counts
// the share of its work the loop did (its read and flattening) and the part of the rest its
// output has done (CExportOutputQueue::PagesDone); pages read ahead and waiting for a thread count
// nothing, and the next page to be output counts the loop's share (that the last page handed on
// gave it): while pages are under way, as if its read and flattening were done, else by how far
// they are. Several outputs run at once and writing is often the slower part (large pictures to fit
// and code): counting only the pages that ended would hold the bar still while the first of them
// are written, and counting what was read ahead would run ahead of the files in the folder. The
// number stays exact however many pages there are. The percentage told only grows: a part that
// reports in several passes does not take the bar back.
// It also notes whether the progress function answered false: a step that fails because the user
// cancelled is a cancel, not a failed page.
class CExportCount {
public:
    CExportCount(TProgressFunc progress, int pages, const CExportOutputQueue& outputs)
        : outer_(t_count), progress_(progress), pages_(pages), outputs_(outputs)
    {
        t_count = this;
    }
    ~CExportCount() { t_count = outer_; }
    CExportCount(const CExportCount&) = delete;
    CExportCount& operator=(const CExportCount&) = delete;

    // The progress function the export's parts report through; null when the export reports
    // nothing.
    TProgressFunc Func() const { return progress_ != nullptr ? &Report : nullptr; }
    // The progress function answered false, or, for the window's operation, the user cancelled:
    // a report held back then answers false without reaching the function.
    bool Cancelled() const { return cancelled_ || (progress_ != nullptr && IsProgressCancelled()); }
    // From here on the reports of the page in hand cover `from` to `to` of its own progress.
    void PagePart(double from, double to)
    {
        from_ = from;
        to_ = to;
        part_ = std::max(part_, from);
    }
    // The share of its page's work that the loop did for an output of that cost.
    static double LoopShare(const CPageOutput& output) { return 1.0 / (1.0 + std::max(output.Cost(), 0.0)); }
    // The loop is done with the page in hand: it was handed on with that share, or gives no
    // output at all.
    void PageHandedOn(double loopShare)
    {
        share_ = loopShare;
        NextPage();
    }
    void PageSkipped()
    {
        ++skipped_;
        NextPage();
    }
    // The loop has no page left: what remains is the outputs'.
    void AllHandedOn() { allHandedOn_ = true; }

private:
    void NextPage() { part_ = from_ = to_ = 0.0; }
    static bool Report(TProgressInfo info)
    {
        CExportCount* count = t_count;
        if (count == nullptr || count->progress_ == nullptr)
            return true;
        double done = -1.0;
        if (info.kind == 0)
            done = info.percent / 100.0;
        else if (info.kind == 1 && info.total > 0)
            done = double(info.current) / info.total;
        if (done >= 0.0)
            count->part_ =
                std::max(count->part_, count->from_ + (count->to_ - count->from_) * std::min(done, 1.0));
        bool underWay = false;
        double pages = count->skipped_ + count->outputs_.PagesDone(underWay);
        if (!count->allHandedOn_)
            pages += count->share_ * (underWay ? 1.0 : count->part_);
        const double percent = count->pages_ > 0 ? 100.0 * pages / count->pages_ : 0.0;
        count->told_ = std::clamp(percent, count->told_, 100.0);
        TProgressInfo told;
        if (count->told_ > 0.0) {
            told.kind = 0;
            told.percent = count->told_;
        } else {
            // Nothing counted yet: the window, which an export shows at once, keeps its clock
            // (a report of 0 % would leave its status line empty until the first page is done).
            told.kind = 2;
            told.counter = 0;
        }
        const bool goOn = count->progress_(told);
        if (!goOn)
            count->cancelled_ = true;
        return goOn;
    }

    static thread_local CExportCount* t_count;
    CExportCount* outer_;
    TProgressFunc progress_;
    int pages_;
    const CExportOutputQueue& outputs_;
    int skipped_ = 0;
    double from_ = 0.0;
    double to_ = 0.0;
    double part_ = 0.0;
    double share_ = kFirstLoopShare;
    double told_ = 0.0;
    bool allHandedOn_ = false;
    bool cancelled_ = false;
};

thread_local CExportCount* CExportCount::t_count = nullptr;

} // namespace

TProjectExportResult ForEachOutputPage(const CMangaProjectView& project, const TProjectExportOptions& given,
                                       int64_t firstIndex, int64_t lastIndex, const TExportPageStep& step,
                                       EOutputOrder order)
{
    TProjectExportResult result;
    const int first = int(std::clamp<int64_t>(firstIndex, 0, project.GetPageCount()));
    const int last = int(std::clamp<int64_t>(lastIndex, -1, project.GetPageCount() - 1));
    for (int i = first; i <= last; ++i)
        result.pages += IsOutputPage(project, i, given.includeEmpty) ? 1 : 0;
    // Each page's tiles are taken again by the next: no fresh memory to allocate and touch.
    const CSpareTileReserve reserve(uint64_t(1) << 30);
    CExportOutputQueue outputs(order, CExportOutputQueue::DefaultBudget());
    CExportCount count(given.progress, result.pages, outputs);
    TProjectExportOptions options = given;
    options.progress = count.Func();
    for (int i = first; i <= last && !result.cancelled; ++i) {
        if (!IsOutputPage(project, i, options.includeEmpty))
            continue;
        count.PagePart(0.0, kReadPart);
        if (!ProgressPercent(options.progress, 0.0)) {
            result.cancelled = true;
            break;
        }
        const int number = project.GetBegin() + i;
        std::unique_ptr<CPageOutput> output;
        if (!project.GetPage(i)->HasFile() && step.blank) {
            output = step.blank(i, number);
        } else {
            std::unique_ptr<CMangaEngine> page = NewExportDocument();
            if (!page || !LoadOutputPage(project, i, *page, options, step.screens)) {
                // A page the user cancelled during its read is no unreadable page: the export
                // ends there. (The read itself runs whole; a page whose layers lost their pixels
                // still fails here.)
                if (count.Cancelled()) {
                    result.cancelled = true;
                    break;
                }
                result.unreadable.push_back(number);
                count.PageSkipped();
                continue;
            }
            count.PagePart(kReadPart, 1.0);
            output = step.make(i, number, page, options);
        }
        if (count.Cancelled()) {
            result.cancelled = true;
            break;
        }
        if (!output) {
            result.failed.push_back(number);
            count.PageSkipped();
            continue;
        }
        const double share = CExportCount::LoopShare(*output);
        if (!outputs.Add(number, std::move(output), share, options.progress))
            result.cancelled = true;
        count.PageHandedOn(share);
    }
    count.AllHandedOn();
    if (result.cancelled)
        outputs.DropWaiting();
    outputs.Finish(options.progress, result.written, result.failed, result.writeError, result.cancelled);
    std::sort(result.failed.begin(), result.failed.end());
    return result;
}

std::unique_ptr<CMangaEngine> NewExportDocument()
{
    try {
        return LumbraManager::GetInstance()->CreateEngine();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void PlaceExportNombre(const CMangaProjectView& project, int index, CMangaEngine& page,
                       const TProjectExportOptions& options)
{
    const CMangaPage* record = project.GetPage(index);
    if (record == nullptr || !record->HasFile())
        return;
    static const CFontList noFonts;
    PlaceNombre(project, *record, page, index, options.fonts != nullptr ? *options.fonts : noFonts);
}

TRasterInfo PageRasterInfo(const CMangaEngine& page, bool monoColor, bool ignoreHalftone)
{
    TRasterInfo info;
    info.background = page.IsTransBG() ? 0u : (page.BgColor() | 0xFF000000u);
    info.monoColor = monoColor;
    info.noHalftone = ignoreHalftone;
    return info;
}

namespace {

template <class TTile>
bool IsUniform(const TTile& picture, typename TTile::Pixel& value)
{
    bool first = true;
    for (int r = 0; r < picture.TileCountY(); ++r)
        for (int c = 0; c < picture.TileCountX(); ++c) {
            typename TTile::Pixel fill{};
            if (picture.GetTileOrFill(c, r, fill) != nullptr)
                return false;
            if (first)
                value = fill;
            else if (fill != value)
                return false;
            first = false;
        }
    return !first;
}

bool FlattenRows(CMangaEngine& page, const TRasterInfo& info, CImageTile8& out, int rows, TProgressFunc progress)
{
    return page.GetRaster()->Flatten8(out, info, 0, rows, progress);
}
bool FlattenRows(CMangaEngine& page, const TRasterInfo& info, CImageTile32& out, int rows, TProgressFunc progress)
{
    return page.GetRaster()->Flatten32(out, info, 0, rows, progress);
}

template <class TTile>
bool Flatten(CMangaEngine& page, const TRasterInfo& info, TTile& out, TProgressFunc progress, bool blank)
{
    if (!out.Resize(page.GetWidth(), page.GetHeight()))
        return false;
    if (blank) {
        // Paper alone: its first strip gives the value of every pixel of the page.
        if (!FlattenRows(page, info, out, 1, nullptr))
            return false;
        typename TTile::Pixel value{};
        bool uniform = true;
        for (int c = 0; c < out.TileCountX() && uniform; ++c) {
            typename TTile::Pixel fill{};
            uniform = out.GetTileOrFill(c, 0, fill) == nullptr && (c == 0 || fill == value);
            value = fill;
        }
        if (uniform) {
            out.Fill(value);
            return true;
        }
    }
    return FlattenRows(page, info, out, page.GetHeight(), progress);
}

template <class TTile>
bool Blank(const CMangaProjectView& project, const std::function<TRasterInfo(const CMangaEngine&)>& info, TTile& out)
{
    constexpr int kSide = CMangaEngineRaster::kStripHeight;
    std::unique_ptr<CMangaEngine> paper = NewExportDocument();
    TTile sample;
    if (!paper || !paper->NewDocument(kSide, kSide, CMangaLayer::k1bpp) || !sample.Resize(kSide, kSide))
        return false;
    paper->SetDpi(project.GetDpi());
    if (!FlattenRows(*paper, info(*paper), sample, kSide, nullptr))
        return false;
    typename TTile::Pixel value{};
    if (!IsUniform(sample, value) || !out.Resize(project.GetWidthPixel(), project.GetHeightPixel()))
        return false;
    out.Fill(value);
    return true;
}

} // namespace

bool BlankPaper(const CMangaProjectView& project, const std::function<TRasterInfo(const CMangaEngine&)>& info,
                CImageTile8& out)
{
    return Blank(project, info, out);
}

bool BlankPaper(const CMangaProjectView& project, const std::function<TRasterInfo(const CMangaEngine&)>& info,
                CImageTile32& out)
{
    return Blank(project, info, out);
}

bool IsUniformPicture(const CImageTile8& picture, uint8_t& value) { return IsUniform(picture, value); }
bool IsUniformPicture(const CImageTile32& picture, uint32_t& value) { return IsUniform(picture, value); }

bool FlattenPage(CMangaEngine& page, const TRasterInfo& info, CImageTile8& out, TProgressFunc progress, bool blank)
{
    return Flatten(page, info, out, progress, blank);
}

bool FlattenPage(CMangaEngine& page, const TRasterInfo& info, CImageTile32& out, TProgressFunc progress, bool blank)
{
    return Flatten(page, info, out, progress, blank);
}

} // namespace reru
