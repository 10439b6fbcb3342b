#pragma once
// The bits of a refresh mask: every document command and input event returns one, and
// TMainForm::UpdateForms refreshes the windows it names, row by row in the order below.

#include <cstdint>
#include <span>

#include "app/ShellHooks.h"

namespace refresh {
constexpr std::uint32_t kLayerList = 0x1;
constexpr std::uint32_t kObjectList = 0x2;
constexpr std::uint32_t kBrushSize = 0x4;
constexpr std::uint32_t kColor = 0x8;
constexpr std::uint32_t kNavi = 0x10;
constexpr std::uint32_t kNaviLayout = 0x20;
constexpr std::uint32_t kSnap = 0x40;
constexpr std::uint32_t kObjectLayout = 0x80;
constexpr std::uint32_t kDocument = 0x100;
constexpr std::uint32_t kDocumentLayout = 0x200;
constexpr std::uint32_t kBrushList = 0x400;
constexpr std::uint32_t kLayerLayout = 0x800;
constexpr std::uint32_t kColorFromTools = 0x1000;
constexpr std::uint32_t kToolbar = 0x10000;
constexpr std::uint32_t kToolbarReselect = 0x20000;
constexpr std::uint32_t kToolOptions = 0x80000;
constexpr std::uint32_t kLayerScroll = 0x100000;
constexpr std::uint32_t kDocumentScroll = 0x200000;
constexpr std::uint32_t kDocumentPreview = 0x400000;
}  // namespace refresh

struct TRefreshRow {
  std::uint32_t bit;
  TRefreshTarget target;
  bool needsDocument;  // skipped while no document window is active
};

// The nineteen rows in the order UpdateForms handles them.
std::span<const TRefreshRow> RefreshRows();
