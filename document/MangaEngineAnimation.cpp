#include "document/MangaEngineAnimation.h"

namespace reru {

CMangaEngineAnimation::CMangaEngineAnimation(CMangaEngine* engine) : engine_(engine)
{
    prevMip_.Attach(&prevMask_);
    nextMip_.Attach(&nextMask_);
}

} // namespace reru
