/*
 * Provides the texts of the layer, rasterize, PSD option and texture name dialogs. Each function
 * searches its own table through LookUpMessage, except that the layer property texts are put
 * together from two tables, the first three indexes being passed on to the halftone function. A
 * change to the halftone rows therefore shows in both layer dialogs.
 */
#include "i18n/messages/MessageTables.h"

#include "i18n/messages/MessageRows.h"

namespace {

// The indexes must stay 0 to 2, the range that LayerPropertyMessageText passes on to this table.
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

// The color depth offered when a layer is rasterized.
constexpr reru::MessageRow kRasterizeOptionRows[] = {
    {0, L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"},
    {1, L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"},
};

// Rows 0 and 1 are choices of the dialog; rows 10 to 15 form a warning, with 10 as its heading and
// the others as lines for single layers.
constexpr reru::MessageRow kPSDOptionRows[] = {
    {0, L"24/32 bpp (カラー)", L"24/32 bpp (Color)", L"24/32 bpp (彩色)"},
    {1, L"8 bpp (グレースケール)", L"8 bpp (Grayscale)", L"8 bpp (灰度)"},
    // What a layered file does not keep of the page's mask layers; "%0" is the layer's name.
    {10,
     L"レイヤーを結合せずに保存すると、次のマスクはそのままには保存されません:",
     L"Saved without merging, these mask layers are not kept as they are:",
     L"不合并图层保存时，以下蒙版图层不会原样保存："},
    {11,
     L"%0: 下にマスクするレイヤーがありません。非表示のレイヤーとして保存されます",
     L"%0: masks no layer (there is none below it in its folder); saved as a hidden layer",
     L"%0：其下方没有可蒙版的图层，将保存为隐藏图层"},
    {12,
     L"%0: 通過フォルダーはマスクされません。非表示のレイヤーとして保存されます",
     L"%0: masks a pass-through folder, which it leaves as it is; saved as a hidden layer",
     L"%0：穿透文件夹不受蒙版影响，将保存为隐藏图层"},
    {13,
     L"%0: マスクとして使われているフォルダーです。非表示のフォルダーとして保存されます",
     L"%0: a folder used as a mask; saved as a hidden folder",
     L"%0：用作蒙版的文件夹，将保存为隐藏文件夹"},
    {14,
     L"%0: 同じレイヤーに表示中のマスクがあるため、非表示のレイヤーとして保存されます",
     L"%0: hidden beside shown mask layers of the same layer; saved as a hidden layer",
     L"%0：同一图层已有显示中的蒙版，将保存为隐藏图层"},
    {15,
     L"%0: 下のマスクと合わせて一つのレイヤーマスクとして保存されます",
     L"%0: saved with the mask layers below it as one layer mask",
     L"%0：将与其下方的蒙版图层合并保存为一个图层蒙版"},
};

// Two reasons for refusing a texture's name.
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
  // The property table starts at 3, so without this test 0 to 2 would give an empty string. Index
  // 1 gives "Row Line" from the halftone table, and 3 goes on to give "Disabled".
  if (index >= 0 && index <= 2) return LayerHalftoneMessageText(index);
  // Negative indexes also come here and match no row.
  return reru::LookUpMessage(kLayerPropertyRows, index);
}

std::wstring RasterizeOptionMessageText(int index) {
  return reru::LookUpMessage(kRasterizeOptionRows, index);
}

// Rows 11 to 15 come back with %0 in place, to be replaced by the layer's name. Indexes 2 to 9
// have no row.
std::wstring PSDOptionMessageText(int index) {
  return reru::LookUpMessage(kPSDOptionRows, index);
}

std::wstring TextureNameMessageText(int index) {
  return reru::LookUpMessage(kTextureNameRows, index);
}
