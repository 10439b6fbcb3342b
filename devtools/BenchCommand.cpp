/*
 * Runs named benchmarks from a command line, with results going to out and complaints to err.
 * RunBenchCommand reads the arguments, prints the list or report if asked, checks the names and
 * only then runs them in the order given. Lines a run adds to the context's sink reach out through
 * CStreamSink, and runs that need an open document share one CLoadedDocument. The result is 0 on
 * success, 2 for a malformed command line and 1 for a run that is unknown, lacks its option or
 * whose document will not open.
 */
#include "devtools/BenchCommand.h"

#include <memory>

#include "devtools/BenchRuns.h"
#include "devtools/BenchWindow.h"
#include "devtools/MangaEngineSet.h"
#include "devtools/SystemReport.h"
#include "document/MangaEngine.h"
#include "fileformats/native/TvrFile.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"

namespace reru {

namespace {

class CStreamSink : public IBenchSink {
public:
    explicit CStreamSink(std::ostream& out) : out_(out) {}
    void Clear() override {}
    // Flushed line by line so that progress shows at once and stays written if a later run ends
    // the process.
    void AddLine(const std::string& text) override { out_ << text << '\n' << std::flush; }

private:
    std::ostream& out_;
};

constexpr int kViewWidth = 1200;
constexpr int kViewHeight = 900;

// A .tvp file opened into a private engine set with a screen-less window.
struct CLoadedDocument {
    CMangaEngineSet set;
    CBenchWindow window{kViewWidth, kViewHeight};
    // Points into this same object, so the object must stay in place while a run uses doc; it is
    // filled only when Load succeeds.
    TBenchDocument doc;

    bool Load(const std::string& path)
    {
        CTVROpenInfo info;
        if (!LoadTvpFile(*set.GetEngine(), Utf8ToWide(path), nullptr, info, nullptr))
            return false;
        set.SetViewSize(kViewWidth, kViewHeight);
        CMangaEngine& engine = *set.GetEngine();
        set.GetView()->CenterOn(engine.GetWidth() / 2.0, engine.GetHeight() / 2.0);
        doc = {&engine, set.GetView(), &window};
        return true;
    }
};

} // namespace

int RunBenchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const TBenchSizes& sizes)
{
    bool heavy = false, report = false, list = false;
    std::string folder, tvp;
    std::vector<std::string> names;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--heavy") {
            heavy = true;
        } else if (a == "--report") {
            report = true;
        } else if (a == "--list") {
            list = true;
        } else if (a == "--folder" || a == "--tvp") {
            // The next argument is taken whatever it looks like: --folder --list makes "--list"
            // the folder. A repeated option keeps its last value.
            if (i + 1 >= args.size()) {
                err << a << " needs a value\n";
                return 2;
            }
            (a == "--folder" ? folder : tvp) = args[++i];
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            err << "unknown option " << a << '\n';
            return 2;
        } else {
            names.push_back(a);
        }
    }
    // Turns dir into dir/, while an empty folder stays empty instead of becoming the root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';

    CStreamSink sink(out);
    TBenchContext ctx;
    ctx.sink = &sink;
    ctx.sizes = sizes;
    ctx.folder = folder;

    if (list)
        for (const TBenchRun& run : BenchRuns())
            out << run.name << (run.kind == TBenchRun::TKind::Heavy ? " (--heavy)" : "")
                << (run.kind == TBenchRun::TKind::Document || run.kind == TBenchRun::TKind::File ? " (--tvp)" : "")
                << '\n';
    if (report)
        WriteSystemReport(ctx, nullptr);
    // With --list or --report alone, having no names is fine: both loops below do nothing and the
    // result is 0.
    if (names.empty() && !list && !report) {
        err << "usage: tovrin-bench [--heavy] [--folder DIR] [--tvp FILE] [--report] [--list] RUN...\n";
        return 2;
    }

    // Check every name first, so that a typo does not cost a long series.
    for (const std::string& name : names) {
        const TBenchRun* run = FindBenchRun(name);
        if (!run) {
            err << "unknown run \"" << name << "\" (--list shows them)\n";
            return 1;
        }
        if (run->kind == TBenchRun::TKind::Heavy && !heavy) {
            err << "\"" << name << "\" takes most of the memory or disk; give --heavy to run it\n";
            return 1;
        }
        if ((run->kind == TBenchRun::TKind::Document || run->kind == TBenchRun::TKind::File) && tvp.empty()) {
            err << "\"" << name << "\" needs a document: --tvp FILE\n";
            return 1;
        }
    }

    std::unique_ptr<CLoadedDocument> loaded;
    for (const std::string& name : names) {
        // The loop above found every name, so the pointer is not null here.
        const TBenchRun& run = *FindBenchRun(name);
        out << "== " << name << '\n';
        switch (run.kind) {
        case TBenchRun::TKind::Plain:
        case TBenchRun::TKind::Heavy:
            run.plain(ctx);
            break;
        case TBenchRun::TKind::File:
            run.file(ctx, tvp);
            break;
        case TBenchRun::TKind::Document:
            // Opened at the first run that needs it and kept for the rest, so a series loads the
            // file once and later runs work on the same engine and view. A failed load ends the
            // series, though earlier runs have already printed.
            if (!loaded) {
                loaded = std::make_unique<CLoadedDocument>();
                if (!loaded->Load(tvp)) {
                    err << "cannot open \"" << tvp << "\" as a document\n";
                    return 1;
                }
            }
            run.document(ctx, &loaded->doc);
            break;
        }
        out << '\n';
    }
    return 0;
}

} // namespace reru
