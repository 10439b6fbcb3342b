#pragma once

// The document-wide state of one open document apart from its layers: name,
// canvas size, resolution, background, comic guide frame and guide lines,
// save facts, the navigator's pictures, the brush work images, the working
// copies of the current layer and selection, and the modifier keys the input
// side records for the drawing code. Only the engine derives from it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaDensity.h"
#include "image/Image32.h"
#include "image/ImageTile.h"

namespace reru {

class CMangaAlign;
class CMangaSystem;

// The comic guide frame: lengths in centimetres.
struct TComicGuide {
    bool visible = false;
    // A frame is defined for the document; only then is it stored.
    bool enabled = false;
    bool spread = false;
    double nuritashi = 0.3; // bleed beyond the finished size
    double innerWidth = 5.0;
    double innerHeight = 5.0;
    double outerWidth = 10.0;
    double outerHeight = 10.0;
    double spineWidth = 0.0;

    friend bool operator==(const TComicGuide&, const TComicGuide&) = default;
};

// One guide line: dir 0 vertical at x = pos, 1 horizontal at y = pos.
struct CMangaGuideData {
    int32_t dir = 0;
    double pos = 0.0;

    friend bool operator==(const CMangaGuideData&, const CMangaGuideData&) = default;
};

class CMangaCore {
public:
    static constexpr int kDefaultDpi = 600;

    CMangaCore(const CMangaCore&) = delete;
    CMangaCore& operator=(const CMangaCore&) = delete;

    CMangaAlign* GetAlign() const { return align_; }
    CMangaSystem* GetSystem() const { return system_; }

    std::wstring GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // 0 or less stores 600.
    void SetDpi(int dpi) { dpi_ = dpi > 0 ? dpi : kDefaultDpi; }
    int GetDpi() const { return dpi_; }
    bool IsTransBG() const { return checkerBG_; }
    void SetCheckerBG(bool transparent) { checkerBG_ = transparent; }
    // 0xAARRGGBB; files keep only red, green and blue.
    uint32_t& BgColor() { return bgColor_; }
    uint32_t BgColor() const { return bgColor_; }

    bool IsModified() const { return modified_; }
    void MarkModified() { modified_ = true; }
    void ClearModified() { modified_ = false; }
    // Seconds since 1970 of the first save; 0 before it.
    int32_t GetCreateTime() const { return createTime_; }
    void SetCreateTime(int32_t seconds) { createTime_ = seconds; }
    int32_t GetRevision() const { return revision_; }
    void SetRevision(int32_t revision) { revision_ = revision; }
    void IncrementRevision() { ++revision_; }

    TComicGuide& GetComicGuide() { return comicGuide_; }
    const TComicGuide& GetComicGuide() const { return comicGuide_; }
    std::vector<CMangaGuideData>& GetGuides() { return guides_; }
    const std::vector<CMangaGuideData>& GetGuides() const { return guides_; }
    // Throws std::out_of_range ("invalid vector<T> subscript") for an index
    // outside the list.
    const CMangaGuideData& GetGuide(int index) const;

    CImage32& GetNavigatorImage() { return *naviImage_; }
    CImage32& GetReducedImage() { return *reducedImage_; }
    const CImage32& GetNavigatorImage() const { return *naviImage_; }
    const CImage32& GetReducedImage() const { return *reducedImage_; }
    double GetReducedScale() const { return reducedScale_; }
    void SetReducedScale(double scale) { reducedScale_ = scale; }
    // Copies of both navigator pictures and the scale, and their way back.
    double SaveNavigatorImages(CImage32& navi, CImage32& reduced) const;
    void RestoreNavigatorImages(const CImage32& navi, const CImage32& reduced, double scale);

    CImageTile32& GetLayerBackup32() { return layerBackup32_; }
    CImageTile8& GetLayerBackup8() { return layerBackup8_; }
    CImageTile1& GetLayerBackup1() { return layerBackup1_; }
    CImageTile8& GetSelectBackup() { return selectBackup_; }
    CMangaDensity& GetDensity() { return density_; }
    const CImageTile32& GetLayerBackup32() const { return layerBackup32_; }
    const CImageTile8& GetLayerBackup8() const { return layerBackup8_; }
    const CImageTile1& GetLayerBackup1() const { return layerBackup1_; }
    const CImageTile8& GetSelectBackup() const { return selectBackup_; }
    const CMangaDensity& GetDensity() const { return density_; }
    // Empties every brush work image; a stroke's end or cancel calls it.
    void ClearDensity();

    // Shift and Ctrl as they are now; the canvas key handlers call it.
    void UpdateModifierKeys();
    bool IsShiftDown() const { return shiftDown_; }
    bool IsCtrlDown() const { return ctrlDown_; }
    // Shift and Ctrl at the start of the current drag.
    void SetDragShift(bool down) { dragShift_ = down; }
    void SetDragCtrl(bool down) { dragCtrl_ = down; }
    bool IsDragShift() const { return dragShift_; }
    bool IsDragCtrl() const { return dragCtrl_; }

    // Takes the other document's settings (name, comic guide, guides, save
    // facts, size, resolution, background); layers and pictures stay.
    void CopySettings(const CMangaCore& other);

protected:
    CMangaCore(CMangaAlign* align, CMangaSystem* system);
    ~CMangaCore();

    void SetSize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }

private:
    CMangaAlign* align_;
    CMangaSystem* system_;
    TComicGuide comicGuide_;
    bool modified_ = false;
    std::wstring name_ = L"Untitled";
    int32_t createTime_ = 0;
    int32_t revision_ = 0;
    int32_t width_ = 10;
    int32_t height_ = 10;
    int32_t dpi_ = kDefaultDpi;
    bool checkerBG_ = true;
    uint32_t bgColor_ = 0xFFFFFFFF;
    std::unique_ptr<CImage32> naviImage_;
    std::unique_ptr<CImage32> reducedImage_;
    double reducedScale_ = 0.25;
    CMangaDensity density_;
    CImageTile32 layerBackup32_;
    CImageTile8 layerBackup8_;
    CImageTile1 layerBackup1_;
    CImageTile8 selectBackup_;
    std::vector<CMangaGuideData> guides_;
    bool shiftDown_ = false;
    bool ctrlDown_ = false;
    bool dragShift_ = false;
    bool dragCtrl_ = false;
};

} // namespace reru
