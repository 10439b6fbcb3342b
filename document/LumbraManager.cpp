/*
 * Builds the state that documents share and hands out engines wired to it. The constructor asks
 * the control factory once, so a factory has to be installed before the first GetInstance call to
 * reach that manager. Both picture loaders start from CreateEngine, so a document gets the same
 * align and system objects whichever way it is made.
 */
#include "document/LumbraManager.h"

#include <utility>

#include "foundation/MangaTool.h"

namespace reru {

namespace {

TMangaControlFactory& ControlFactory()
{
    // Built on first use, so a factory can be installed during static initialisation whatever the
    // order of the source files.
    static TMangaControlFactory factory;
    return factory;
}

} // namespace

TMangaControlFactory InstallMangaControlFactory(TMangaControlFactory factory)
{
    return std::exchange(ControlFactory(), std::move(factory));
}

LumbraManager* LumbraManager::GetInstance()
{
    static LumbraManager manager;
    return &manager;
}

LumbraManager::LumbraManager()
    : align_(std::make_unique<CMangaAlign>()),
      control_(ControlFactory() ? ControlFactory()() : nullptr),
      system_(std::make_unique<CMangaSystem>())
{
    SetMode(kModeScrollCache);
    touchAsPen_ = false;
}

LumbraManager::~LumbraManager() = default;

CMangaTool* LumbraManager::GetTool() const { return &GetMangaTool(); }

void LumbraManager::SetMode(int32_t mode)
{
    mode_ = mode;
    // Mode 5, for example, ends up in mode_ while the four switches stay as the previous mode left
    // them.
    if (mode < kModeScrollCache || mode > kModeTileCache)
        return;
    system_->SetLargeRenderBuffer(mode == kModeScrollCache);
    system_->SetScrollCache(mode == kModeScrollCache);
    system_->SetTileCache(mode == kModeTileCache);
    system_->SetViewScrollRedraw(mode == kModeScrollCache);
}

std::unique_ptr<CMangaEngine> LumbraManager::CreateEngine() const
{
    // The engine gets plain pointers to objects this manager owns, so the manager must outlive the
    // engines that keep them.
    return std::make_unique<CMangaEngine>(align_.get(), system_.get());
}

std::unique_ptr<CMangaEngine> LumbraManager::CreateEngineFromTiles(const CImageTile32* image32,
                                                                   const CImageTile8* image8,
                                                                   const CImageTile1* image1, int dpi) const
{
    std::unique_ptr<CMangaEngine> engine = CreateEngine();
    if (image32)
        engine->NewFromTile32(*image32);
    if (image8)
        engine->NewFromTile8(*image8);
    if (image1)
        engine->NewFromTile1(*image1);
    engine->SetDpi(dpi);
    return engine;
}

std::unique_ptr<CMangaEngine> LumbraManager::CreateEngineFromImages(const CImage32* image32, const CImage8* image8,
                                                                    const CImage1* image1, int dpi) const
{
    std::unique_ptr<CMangaEngine> engine = CreateEngine();
    if (image32)
        engine->NewFromImage32(*image32);
    if (image8)
        engine->NewFromImage8(*image8);
    if (image1)
        engine->NewFromImage1(*image1);
    engine->SetDpi(dpi);
    return engine;
}

} // namespace reru
