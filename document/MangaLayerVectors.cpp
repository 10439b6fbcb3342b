#include "document/MangaLayer.h"

#include "document/MangaEngine.h"
#include "document/PlaneShrink.h"
#include "document/VectorDrawOption.h"

namespace reru {

// The picture is drawn for the whole canvas at its own scale, guides hidden,
// as the navigator and thumbnails show the finished page.
void CMangaLayer::RenderVectors()
{
    if (kind_ != kVector)
        return;
    vectorImage_.Fill(0);
    if (engine_ && engine_->GetWidth() > 0 && engine_->GetHeight() > 0) {
        TVectorDrawOption option;
        option.scaleX = double(vectorImage_.Width()) / engine_->GetWidth();
        option.scaleY = double(vectorImage_.Height()) / engine_->GetHeight();
        option.aaMode = prop_.aa;
        option.hideGuides = true;
        for (int k = 0; k < vectors_.Count(); ++k) {
            CMangaVector* object = vectors_.Get(k);
            if (!object->IsVisible())
                continue;
            object->SetEngine(engine_);
            object->Render(vectorImage_, option);
        }
    }
    ShrinkImageToImage32(thumbnail32_, vectorImage_, 0, 0, vectorImage_.Width(), vectorImage_.Height(), true);
}

} // namespace reru
