#include "project/engine/PageNames.h"

#include <algorithm>
#include <string_view>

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

bool IsSafePageName(const std::wstring& name)
{
    if (name.empty() || name.front() == L'/' || name.find(L'\0') != std::wstring::npos)
        return false;
    std::wstring_view rest(name);
    while (!rest.empty()) {
        const std::size_t slash = rest.find(L'/');
        if (rest.substr(0, slash) == L"..")
            return false;
        if (slash == std::wstring_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

} // namespace reru
