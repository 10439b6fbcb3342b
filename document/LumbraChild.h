#pragma once

// The controller of one document window: it owns the window's document with
// its history, its canvas view and its input handler, keeps the pointers that
// are down, hands single-pointer input to the input handler and turns two
// fingers into panning and pinch zoom of the view.
//
// The window calls the three pointer handlers: mouse buttons with source 3
// (left), 5 (right) or 4 (middle) and id -1, touch points with source 0 and
// their own id. Each returns the input handler's refresh word, or 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/LumbraData.h"
#include "document/MangaInputInterface.h"
#include "document/MangaViewInterface.h"

namespace reru {

class LumbraChild {
public:
    // Pointer sources.
    static constexpr int32_t kSourceFinger = 0;
    static constexpr int32_t kSourcePen = 1;
    static constexpr int32_t kSourceEraser = 2;
    static constexpr int32_t kSourceLeft = 3;
    static constexpr int32_t kSourceMiddle = 4;
    static constexpr int32_t kSourceRight = 5;
    // A gesture preview is drawn at most this often (milliseconds).
    static constexpr uint32_t kPreviewIntervalMs = 30;

    // One pointer that is down.
    struct TouchEvent {
        double x = 0.0;
        double y = 0.0;
        double pressure = 0.0;
        double startX = 0.0;
        double startY = 0.0;
        double startPressure = 0.0;
        uint32_t tick = 0;
        int32_t id = 0;
        int32_t source = 0;
    };

    // A new document, a view showing it and an input handler bound to both,
    // from the installed factories.
    LumbraChild();
    ~LumbraChild();
    LumbraChild(const LumbraChild&) = delete;
    LumbraChild& operator=(const LumbraChild&) = delete;

    // Takes a loaded document in place of the present one and shows it; the
    // history stays.
    void SetEngine(std::unique_ptr<CMangaEngine> engine);
    CMangaEngine* GetEngine() const { return data_->GetEngine(); }
    LumbraData* GetData() const { return data_.get(); }
    IMangaView* GetView() const { return view_.get(); }
    IMangaInput* GetEvent() const { return event_.get(); }

    int GetTouchCount() const { return int(touches_.size()); }
    // A copy of entry i; an empty entry outside the list.
    TouchEvent GetTouch(int index) const;
    int32_t GetMouseDowns() const { return mouseDowns_; }
    bool IsGestureActive() const { return gestureActive_; }
    double GetGestureScale() const { return gestureScale_; }
    uint32_t GetLastGestureTick() const { return lastGestureTick_; }

    uint32_t PointerDown(IRedrawTarget* window, double x, double y, double pressure, int32_t id, int32_t source);
    uint32_t PointerMove(IRedrawTarget* window, double x, double y, double pressure, int32_t id);
    uint32_t PointerUp(IRedrawTarget* window, double x, double y, double pressure, int32_t id);

    // The pointer kind the input handler gets for a source, and for the last
    // entry with an id (the kind of an unknown pointer when there is none).
    static int32_t KindOfSource(int32_t source);
    int32_t KindOf(int32_t id) const;
    // The debug log's label of a source ("Finger, ", ...); empty for others.
    static const char* SourceLabel(int32_t source);

private:
    TouchEvent* Find(int32_t id);
    bool AnyOfSource(int32_t source) const;
    // Mean start and current positions of the first two entries.
    void StartCentroid(double& x, double& y) const;
    void CurrentCentroid(double& x, double& y) const;
    void UpdateScale();
    // The view zoomed by the gesture's scale about the point under the start
    // centroid, which moves under the current centroid; redrawn.
    void ShowGestureView(IRedrawTarget* window);

    std::unique_ptr<LumbraData> data_;
    std::unique_ptr<IMangaInput> event_;
    std::unique_ptr<IMangaView> view_;
    std::vector<TouchEvent> touches_;
    bool gestureActive_ = false;
    uint32_t lastGestureTick_ = 0;
    int32_t mouseDowns_ = 0;
    double gestureScale_ = 1.0;
};

} // namespace reru
