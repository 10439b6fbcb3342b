#pragma once

#include <cstdint>
#include <string>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "tests/foundation/ProgressReports.h"
#include "tests/foundation/ScopedLanguage.h"

namespace dt {

// The millisecond clock under the test's hand for the fixture's lifetime. Progress reports are
// held back for 100 ms after the last one the process made: the clock's first report is not held
// back by one an earlier test made at a nearby time, as a new process has made none.
class ManualClock {
public:
    explicit ManualClock(uint32_t start = 500000) : now_(start)
    {
        previous_ = plat::InstallTickSource([this] { return now_; });
        tvtest::ForgetEarlierProgressReports(start);
    }
    ~ManualClock() { plat::InstallTickSource(previous_); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Set(uint32_t ms) { now_ = ms; }
    void Advance(uint32_t ms) { now_ += ms; }
    uint32_t Now() const { return now_; }

private:
    uint32_t now_;
    plat::TickSource previous_;
};

// The user-interface language for the fixture's lifetime (1 English).
using tvtest::ScopedLanguage;

// Adds a layer of the kind at the top, canvas-sized, with an id and a
// parent; it becomes current.
inline reru::CMangaLayer* AddLayer(reru::CMangaEngine& engine, int id, int parentId = -1,
                                   int kind = reru::CMangaLayer::k32bpp)
{
    int index = 0;
    reru::CMangaLayer* layer = engine.GetLayers().Add(index);
    if (!layer)
        return nullptr;
    layer->SetEngine(&engine);
    layer->SetSize(engine.GetWidth(), engine.GetHeight());
    layer->SetType(kind);
    layer->SetId(id);
    layer->SetParentId(parentId);
    engine.SetCurrentLayer(index);
    return layer;
}

} // namespace dt
