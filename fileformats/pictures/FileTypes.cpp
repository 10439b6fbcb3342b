/*
 * Answers whether a file extension may be opened or saved by looking it up in fixed lists, and
 * joins the filter strings for the open and import dialogs. The lists and the filter strings are
 * separate literals, so a new format has to be added to each one that should offer it.
 */
#include "fileformats/pictures/FileTypes.h"

#include <algorithm>
#include <iterator>

#include "i18n/messages/MessageTables.h"

namespace reru {
namespace {

constexpr const wchar_t* kAppTitle = L"tovrin+";
constexpr int kMessageProject = 40;
constexpr int kMessageImageFile = 41;

// N is deduced from the array, so a list can grow without a count to update. Comparing a wstring
// with a pointer compares the characters, not the addresses.
template <size_t N>
bool OneOf(const wchar_t* const (&list)[N], const std::wstring& extension)
{
    return std::any_of(std::begin(list), std::end(list), [&](const wchar_t* e) { return extension == e; });
}

} // namespace

bool IsOpenableExtension(const std::wstring& extension)
{
    static const wchar_t* const kOpenable[] = {L".jpg", L".jpeg", L".png", L".tif", L".tiff", L".bmp",
                                               L".rvl", L".tvp",  L".tvr", L".tvps", L".psd"};
    return OneOf(kOpenable, extension);
}

bool IsSavableExtension(const std::wstring& extension)
{
    // Narrower than the openable list: .rvl and .tvps can be opened but are not accepted here.
    static const wchar_t* const kSavable[] = {L".jpg", L".jpeg", L".png", L".tif", L".tiff",
                                              L".bmp", L".tvp",  L".tvr", L".psd"};
    return OneOf(kSavable, extension);
}

std::wstring BuildOpenFilter()
{
    const std::wstring title = kAppTitle;
    return MainMessageText(kMessageImageFile) +
           L"|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.tvp;*.tvr;*.tvrbin;*.rvl;*.psd;*.tvps" +
           L"|" + title + L" (*.tvp)|*.tvp" +
           L"|" + title + L" (*.tvr+.tvrbin)|*.tvr;*.tvrbin" +
           L"|" + title + MainMessageText(kMessageProject) + L" (*.tvps)|*.tvps" +
           L"|PSD (*.psd)|*.psd" +
           L"|PNG (*.png)|*.png" +
           L"|BMP (*.bmp)|*.bmp" +
           L"|JPEG (*.jpg)|*.jpg;*.jpeg" +
           L"|TIFF (*.tif)|*.tif;*.tiff";
}

std::wstring BuildImportFilter()
{
    // Holds common picture formats only; PSD and the types labelled with the program title are
    // left out.
    return MainMessageText(kMessageImageFile) + L"|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff" +
           L"|PNG (*.png)|*.png" +
           L"|BMP (*.bmp)|*.bmp" +
           L"|JPEG (*.jpg)|*.jpg;*.jpeg" +
           L"|TIFF (*.tif)|*.tif;*.tiff";
}

} // namespace reru
