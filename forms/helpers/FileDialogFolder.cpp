/*
 * Keeps one process-wide source of candidate folders and asks it anew at each call.
 */
#include "forms/helpers/FileDialogFolder.h"

#include <utility>

#include "foundation/TextConvert.h"
#include "platform/AppDataFolder.h"

namespace reru {

namespace {

TDialogPlaces& Places()
{
    static TDialogPlaces places;
    return places;
}

} // namespace

void SetDialogPlaces(TDialogPlaces places) { Places() = std::move(places); }

std::wstring FileDialogFolder()
{
    // Calling an empty std::function would throw, so it is tested first.
    const std::vector<std::filesystem::path> places = Places() ? Places()() : std::vector<std::filesystem::path>();
    return Utf8ToWide(plat::DialogStartFolder(places).string());
}

} // namespace reru
