/*
 * Holds the one installed view factory and falls back to a plain view when it is empty or returns
 * null.
 */
#include "document/MangaViewInterface.h"

#include <utility>

namespace reru {

namespace {

TMangaViewFactory& Factory()
{
    // Built on first use, so installing works even during static initialisation.
    static TMangaViewFactory factory;
    return factory;
}

} // namespace

TMangaViewFactory InstallMangaViewFactory(TMangaViewFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<IMangaView> CreateMangaView()
{
    if (Factory()) {
        if (std::unique_ptr<IMangaView> view = Factory()())
            return view;
    }
    return std::make_unique<IMangaView>();
}

} // namespace reru
