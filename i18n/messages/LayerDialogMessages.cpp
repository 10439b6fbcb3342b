#include "i18n/messages/MessageTables.h"

#include "i18n/messages/MessageRows.h"

namespace {

constexpr reru::MessageRow kLayerHalftoneRows[] = {
    {0, L"網点", L"Dot", L"网点"},
    {1, L"横ライン", L"Row Line", L"横线"},
    {2, L"縦ライン", L"Column Line", L"竖线"},
};

// Rows 0 to 2 come from the halftone table.
constexpr reru::MessageRow kLayerPropertyRows[] = {
    {3, L"なし", L"Disabled", L"禁用"},
    {4, L"水彩境界", L"WaterColor Edge", L"水彩边界"},
    {5, L"水彩境界 (濁り)", L"WaterColor Edge (Dull)", L"水彩边界 (浑浊)"},
};

constexpr reru::MessageRow kRasterizeOptionRows[] = {
    {0, L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"},
    {1, L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"},
};

constexpr reru::MessageRow kPSDOptionRows[] = {
    {0, L"24/32 bpp (カラー)", L"24/32 bpp (Color)", L"24/32 bpp (彩色)"},
    {1, L"8 bpp (グレースケール)", L"8 bpp (Grayscale)", L"8 bpp (灰度)"},
};

constexpr reru::MessageRow kTextureNameRows[] = {
    {0, L"不正なファイル名です", L"Invalid file name", L"无效的文件名"},
    {1, L"ファイル名が重複しています", L"The file name exists", L"存在重名文件"},
};

}  // namespace

std::wstring LayerHalftoneMessageText(int index) {
  return reru::LookUpMessage(kLayerHalftoneRows, index);
}

// The halftone kinds read the same in both layer dialogs.
std::wstring LayerPropertyMessageText(int index) {
  if (index >= 0 && index <= 2) return LayerHalftoneMessageText(index);
  return reru::LookUpMessage(kLayerPropertyRows, index);
}

std::wstring RasterizeOptionMessageText(int index) {
  return reru::LookUpMessage(kRasterizeOptionRows, index);
}

std::wstring PSDOptionMessageText(int index) {
  return reru::LookUpMessage(kPSDOptionRows, index);
}

std::wstring TextureNameMessageText(int index) {
  return reru::LookUpMessage(kTextureNameRows, index);
}
