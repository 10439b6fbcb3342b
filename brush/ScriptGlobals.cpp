/*
 * Keeps two process-wide records, each built on first use: the settings script brushes share,
 * reached without a lock, and the limit reports, whose mutex guards the handler and the set of
 * brushes already reported.
 */
#include "brush/ScriptGlobals.h"

#include <mutex>
#include <set>
#include <utility>

namespace reru {

namespace {

struct TLimitReports {
    std::mutex lock;
    TScriptLimitHandler handler = nullptr;
    std::set<std::pair<std::wstring, size_t>> reported;
};

TLimitReports& LimitReports()
{
    static TLimitReports reports;
    return reports;
}

} // namespace

TScriptGlobals& ScriptGlobals()
{
    static TScriptGlobals globals;
    return globals;
}

std::wstring ScriptFilePath(const std::wstring& name)
{
    const std::wstring& folder = ScriptGlobals().scriptFolder;
    // With the folder "scripts/", "a.bs" becomes "scripts/a.bs" while "x/a.bs" stays as it is.
    if (!folder.empty() && name.find_first_of(L"\\/") == std::wstring::npos)
        return folder + name;
    return name;
}

void SetScriptLimitHandler(TScriptLimitHandler handler)
{
    TLimitReports& reports = LimitReports();
    std::lock_guard<std::mutex> hold(reports.lock);
    reports.handler = handler;
    reports.reported.clear();
}

void ReportScriptLimit(const std::wstring& brushName, size_t scriptKey)
{
    TLimitReports& reports = LimitReports();
    TScriptLimitHandler handler = nullptr;
    {
        std::lock_guard<std::mutex> hold(reports.lock);
        if (!reports.handler || !reports.reported.emplace(brushName, scriptKey).second)
            return;
        // Copied under the lock, since SetScriptLimitHandler may replace it once the lock is
        // released.
        handler = reports.handler;
    }
    // Outside the lock: the handler may show a modal box, during which the palette can ask
    // scripts again.
    handler(brushName);
}

} // namespace reru
