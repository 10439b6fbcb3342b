/*
 * Builds page file names and decides whether a page name may be used with a project folder.
 * IsSafePageName judges the text alone, while the RealFolder functions ask the file system and so
 * also see where links lead.
 */
#include "project/engine/PageNames.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "foundation/TextConvert.h"

namespace reru {

std::wstring PageFileName(int n)
{
    std::wstring text;
    if (n < 1000)
        text += L'0';
    if (n < 100)
        text += L'0';
    if (n < 10)
        text += L'0';
    return text + std::to_wstring(n);
}

std::wstring NormalisePageName(const std::wstring& name)
{
    std::wstring out = name;
    std::replace(out.begin(), out.end(), L'\\', L'/');
    return out;
}

// Only "/" separates parts here, so a name holding "\" has to go through NormalisePageName first.
bool IsSafePageName(const std::wstring& name)
{
    if (name.empty() || name.front() == L'/' || name.find(L'\0') != std::wstring::npos)
        return false;
    std::wstring_view rest(name);
    while (!rest.empty()) {
        const std::size_t slash = rest.find(L'/');
        // Whole parts are compared: "a/../b" is refused, "a..b" passes.
        if (rest.substr(0, slash) == L"..")
            return false;
        if (slash == std::wstring_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

std::wstring RealFolder(const std::wstring& folder)
{
    namespace fs = std::filesystem;
    if (folder.empty() || folder.find(L'\0') != std::wstring::npos)
        return std::wstring();
    std::error_code error;
    // The path need not exist in full: what exists is resolved, the rest is only tidied as text.
    const fs::path base = fs::weakly_canonical(fs::path(WideToUtf8(folder)), error);
    return error ? std::wstring() : Utf8ToWide(base.string());
}

bool PageStaysInRealFolder(const std::wstring& realFolder, const std::wstring& name)
{
    namespace fs = std::filesystem;
    if (realFolder.empty() || name.find(L'\0') != std::wstring::npos)
        return false;
    const fs::path base(WideToUtf8(realFolder));
    std::error_code error;
    // An absolute name replaces the base when joined, and then fails the comparison below unless
    // it leads into the folder.
    const fs::path page = fs::weakly_canonical(base / fs::path(WideToUtf8(name)), error);
    if (error)
        return false;
    // Part by part: the folder's parts, then at least one more.
    auto p = page.begin();
    // Comparing parts rather than characters keeps "/a/bc" from passing as inside "/a/b".
    for (const fs::path& part : base) {
        if (part.empty())
            continue; // the empty last part of a folder written with its slash
        if (p == page.end() || *p != part)
            return false;
        ++p;
    }
    // The folder itself is no page, so something must follow its parts.
    return p != page.end() && !p->empty();
}

bool PageStaysInFolder(const std::wstring& folder, const std::wstring& name)
{
    return PageStaysInRealFolder(RealFolder(folder), name);
}

} // namespace reru
