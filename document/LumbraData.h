#pragma once

// One open document with its undo history.

#include <memory>

#include "document/MangaEngine.h"
#include "document/MangaUndo.h"

namespace reru {

class LumbraData {
public:
    // A new empty document of the manager, and an empty history.
    LumbraData();
    ~LumbraData();
    LumbraData(const LumbraData&) = delete;
    LumbraData& operator=(const LumbraData&) = delete;

    // Takes the document in place of the present one, which is deleted; the
    // history stays. Null is refused.
    void SetEngine(std::unique_ptr<CMangaEngine> engine);
    CMangaEngine* GetEngine() const { return engine_.get(); }
    CMangaUndo* GetUndo() const { return undo_.get(); }

private:
    // Declared in this order so that the history goes first.
    std::unique_ptr<CMangaEngine> engine_;
    std::unique_ptr<CMangaUndo> undo_;
};

} // namespace reru
