#pragma once
// A document of named layers (the edit tests' fixture) in front of a layer list view of the
// panel's list size, with a scroll bar, a window that keeps the last picture shown, held keys
// and pointer helpers in list coordinates.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "image/Image32.h"
#include "panels/tools/LayerListView.h"
#include "platform/Keys.h"
#include "forms/ListCtrls.h"
#include "tests/edit/LayerTestSupport.h"
#include "tests/forms/FormsTestApp.h"

namespace lt {

constexpr int H = reru::CMangaViewLayer::RowHeight;

struct Window : reru::ILayerListWindow {
    void ShowList(const reru::CImageViewWin32& list, int x, int y) override
    {
        ++shown;
        at = {x, y};
        picture.Resize(list.Width(), list.Height());
        picture.Blt(0, 0, list);
    }
    int shown = 0;
    TPoint at{-1, -1};
    reru::CImage32 picture;
};

// Keys held for a scope.
struct Keys {
    Keys(std::initializer_list<int> keys) : held(keys)
    {
        for (int vk : held)
            plat::SetKeyDown(vk, true);
    }
    ~Keys()
    {
        for (int vk : held)
            plat::SetKeyDown(vk, false);
    }
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;
    std::vector<int> held;
};

class ListFixture : public et::LayerFixture {
public:
    ListFixture()
    {
        FormsApp();
        plat::ReleaseAllKeys();
        bar = new TScrollBar(nullptr, sbVertical);
        list.SetScrollBar(bar, 73);
    }
    ~ListFixture()
    {
        plat::ReleaseAllKeys();
        TObject::Free(bar);
    }

    // The panel's list area at its design size.
    void Layout(int w = 217, int h = 251) { list.Resize(&window, &view, w, h); }

    uint32_t Press(int x, int y, int button = 1)
    {
        hit.Reset();
        return list.MouseDown(&window, &view, x, y, button, hit);
    }
    uint32_t Move(int x, int y) { return list.MouseMove(&view, x, y); }
    uint32_t Release(int x, int y, int button = 1)
    {
        return list.MouseUp(&window, &view, &undo, x, y, button, hit);
    }
    // A drag of the row body from one list point to another, drawn at the end as the panel does.
    uint32_t Drag(int y0, int y1, int x = 120)
    {
        Press(x, y0);
        Move(x, y1);
        list.Draw(&window, &view);
        return Release(x, y1);
    }
    // Rows counted from the top; the list is not scrolled.
    static int RowY(int row, int offset = 20) { return row * H + offset; }

    // `n` 32-bit layers named L0 .. L(n-1), bottom to top.
    void Numbered(int n)
    {
        for (int i = 0; i < n; ++i)
            Layer(reru::CMangaLayer::k32bpp, L"L" + std::to_wstring(i));
    }

    int UndoSteps() const { return undo.GetCount(); }

    reru::CMangaViewLayer list;
    Window window;
    TScrollBar* bar = nullptr;
    reru::TLayerViewHit hit;
};

} // namespace lt
