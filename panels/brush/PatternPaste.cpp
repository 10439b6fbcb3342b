/*
 * Decides whether the active layer can take a pattern and, if so, fills it. FillWithPattern
 * follows the input event to its view and engine, asks PasteTargetUsable, lets PasteFillInfo work
 * out the fill settings and mipmap level, and hands FillTexture the one tile that matches the
 * source's depth.
 */
#include "panels/brush/PatternPaste.h"

#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "edit/TextureFill.h"
#include "view/MangaView.h"

namespace reru {

TPatternPasteRefusal PatternPasteRefusal(const CMangaEngine* engine)
{
    const CMangaLayer* layer = engine != nullptr ? engine->GetCurrentLayer() : nullptr;
    if (layer == nullptr)
        return TPatternPasteRefusal::kNoLayer;
    if (layer->IsVector() || layer->IsFolder())
        return TPatternPasteRefusal::kNoPixels;
    if (layer->Locked())
        return TPatternPasteRefusal::kLocked;
    if (!layer->Visible())
        return TPatternPasteRefusal::kHidden;
    return TPatternPasteRefusal::kNone;
}

bool PasteTargetUsable(const CMangaEngine* engine)
{
    return PatternPasteRefusal(engine) == TPatternPasteRefusal::kNone;
}

void FillWithPattern(IMangaInput* event, CPatternPasteSource& source, const TPasteSettings& settings,
                     int originX, int originY, TProgressFunc progress)
{
    // A missing event or view ends up as a null engine, which the check below refuses like a
    // missing layer.
    CMangaView* view = event != nullptr ? event->GetView() : nullptr;
    CMangaEngine* engine = view != nullptr ? view->GetEngine() : nullptr;
    if (!PasteTargetUsable(engine))
        return;
    // The current layer is used without a null test, which holds only because the check above has
    // passed.
    const bool protectAlpha = engine->GetCurrentLayer()->ProtectAlpha();
    int level = 0;
    TFilterTextureInfo info = PasteFillInfo(settings, source.depth, originX, originY, protectAlpha, level);
    info.progress = progress;
    switch (source.depth) {
    case 32: {
        // When the mipmap has no picture for the level, the full-size tiled one is used instead.
        const CImageTile32* tile = source.mipmap32.Level(level);
        FillTexture(event, tile != nullptr ? tile : &source.tiled32, nullptr, nullptr, info);
        break;
    }
    case 8: {
        const CImageTile8* tile = source.mipmap8.Level(level);
        FillTexture(event, nullptr, tile != nullptr ? tile : &source.tiled8, nullptr, info);
        break;
    }
    // One-bit sources have no mipmap here, so the computed level is not used.
    case 1:
        FillTexture(event, nullptr, nullptr, &source.tiled1, info);
        break;
    default:
        break;
    }
}

} // namespace reru
