/*
 * Builds a list of face names without duplicates from the platform's font families. Enumerate
 * makes records and passes them through EnumCallback, which filters by font type and hands the
 * rest to Add. Names and records sit in parallel vectors, so one index from FindFont serves both;
 * the lookups scan linearly.
 */
#include "objects/text/FontList.h"

#include <algorithm>

#include "platform/TextService.h"

namespace reru {

namespace {

// With both names equal, EnumCallback lists the same text whichever one it picks.
TFontRecord Record(const std::wstring& name, int32_t charSet) { return TFontRecord{name, name, charSet}; }

} // namespace

void CFontList::Enumerate(bool sjisFirst)
{
    count_ = 0;
    fonts_.clear();
    names_.clear();
    const std::vector<plat::FontFamilyInfo> families = plat::CurrentTextService()->Families();
    auto report = [this](const plat::FontFamilyInfo& family, int32_t charSet) {
        const int type = family.scalable ? kTrueTypeFontType : kRasterFontType;
        EnumCallback(Record(family.name, charSet), type, this);
        // The vertical face only makes sense for a family that sets Japanese.
        if (family.japanese)
            EnumCallback(Record(L"@" + family.name, kShiftJisCharSet), type, this);
    };
    // Running first lets character set 128 win: a scalable Japanese family F enters as F and @F
    // here, and Add then refuses both in the pass below.
    if (sjisFirst) {
        for (const plat::FontFamilyInfo& family : families)
            if (family.japanese)
                report(family, kShiftJisCharSet);
    }
    // Without the first pass F is stored with 0, while @F still gets 128.
    for (const plat::FontFamilyInfo& family : families)
        report(family, kAnsiCharSet);
}

bool CFontList::Add(const std::wstring& name, const TFontRecord& record)
{
    int index;
    if (FindFont(name, index))
        return false;
    names_.push_back(name);
    fonts_.push_back(record);
    count_ = int32_t(names_.size());
    return true;
}

std::wstring CFontList::GetName(int index) const
{
    if (index < 0 || index >= count_)
        return std::wstring();
    return names_[size_t(index)];
}

bool CFontList::FindFont(const std::wstring& name, int& index) const
{
    const auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) {
        index = -1;
        return false;
    }
    index = int(it - names_.begin());
    return true;
}

int CFontList::GetCharSet(const std::wstring& name) const
{
    int index;
    // A result of 0 does not tell an unlisted name from an ANSI face.
    return FindFont(name, index) ? fonts_[size_t(index)].charSet : kAnsiCharSet;
}

int CFontList::EnumCallback(const TFontRecord& record, int fontType, CFontList* list)
{
    if (!list)
        return 1;
    if (fontType == kTrueTypeFontType)
        list->Add(record.fullName, record);
    else if (fontType == kDeviceFontType)
        list->Add(record.faceName, record);
    return 1;
}

} // namespace reru
