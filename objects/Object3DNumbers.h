#pragma once
// How the 3D object editor reads and shows the numbers of its tabs. A typed size must be a finite
// number above 0 and a typed division or step count a whole number from 1 to 1024; anything
// else is refused, so a slip of the keyboard can neither break the mesh nor ask it for millions
// of steps.

#include <string>

namespace reru {

inline constexpr int kMinDivision = 1;
inline constexpr int kMaxDivision = 1024;

// A real number, the whole text (blanks around it and full-width digits allowed); false otherwise.
bool ReadReal(const std::wstring& text, double& value);
// A size: a finite real number above 0.
bool ReadSize(const std::wstring& text, double& value);
// A division or step count: a whole number from 1 to 1024.
bool ReadCount(const std::wstring& text, int& value);
// A number with at most that many decimals, fewer when it needs fewer ("100", "90.33").
std::wstring NumberWithDecimals(double value, int decimals);
// The length of one plane cell ("91 cm"); empty for a division of 0 or less.
std::wstring PlaneCellLabel(double side, int division);

struct TPlanePreset {
    const wchar_t* name;
    double x;
    double z;
    int divLong;
    int divShort;
};
// The plane templates, in the order of the tab's list.
inline constexpr TPlanePreset kPlanePresets[] = {
    {L"四畳半", 273, 273, 3, 3}, {L"六畳", 364, 273, 4, 3},       {L"八畳", 364, 364, 4, 4},
    {L"4x4m", 400, 400, 4, 4},  {L"16x16m", 1600, 1600, 16, 16},
};

} // namespace reru
