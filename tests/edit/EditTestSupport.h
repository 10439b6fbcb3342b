#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace et {

// The input handler as the edit commands see it: a view, the tool settings
// and the undo history.
class TestInput : public reru::IMangaInput {
public:
    reru::CMangaView* GetView() const override { return view; }
    reru::CMangaControl* GetControl() const override { return control; }
    reru::CMangaUndo* GetUndo() const override { return undo; }

    reru::CMangaView* view = nullptr;
    reru::CMangaControl* control = nullptr;
    reru::CMangaUndo* undo = nullptr;
};

// A w x h document without layers, its view, tool settings and history.
struct EditFixture {
    explicit EditFixture(int w = 256, int h = 256) : engine(nullptr, &system)
    {
        engine.Reset(w, h);
        view.SetEngine(&engine);
        input.view = &view;
        input.control = &control;
        input.undo = &undo;
    }

    // A canvas-sized layer of the kind on top; it becomes current.
    reru::CMangaLayer* AddLayer(int kind)
    {
        int index = 0;
        reru::CMangaLayer* layer = engine.GetLayers().Add(index);
        layer->SetEngine(&engine);
        layer->SetSize(engine.GetWidth(), engine.GetHeight());
        layer->SetType(kind);
        layer->SetId(engine.GetNextId());
        engine.SetCurrentLayer(index);
        return layer;
    }

    reru::CImageTile8& Selection() { return engine.GetSelects().ActiveItem()->GetImage(); }

    // One step back; the record's kind, -1 when nothing was undone.
    int Undo()
    {
        int32_t kind = -1;
        reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, nullptr, &engine, &view, &undo, kind);
        return kind;
    }
    // One step forward again; the record's kind, -1 when nothing was redone.
    int Redo()
    {
        int32_t kind = -1;
        reru::CMangaUndo::Apply(reru::CMangaUndo::kRedo, nullptr, &engine, &view, &undo, kind);
        return kind;
    }

    std::string LastLabel() const { return undo.NextUndo() ? undo.NextUndo()->label : std::string(); }

    reru::CMangaSystem system;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaControl control;
    reru::CMangaUndo undo;
    TestInput input;
};

// Every pixel of a mask, row by row, and how many are at least v.
inline std::vector<uint8_t> MaskPixels(const reru::CImageTile8& mask)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            out.push_back(mask.GetPixel(x, y));
    return out;
}
inline int CountAtLeast(const reru::CImageTile8& mask, uint8_t v)
{
    int n = 0;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            n += mask.GetPixel(x, y) >= v;
    return n;
}

inline uint8_t Alpha(uint32_t c) { return uint8_t(c >> 24); }
inline uint8_t Red(uint32_t c) { return uint8_t(c >> 16); }

} // namespace et
