#pragma once

// What the document side asks of a document window's input handler, which
// sits above it: the window's controller binds it to the window's view and
// document and hands it single-pointer input; editing cancels a stroke under
// way through it. The input handler implements this; the application installs
// a factory that makes real ones. Without one, CreateMangaInput gives a
// handler that draws nothing and answers 0.

#include <cstdint>
#include <functional>
#include <memory>

namespace reru {

class CMangaControl;
class CMangaTool;
class CMangaUndo;
class CMangaView;
class IMangaView;
class IRedrawTarget;
class LumbraData;

class IMangaInput {
public:
    // Pointer kinds: 0 none, 1 primary (draws), 2 secondary (right button),
    // 4 middle button.
    static constexpr int32_t kPointerNone = 0;
    static constexpr int32_t kPointerPrimary = 1;
    static constexpr int32_t kPointerSecondary = 2;
    static constexpr int32_t kPointerMiddle = 4;

    virtual ~IMangaInput() = default;
    // Keeps the four objects it works with.
    virtual void Bind(IMangaView* /*view*/, CMangaTool* /*tool*/, LumbraData* /*data*/, CMangaControl* /*control*/) {}
    // What the editing operations work on: the window's canvas view (which
    // leads to the document engine), the shared tool settings and the
    // document's undo history. Null while not bound.
    virtual CMangaView* GetView() const { return nullptr; }
    virtual CMangaControl* GetControl() const { return nullptr; }
    virtual CMangaUndo* GetUndo() const { return nullptr; }
    // A brush stroke is under way (from its pen-down until it ends or is
    // cancelled).
    virtual bool IsDrawing() const { return false; }
    // A pointer button is held on the canvas (a tool drag is under way);
    // commands that change the layer under the drag wait for its end.
    virtual bool IsPressed() const { return false; }
    // Ends a stroke under way without keeping it: its rectangle comes back
    // from the working copies and the view is redrawn there.
    virtual void CancelStroke(IRedrawTarget* /*window*/) {}
    // The current tool's actions for a pointer of that kind at a window
    // point (client pixels); each returns the tool windows to refresh.
    virtual uint32_t MouseDown(IRedrawTarget* /*window*/, int32_t /*kind*/, double /*x*/, double /*y*/,
                               double /*pressure*/, double /*value2*/)
    {
        return 0;
    }
    virtual uint32_t MouseMove(IRedrawTarget* /*window*/, int32_t /*kind*/, double /*x*/, double /*y*/,
                               double /*pressure*/, double /*value2*/)
    {
        return 0;
    }
    virtual uint32_t MouseUp(IRedrawTarget* /*window*/, int32_t /*kind*/, double /*x*/, double /*y*/,
                             double /*pressure*/, double /*value2*/)
    {
        return 0;
    }
};

using TMangaInputFactory = std::function<std::unique_ptr<IMangaInput>()>;

// Returns the factory it replaces; an empty one restores the default.
TMangaInputFactory InstallMangaInputFactory(TMangaInputFactory factory);
// A new input handler from the installed factory.
std::unique_ptr<IMangaInput> CreateMangaInput();

} // namespace reru
