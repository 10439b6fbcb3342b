#pragma once

// A document fixture for the layer-list commands: layers built by name,
// kind and folder, and the list read back as text.

#include <string>

#include "foundation/MessageTable.h"
#include "tests/edit/EditTestSupport.h"

namespace et {

// The English names and messages for the fixture's lifetime.
struct EnglishMessages {
    EnglishMessages() : previous(reru::GetLanguage()) { reru::SetLanguage(1); }
    ~EnglishMessages() { reru::SetLanguage(previous); }
    EnglishMessages(const EnglishMessages&) = delete;
    EnglishMessages& operator=(const EnglishMessages&) = delete;
    int previous;
};

struct LayerFixture : EditFixture {
    explicit LayerFixture(int w = 64, int h = 64) : EditFixture(w, h) {}

    // A layer named `name` (one letter in most tests) on top, inside the
    // folder with that name when one is given; folders are open.
    reru::CMangaLayer* Layer(int kind, const std::wstring& name, const std::wstring& folder = L"")
    {
        reru::CMangaLayer* layer = AddLayer(kind);
        layer->SetName(name);
        if (kind == reru::CMangaLayer::kFolder)
            layer->SetFolderOpen(true);
        if (!folder.empty())
            layer->SetParentId(Named(folder)->GetId());
        return layer;
    }

    // The layers join the folder (build the members first, then the folder
    // above them).
    void Into(const std::wstring& folder, std::initializer_list<const wchar_t*> members)
    {
        for (const wchar_t* name : members)
            Named(name)->SetParentId(Named(folder)->GetId());
    }

    reru::CMangaLayer* Named(const std::wstring& name) const
    {
        for (int i = 0; i < engine.GetLayers().Count(); ++i)
            if (engine.GetLayer(i)->GetName() == name)
                return engine.GetLayer(i);
        return nullptr;
    }

    int IndexOf(const std::wstring& name) const
    {
        const reru::CMangaLayer* layer = Named(name);
        return layer ? engine.GetIndexById(layer->GetId()) : -1;
    }

    // Only these layers selected; the first one is current.
    void Select(std::initializer_list<const wchar_t*> names)
    {
        bool first = true;
        for (const wchar_t* name : names) {
            const int i = IndexOf(name);
            if (first)
                engine.SetCurrentLayer(i);
            else
                engine.GetLayers().Flags().Set(i, true);
            first = false;
        }
        engine.GetLayers().ValidateSelection();
    }

    // Names bottom to top, each followed by its folder's name in brackets
    // when it has one: "a[F] F b".
    std::string Stack() const
    {
        std::string s;
        for (int i = 0; i < engine.GetLayers().Count(); ++i) {
            const reru::CMangaLayer* layer = engine.GetLayer(i);
            if (!s.empty())
                s += ' ';
            s += Narrow(layer->GetName());
            if (layer->GetParentId() != -1) {
                const reru::CMangaLayer* parent = engine.GetLayerById(layer->GetParentId());
                s += "[" + (parent ? Narrow(parent->GetName()) : std::string("?")) + "]";
            }
        }
        return s;
    }

    // Selection flags bottom to top as 0 and 1.
    std::string SelectedFlags() const
    {
        std::string s;
        for (int i = 0; i < engine.GetLayers().Count(); ++i)
            s += engine.GetLayers().IsSelected(i) ? '1' : '0';
        return s;
    }

    std::string CurrentName() const
    {
        const reru::CMangaLayer* layer = engine.GetCurrentLayer();
        return layer ? Narrow(layer->GetName()) : std::string();
    }

    int Redo()
    {
        int32_t kind = -1;
        reru::CMangaUndo::Apply(reru::CMangaUndo::kRedo, nullptr, &engine, &view, &undo, kind);
        return kind;
    }

    int LastKind() const { return undo.NextUndo() ? undo.NextUndo()->kind : -1; }

    static std::string Narrow(const std::wstring& w)
    {
        std::string s;
        for (wchar_t c : w)
            s += c < 128 ? char(c) : '?';
        return s;
    }

    EnglishMessages english;
};

} // namespace et
