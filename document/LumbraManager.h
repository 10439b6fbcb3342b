#pragma once

// The process-wide manager of the application core: it owns what every
// document shares (the snap and ruler state, the tool and colour state, the
// global settings) and makes document engines. It is made on first use and
// lives until the process ends.

#include <cstdint>
#include <functional>
#include <memory>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"

namespace reru {

class CMangaControl;
class CMangaTool;

// The tool and colour state sits above the document; the application
// installs how it is made. The holder frees it however it was made.
using TMangaControlFactory = std::function<std::shared_ptr<CMangaControl>()>;
// Returns the factory it replaces. Only a manager made after the call uses it.
TMangaControlFactory InstallMangaControlFactory(TMangaControlFactory factory);

class LumbraManager {
public:
    // Display modes and the view switches each sets.
    static constexpr int32_t kModeScrollCache = 0;
    static constexpr int32_t kModePlain = 1;
    static constexpr int32_t kModeTileCache = 2;

    // The single manager, made on the first call.
    static LumbraManager* GetInstance();

    // A manager of its own (tests); the application uses GetInstance.
    LumbraManager();
    ~LumbraManager();
    LumbraManager(const LumbraManager&) = delete;
    LumbraManager& operator=(const LumbraManager&) = delete;

    CMangaAlign* GetAlign() const { return align_.get(); }
    // Null until the application installed the factory.
    CMangaControl* GetControl() const { return control_.get(); }
    CMangaSystem* GetSystem() const { return system_.get(); }
    // The process-wide current-tool record.
    CMangaTool* GetTool() const;

    // Stores the mode and sets the view switches of the settings: mode 0 the
    // margin buffer, scroll cache and scroll redraw; 1 none; 2 the tile cache
    // only. Other modes are stored and change no switch.
    void SetMode(int32_t mode);
    int32_t GetMode() const { return mode_; }
    // A finger acts as the primary button.
    void SetTouchAsPen(bool on) { touchAsPen_ = on; }
    bool IsTouchAsPen() const { return touchAsPen_; }

    // A new empty document sharing the manager's snap state and settings.
    std::unique_ptr<CMangaEngine> CreateEngine() const;
    // A new document from the one picture given (the others null), at the
    // resolution.
    std::unique_ptr<CMangaEngine> CreateEngineFromTiles(const CImageTile32* image32, const CImageTile8* image8,
                                                        const CImageTile1* image1, int dpi) const;
    std::unique_ptr<CMangaEngine> CreateEngineFromImages(const CImage32* image32, const CImage8* image8,
                                                         const CImage1* image1, int dpi) const;

private:
    std::unique_ptr<CMangaAlign> align_;
    std::shared_ptr<CMangaControl> control_;
    std::unique_ptr<CMangaSystem> system_;
    int32_t mode_ = 0;
    bool touchAsPen_ = false;
};

} // namespace reru
