/*
 * Pairs an engine made by the process-wide manager with an undo history that stays when the engine
 * is replaced.
 */
#include "document/LumbraData.h"

#include "document/LumbraManager.h"

namespace reru {

LumbraData::LumbraData()
    : engine_(LumbraManager::GetInstance()->CreateEngine()), undo_(std::make_unique<CMangaUndo>())
{
}

LumbraData::~LumbraData() = default;

void LumbraData::SetEngine(std::unique_ptr<CMangaEngine> engine)
{
    if (engine)
        engine_ = std::move(engine);
}

} // namespace reru
