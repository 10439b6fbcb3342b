/*
 * Holds one process-wide finder and the last path it reported.
 */
#include "image/DisplayProfile.h"

namespace reru {
namespace {

bool FindNothing(std::wstring&)
{
    return false;
}

TDisplayProfileFinder g_finder = FindNothing;

std::wstring& ProfilePath()
{
    static std::wstring path;
    return path;
}

} // namespace

void SetDisplayProfileFinder(TDisplayProfileFinder finder)
{
    // Null brings back FindNothing, so g_finder can be called without a test.
    g_finder = finder ? finder : FindNothing;
}

void FindDisplayProfile()
{
    std::wstring found;
    // The finder fills a local string, so a failed lookup cannot disturb the kept path.
    if (g_finder(found))
        ProfilePath() = found;
}

std::wstring GetDisplayProfileName()
{
    return ProfilePath();
}

} // namespace reru
