/*
 * Ties each refresh bit to its window action and hands the table out as a read-only span. Row
 * position, not bit value, sets the order of work: kBrushList (0x400) comes first, kLayerList
 * (0x1) tenth.
 */
#include "app/RefreshMask.h"

namespace {

using T = TRefreshTarget;

// The mask 0x13 therefore repaints the layer list, then the object list, then the navigator.
constexpr TRefreshRow kRows[] = {
    {refresh::kBrushList, T::BrushList, false},
    {refresh::kBrushSize, T::BrushSize, false},
    {refresh::kDocument, T::DocumentRedraw, true},
    {refresh::kDocumentLayout, T::DocumentLayout, true},
    {refresh::kDocumentScroll, T::DocumentScroll, true},
    {refresh::kDocumentPreview, T::DocumentPreview, true},
    {refresh::kLayerScroll, T::LayerScroll, true},
    {refresh::kColor, T::ColorRepaint, false},
    {refresh::kColorFromTools, T::ColorFromTools, false},
    {refresh::kLayerList, T::LayerRepaint, false},
    {refresh::kLayerLayout, T::LayerLayout, false},
    {refresh::kObjectList, T::ObjectRepaint, false},
    {refresh::kObjectLayout, T::ObjectLayout, false},
    {refresh::kNavi, T::NaviRepaint, false},
    {refresh::kNaviLayout, T::NaviRebuild, false},
    {refresh::kSnap, T::SnapRefresh, false},
    {refresh::kToolOptions, T::ToolOptionsPreview, false},
    {refresh::kToolbar, T::ToolbarRepaint, false},
    {refresh::kToolbarReselect, T::ToolbarReselect, false},
};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const TRefreshRow> RefreshRows() { return kRows; }
