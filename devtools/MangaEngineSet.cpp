/*
 * Builds a private working set: a document engine with its view, navigator and input handler,
 * joined by raw pointers to one another and to the tool from GetMangaTool. The constructor makes
 * each part before the one that is given its address. The remaining methods hand out parts, pass
 * on a new view size or replace the document, clearing the undo history first.
 */
#include "devtools/MangaEngineSet.h"

#include "document/LumbraData.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "panels/tools/MangaNaviView.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"
#include "view/MangaViewInfo.h"

namespace reru {

CMangaEngineSet::CMangaEngineSet()
{
    align_ = std::make_unique<CMangaAlign>();
    control_ = std::make_unique<CMangaControl>();
    system_ = std::make_unique<CMangaSystem>();
    data_ = std::make_unique<LumbraData>();
    engine_ = std::make_unique<CMangaEngine>(align_.get(), system_.get());
    engine_->NewDocument(kFirstWidth, kFirstHeight, CMangaLayer::k32bpp);
    view_ = std::make_unique<CMangaView>();
    view_->SetEngine(engine_.get());
    navi_ = std::make_unique<CMangaNaviView>();
    // GetUndo reads data_, so data_ must already be made when this line runs.
    navi_->Setup(view_.get(), 128, 128, true, GetUndo()->GetSerial(), true);
    event_ = std::make_unique<CMangaEvent>();
    event_->Bind(view_.get(), CurrentTool(), data_.get(), control_.get());
    system_->GetGrid().GridShow = false;
    system_->SetRulerShow(false);
    control_->curveInterpolation = 0;
}

// Members go in reverse order: the input handler and navigator first, then
// the view and document, then what they point to.
CMangaEngineSet::~CMangaEngineSet() = default;

CMangaUndo* CMangaEngineSet::GetUndo() const { return data_->GetUndo(); }

CMangaTool* CMangaEngineSet::CurrentTool() const { return &GetMangaTool(); }

void CMangaEngineSet::SetViewSize(int width, int height) { view_->GetViewEvent()->Resize(width, height); }

void CMangaEngineSet::NewDocumentOfKind(int width, int height, int kind)
{
    // Done before the document is replaced, so that no undo step made on the old document is left
    // for the new one.
    GetUndo()->Clear();
    engine_->NewDocument(width, height, kind);
}

void CMangaEngineSet::NewDocument(int width, int height, int dpi)
{
    NewDocumentOfKind(width, height, CMangaLayer::k32bpp);
    engine_->SetDpi(dpi);
    view_->GetInfo()->ResetZoom();
    view_->GetInfo()->SetAngle(0.0);
}

void CMangaEngineSet::NewDocument1(int width, int height)
{
    // Read before the document is replaced and set again afterwards, so the new 1-bit document
    // keeps the old resolution.
    const int dpi = engine_->GetDpi();
    NewDocumentOfKind(width, height, CMangaLayer::k1bpp);
    engine_->SetDpi(dpi);
    view_->GetInfo()->ResetZoom();
    view_->GetInfo()->SetAngle(0.0);
}

} // namespace reru
