#pragma once

// A private bundle of the engine objects a document window normally gets from
// the application: document, view, navigator, tool state, snapping, input
// handler, settings and undo history. The developer tools draw into it off
// screen; the application's documents, settings and undo history stay as they
// are (only the process-wide current-tool record is shared).

#include <memory>

namespace reru {

class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CMangaEvent;
class CMangaNaviView;
class CMangaSystem;
class CMangaTool;
class CMangaUndo;
class CMangaView;
class LumbraData;

class CMangaEngineSet {
public:
    static constexpr int kFirstWidth = 500;
    static constexpr int kFirstHeight = 700;

    // A 500 x 700 document with one 32-bit layer, no grid, no ruler, and the
    // control's curve interpolation of stroke points off.
    CMangaEngineSet();
    ~CMangaEngineSet();
    CMangaEngineSet(const CMangaEngineSet&) = delete;
    CMangaEngineSet& operator=(const CMangaEngineSet&) = delete;

    CMangaEngine* GetEngine() const { return engine_.get(); }
    CMangaView* GetView() const { return view_.get(); }
    CMangaNaviView* GetNavi() const { return navi_.get(); }
    CMangaEvent* GetEvent() const { return event_.get(); }
    CMangaControl* GetControl() const { return control_.get(); }
    CMangaAlign* GetAlign() const { return align_.get(); }
    CMangaSystem* GetSystem() const { return system_.get(); }
    CMangaUndo* GetUndo() const;
    CMangaTool* CurrentTool() const;

    // The view's window size in pixels.
    void SetViewSize(int width, int height);
    // An empty document of one 32-bit layer at the resolution (0 or less
    // gives 600 dpi); the undo history emptied, zoom 1.0, no rotation.
    void NewDocument(int width, int height, int dpi);
    // The same with a 1-bit layer, keeping the resolution.
    void NewDocument1(int width, int height);

private:
    void NewDocumentOfKind(int width, int height, int kind);

    // Declared so that the document and view go before the undo history,
    // settings and tool state they point to.
    std::unique_ptr<CMangaAlign> align_;
    std::unique_ptr<CMangaControl> control_;
    std::unique_ptr<CMangaSystem> system_;
    std::unique_ptr<LumbraData> data_;
    std::unique_ptr<CMangaEngine> engine_;
    std::unique_ptr<CMangaView> view_;
    std::unique_ptr<CMangaNaviView> navi_;
    std::unique_ptr<CMangaEvent> event_;
};

} // namespace reru
