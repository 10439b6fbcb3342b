/*
 * Copies the global settings between a CMangaSystem and one section of the settings store. Loading
 * reads key by key and hands a value on only when its read succeeds, in some cases after forcing a
 * default first. Saving writes the keys that loading reads, so the two functions must change
 * together. The order of reads matters for the grid, whose pitch setters also change the unit.
 */
#include "imaging/MangaSystemConfig.h"

#include "foundation/ConfigFile.h"
#include "imaging/MangaSystem.h"

namespace reru {

namespace {

// Colours are kept in the file as the signed 32-bit number of their bits.
int32_t ColorToNum(uint32_t colour)
{
    // The opaque red 0xFFFF0000 is stored as -65536.
    return static_cast<int32_t>(colour);
}

uint32_t NumToOpaqueColor(int32_t num)
{
    // The stored alpha bits are overridden, so 255 comes back as 0xFF0000FF. The strength of a
    // tint has its own alpha key.
    return static_cast<uint32_t>(num) | 0xFF000000u;
}

} // namespace

void LoadMangaSystem(const CConfigFile& config, CMangaSystem& system)
{
    const char* const s = kMangaSystemSection;
    // These three are scratch variables shared by the reads below; each is used only after a read
    // that returned true.
    bool flag = false;
    int32_t num = 0;
    double real = 0.0;

    if (config.GetBool(s, "RulerShow", flag))
        system.SetRulerShow(flag);
    if (config.GetBool(s, "BrushsizeShow", flag))
        system.SetBrushsizeShow(flag);
    if (config.GetBool(s, "SkipGrid", flag))
        system.SetSkipGrid(flag);
    if (config.GetBool(s, "LayerPreview", flag))
        system.SetLayerPreview(flag);
    if (config.GetBool(s, "ZoomCenter", flag))
        system.SetZoomCenter(flag);
    // A file without the key fits new documents to their window.
    system.SetFitZoom(true);
    if (config.GetBool(s, "FitZoom", flag))
        system.SetFitZoom(flag);

    TMangaGrid& grid = system.GetGrid();
    if (config.GetNum(s, "GridZoom", num))
        grid.GridZoom = num;
    if (config.GetBool(s, "GridZoomEnabled", flag))
        grid.GridZoomEnabled = flag;
    grid.GridShow = false;
    if (config.GetBool(s, "GridShow", flag))
        grid.GridShow = flag;
    // Each pitch key goes through the clamping setter, which also picks the
    // unit; a stored unit, read last, has the final word.
    if (config.GetNum(s, "GridPixelX", num))
        grid.SetPixelPitch(num, grid.GridPixelY);
    // The other member is passed back unchanged, so one key can be present without the other. A
    // stored 3 becomes 5, the lower limit of the setter.
    if (config.GetNum(s, "GridPixelY", num))
        grid.SetPixelPitch(grid.GridPixelX, num);
    if (config.GetReal(s, "GridCmX", real))
        grid.SetCmPitch(real, grid.GridCmY);
    if (config.GetReal(s, "GridCmY", real))
        grid.SetCmPitch(grid.GridCmX, real);
    // A saved file holds both pitch pairs, and the centimetre reads above leave unit 1 behind.
    // Without this step after them, a grid saved in pixels would come back in centimetres.
    if (config.GetNum(s, "GridUnit", num))
        grid.GridUnit = num;

    // The two flags are folded into one display mode. The results of the reads are ignored, so
    // true stands unless GetBool changes it. If both flags are false no branch applies and the
    // object keeps its mode.
    bool ants = true;
    bool colour = true;
    config.GetBool(s, "SelectAnts", ants);
    config.GetBool(s, "SelectColor", colour);
    if (ants && colour)
        system.SetSelectDisplay(CMangaSystem::kSelectBoth);
    else if (ants)
        system.SetSelectDisplay(CMangaSystem::kSelectAnts);
    else if (colour)
        system.SetSelectDisplay(CMangaSystem::kSelectColor);

    // Only the low byte is kept: 300 becomes 44.
    if (config.GetNum(s, "SelectColorAlpha", num))
        system.SetSelectColorAlpha(static_cast<uint8_t>(num & 0xFF));
    if (config.GetNum(s, "SelectColorValue", num))
        system.SetSelectColorValue(NumToOpaqueColor(num));
    if (config.GetNum(s, "QuickMaskAlpha", num))
        system.SetQuickMaskAlpha(static_cast<uint8_t>(num & 0xFF));
    if (config.GetNum(s, "QuickMaskColor", num))
        system.SetQuickMaskColor(NumToOpaqueColor(num));

    // The gaps, their unit and the rotation step are taken as stored, with no range check.
    if (config.GetNum(s, "FrameMarginX", num))
        system.SetFrameMarginX(num);
    if (config.GetNum(s, "FrameMarginY", num))
        system.SetFrameMarginY(num);
    if (config.GetNum(s, "FrameMarginUnit", num))
        system.SetFrameMarginUnit(num);
    if (config.GetNum(s, "ViewRotDeg", num))
        system.SetViewRotDeg(num);

    system.SetDragZoomType(1);
    // The range test comes after the read, since num may still hold the value of an earlier key. A
    // number other than 0 or 1 leaves the forced smooth zoom.
    if (config.GetNum(s, "DragZoomType", num) && (num == 0 || num == 1))
        system.SetDragZoomType(num);
    // Only 1 is passed on; otherwise the object keeps its direction, which is 0 in a newly built
    // one.
    if (config.GetNum(s, "DragZoomDir", num) && num == 1)
        system.SetDragZoomDir(num);
    system.SetRightSpoit(false);
    if (config.GetBool(s, "RightSpoit", flag))
        system.SetRightSpoit(flag);
}

void SaveMangaSystem(CConfigFile& config, const CMangaSystem& system)
{
    const char* const s = kMangaSystemSection;
    const TMangaGrid& grid = system.GetGrid();
    const int32_t display = system.GetSelectDisplay();

    config.SetBool(s, "GridShow", grid.GridShow);
    config.SetNum(s, "GridZoom", grid.GridZoom);
    config.SetBool(s, "GridZoomEnabled", grid.GridZoomEnabled);
    // Stored next to both pitch pairs, so the pair not in use survives a save and load too.
    config.SetNum(s, "GridUnit", grid.GridUnit);
    config.SetNum(s, "GridPixelX", grid.GridPixelX);
    config.SetNum(s, "GridPixelY", grid.GridPixelY);
    config.SetReal(s, "GridCmX", grid.GridCmX);
    config.SetReal(s, "GridCmY", grid.GridCmY);
    config.SetBool(s, "RulerShow", system.RulerShow());
    config.SetBool(s, "BrushsizeShow", system.BrushsizeShow());
    config.SetBool(s, "SkipGrid", system.SkipGrid());
    config.SetBool(s, "FitZoom", system.FitZoom());
    config.SetBool(s, "LayerPreview", system.LayerPreview());
    // The mode is split into the two flags that loading joins again: ants only gives true and
    // false, both gives true and true.
    config.SetBool(s, "SelectAnts", display == CMangaSystem::kSelectAnts || display == CMangaSystem::kSelectBoth);
    config.SetBool(s, "SelectColor", display == CMangaSystem::kSelectColor || display == CMangaSystem::kSelectBoth);
    config.SetNum(s, "SelectColorAlpha", system.GetSelectColorAlpha());
    // All 32 bits are written, though loading replaces the top eight with full opacity.
    config.SetNum(s, "SelectColorValue", ColorToNum(system.GetSelectColorValue()));
    config.SetNum(s, "QuickMaskAlpha", system.GetQuickMaskAlpha());
    config.SetNum(s, "QuickMaskColor", ColorToNum(system.GetQuickMaskColor()));

    config.SetNum(s, "FrameMarginX", system.GetFrameMarginX());
    config.SetNum(s, "FrameMarginY", system.GetFrameMarginY());
    config.SetNum(s, "FrameMarginUnit", system.GetFrameMarginUnit());
    config.SetNum(s, "ViewRotDeg", system.GetViewRotDeg());
    config.SetBool(s, "ZoomCenter", system.ZoomCenter());
    config.SetNum(s, "DragZoomType", system.GetDragZoomType());
    config.SetNum(s, "DragZoomDir", system.GetDragZoomDir());
    config.SetBool(s, "RightSpoit", system.RightSpoit());
}

} // namespace reru
