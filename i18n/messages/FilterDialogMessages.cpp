/*
 * Keeps the choice lists of five filter dialogs, each as its own table with a function that looks
 * the index up in it. The tables share nothing but the row shape, and each is numbered from 0, so
 * the same index names a different choice in each function. An index outside a table gives an
 * empty string rather than an error.
 */
#include "i18n/messages/MessageTables.h"

#include "i18n/messages/MessageRows.h"

namespace {

// Row 1 reads the same in all languages, yet all three columns are filled: a null one would give
// an empty string.
constexpr reru::MessageRow kFilterLevelRows[] = {
    {0, L"標準", L"Default", L"标准"},
    {1, L"RGB", L"RGB", L"RGB"},
    {2, L"ガンマ", L"Gamma", L"伽玛"},
};

// These two are options rather than the members of one list of kinds.
constexpr reru::MessageRow kFilterMosaicRows[] = {
    {0, L"選択範囲を優先", L"Prioritize Selected Area", L"选区优先"},
    {1, L"正方形をキープ", L"Keep the Square", L"保持正方形"},
};

// In the order of the pattern numbers; the Chinese block names them in English. The dialog lists rows 0 to 15 only.
constexpr reru::MessageRow kFilterWagaraRows[] = {
    {0, L"青海波", L"Sea (Seigaiha)", L"Sea (Seigaiha)"},
    {1, L"菱青海波", L"Sea (Hishi Seigaiha)", L"Sea (Hishi Seigaiha)"},
    {2, L"七宝", L"Sippou", L"Sippou"},
    {3, L"算木崩し", L"Sanki Kuzushi", L"Sanki Kuzushi"},
    {4, L"矢絣", L"Arrow (Yagasuri)", L"Arrow (Yagasuri)"},
    {5, L"矢絣 2", L"Arrow 2 (Yagasuri)", L"Arrow 2 (Yagasuri)"},
    {6, L"鱗", L"Scale (Uroko)", L"Scale (Uroko)"},
    {7, L"千鳥格子", L"Hound's Tooth", L"Hound's Tooth"},
    {8, L"水玉", L"Polka Dot", L"Polka Dot"},
    {9, L"摺疋田", L"Suri Bitta", L"Suri Bitta"},
    {10, L"亀甲", L"Turtle (Kikkou)", L"Turtle (Kikkou)"},
    {11, L"市松", L"Checker Board", L"Checker Board"},
    {12, L"麻の葉", L"Asanoha", L"Asanoha"},
    {13, L"立湧", L"Tatewaku", L"Tatewaku"},
    {14, L"分銅繋ぎ", L"Hundou Tsunagi", L"Hundou Tsunagi"},
    {15, L"紗綾形", L"Sayagata", L"Sayagata"},
    {16, L"檜垣", L"Higaki", L"Higaki"},
};

// Rows 2 to 4 are the variants that use a 4x4 dither.
constexpr reru::MessageRow kDitherRows[] = {
    {0, L"ハーフトーン", L"Halftone", L"网点"},
    {1, L"50% を基準に", L"50% Criteria", L"以 50% 为基准"},
    {2, L"順列 (4x4 ディザ)", L"Order (4x4 Dither)", L"顺序 (4x4 仿色)"},
    {3, L"横ライン (4x4 ディザ)", L"Horizontal Line (4x4 Dither)", L"横线 (4x4 仿色)"},
    {4, L"縦ライン (4x4 ディザ)", L"Vertical Line (4x4 Dither)", L"竖线 (4x4 仿色)"},
};

// Where the border lies relative to the edge of the selection.
constexpr reru::MessageRow kSelectBorderRows[] = {
    {0, L"内側", L"Inside", L"内侧"},
    {1, L"外側", L"Outside", L"外侧"},
    {2, L"境界線上", L"Boundary Line", L"边界线上"},
};

}  // namespace

std::wstring FilterLevelMessageText(int index) {
  return reru::LookUpMessage(kFilterLevelRows, index);
}

// Only 0 and 1 have a text.
std::wstring FilterMosaicMessageText(int index) {
  return reru::LookUpMessage(kFilterMosaicRows, index);
}

// Answers for row 16 as well, although the dialog does not list it; 17 gives an empty string.
std::wstring FilterWagaraMessageText(int index) {
  return reru::LookUpMessage(kFilterWagaraRows, index);
}

std::wstring DitherMessageText(int index) {
  return reru::LookUpMessage(kDitherRows, index);
}

// For example, index 2 in English gives "Boundary Line" and 3 gives an empty string.
std::wstring SelectBorderMessageText(int index) {
  return reru::LookUpMessage(kSelectBorderRows, index);
}
