#pragma once

// The application's list of installed font faces, filled once at start-up
// with the Japanese faces first. Each Japanese-capable family is followed by
// its vertical face, named "@" + family, for text set in columns. Dialogs
// fill their face lists from it in its order; readers of stored text look up
// the character set that goes with a face name.

#include <cstdint>
#include <string>
#include <vector>

namespace reru {

// What the font enumeration reports of one face.
struct TFontRecord {
    std::wstring faceName; // the logical face name
    std::wstring fullName; // the outline face's full name
    int32_t charSet = 0;   // 128 Shift-JIS (Japanese), 0 ANSI
};

class CFontList {
public:
    // Font types of an enumerated face: only outline and device faces are listed.
    static constexpr int kRasterFontType = 1;
    static constexpr int kDeviceFontType = 2;
    static constexpr int kTrueTypeFontType = 4;

    static constexpr int32_t kAnsiCharSet = 0;
    static constexpr int32_t kShiftJisCharSet = 128;

    // Empties the list and refills it from the platform's families: with
    // sjisFirst the Japanese families (each followed by its vertical face,
    // character set 128) come first, then every family under character set 0.
    // A face already listed keeps its first record.
    void Enumerate(bool sjisFirst);

    // Appends the name and a copy of the record unless the name is listed;
    // true when added.
    bool Add(const std::wstring& name, const TFontRecord& record);
    int Count() const { return count_; }
    // The empty string for an index outside 0 .. Count() - 1.
    std::wstring GetName(int index) const;
    // Exact, case-sensitive match; index -1 when the name is not listed.
    bool FindFont(const std::wstring& name, int& index) const;
    // The character set of the face's record; 0 when the name is not listed.
    int GetCharSet(const std::wstring& name) const;

    // The rule for one enumerated face: an outline face is listed under its
    // full name, a device face under its face name, any other type not at
    // all. Returns 1: enumeration always goes on.
    static int EnumCallback(const TFontRecord& record, int fontType, CFontList* list);

private:
    int32_t count_ = 0;
    std::vector<TFontRecord> fonts_;
    std::vector<std::wstring> names_;
};

} // namespace reru
