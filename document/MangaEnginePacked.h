#pragma once

// A whole document kept by the undo history (settings, canvas, every layer
// packed, the active selection and the current layer), or only a range or
// list of its layers.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/MangaLayerPacked.h"
#include "document/TilePacker.h"

namespace reru {

class CMangaEngine;

class CMangaEnginePacked {
public:
    explicit CMangaEnginePacked(int32_t method = CTilePacker32::kMethodSnappy);
    ~CMangaEnginePacked();
    CMangaEnginePacked(const CMangaEnginePacked&) = delete;
    CMangaEnginePacked& operator=(const CMangaEnginePacked&) = delete;

    // The whole document. False, and nothing kept, when memory ran out.
    bool Capture(const CMangaEngine& engine);
    // Layers first .. last, or the listed ones in list order; no selection,
    // no current layer. Indices outside the stack are kept as nothing and
    // restore nothing.
    bool CaptureRange(const CMangaEngine& engine, int first, int last);
    bool CaptureList(const CMangaEngine& engine, const std::vector<int32_t>& indices);

    // Every restore checks all it holds first and changes nothing when some
    // part does not decode (false). The whole form replaces the structure,
    // every layer, the active selection and the current layer.
    bool Restore(CMangaEngine& engine) const;
    // Packed layer i into live layer first + i, or into indices[i]; live
    // layers that do not exist are skipped.
    bool RestoreRange(CMangaEngine& engine, int first) const;
    bool RestoreList(CMangaEngine& engine, const std::vector<int32_t>& indices) const;

    bool IsWhole() const { return engine_ && selection_; }
    const CMangaEngine* GetEngine() const { return engine_.get(); }
    int32_t GetCount() const { return count_; }
    int32_t GetCurrent() const { return current_; }
    const CMangaLayerPacked* GetLayer(int i) const;
    const CTilePacker8* GetSelection() const { return selection_.get(); }
    int32_t GetSelWidth() const { return selWidth_; }
    int32_t GetSelHeight() const { return selHeight_; }
    int32_t GetSelKind() const { return selKind_; }

    // 0 for the range and list forms; otherwise the engine copy, the
    // selection and every layer.
    uint64_t GetSize() const;
    void Clear();

private:
    // The engine copy with the live document's structure, and its layers
    // captured from the given indices.
    bool CaptureLayers(const CMangaEngine& engine, const std::vector<int32_t>& indices);
    bool CheckLayers() const;
    bool RestoreInto(CMangaEngine& engine, const std::vector<int32_t>& targets) const;

    std::unique_ptr<CMangaEngine> engine_;
    std::vector<std::unique_ptr<CMangaLayerPacked>> layers_;
    int32_t method_;
    int32_t count_ = 0;
    int32_t current_ = 0;
    std::unique_ptr<CTilePacker8> selection_;
    int32_t selWidth_ = 0;
    int32_t selHeight_ = 0;
    int32_t selKind_ = 0;
    // Which mask was active, so that the mask goes back to the same one.
    int32_t selIndex_ = -1;
};

} // namespace reru
