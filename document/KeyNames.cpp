/*
 * Key codes become display names, computed for the regular ranges and looked up in a table for the
 * rest. GetKeyName tries the ranges first, so a table entry for a code inside one of them would
 * not be reached.
 */
#include "document/KeyNames.h"

#include <array>

namespace reru {

namespace {

struct TKeyName {
    int vk;
    const wchar_t* name;
};

constexpr TKeyName kNamedKeys[] = {
    {3, L"Break"},
    {8, L"BackSpace"},
    {9, L"Tab"},
    {13, L"Enter"},
    {16, L"Shift"},
    {17, L"Ctrl"},
    {18, L"Alt"},
    {19, L"Pause"},
    {27, L"Esc"},
    {28, L"変換"},
    {29, L"無変換"},
    {32, L"Space"},
    {33, L"PageUp"},
    {34, L"PageDown"},
    {35, L"End"},
    {36, L"Home"},
    {37, L"Left"},
    {38, L"Up"},
    {39, L"Right"},
    {40, L"Down"},
    {42, L"Print"},
    {43, L"Execute"},
    {44, L"Snapshot"},
    {45, L"Insert"},
    {46, L"Delete"},
    {47, L"Help"},
    {91, L"Windows(Left)"},
    {92, L"Windows(Right)"},
    {93, L"Application"},
    {95, L"Sleep"},
    {106, L"*"},
    {107, L"+"},
    {108, L","},
    {109, L"-"},
    {110, L"."},
    {111, L"/"},
    {144, L"NumLock"},
    {145, L"ScrollLock"},
    {160, L"Shift(L)"},
    {161, L"Shift(R)"},
    {162, L"Ctrl(L)"},
    {163, L"Ctrl(R)"},
    {164, L"Alt(L)"},
    {165, L"Alt(R)"},
    {166, L"Browser Back"},
    {167, L"Browser Forward"},
    {168, L"Browser Refresh"},
    {169, L"Browser Stop"},
    {170, L"Browser Search"},
    {171, L"Browser Favorite"},
    {172, L"Browser Home"},
    {173, L"Volume Mute"},
    {174, L"Volume Down"},
    {175, L"Volume Up"},
    {176, L"Media Next"},
    {177, L"Media Prev"},
    {178, L"Media Stop"},
    {179, L"Media Play/Stop"},
    {180, L"Launch Mail"},
    {181, L"Launch Select"},
    {182, L"App1"},
    {183, L"App2"},
};

} // namespace

std::wstring GetKeyName(int vk)
{
    // Virtual-key codes of digits and capital letters equal their character codes, so the code
    // itself is the name.
    if (vk >= '0' && vk <= '9')
        return std::wstring(1, wchar_t(vk));
    if (vk >= 'A' && vk <= 'Z')
        return std::wstring(1, wchar_t(vk));
    // The number pad's digits: 101 gives '0' + 5, hence Num5.
    if (vk >= 96 && vk <= 105)
        return L"Num" + std::wstring(1, wchar_t(L'0' + vk - 96));
    // Codes 112 to 135 become F1 to F24.
    if (vk >= 112 && vk <= 135)
        return L"F" + std::to_wstring(vk - 111);
    // The table need not be sorted, as the scan compares entry by entry and no code appears twice.
    for (const TKeyName& k : kNamedKeys)
        if (k.vk == vk)
            return k.name;
    return {};
}

} // namespace reru
