/*
 * Keeps one factory for the whole program in a function-local static, which exists from its first
 * use.
 */
#include "document/MangaInputInterface.h"

#include <utility>

namespace reru {

namespace {

TMangaInputFactory& Factory()
{
    static TMangaInputFactory factory;
    return factory;
}

} // namespace

TMangaInputFactory InstallMangaInputFactory(TMangaInputFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<IMangaInput> CreateMangaInput()
{
    if (Factory()) {
        if (std::unique_ptr<IMangaInput> input = Factory()())
            return input;
    }
    // Reached without a factory or when it returns null, so callers get a handler either way.
    return std::make_unique<IMangaInput>();
}

} // namespace reru
