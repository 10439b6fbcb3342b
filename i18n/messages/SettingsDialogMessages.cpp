/*
 * Holds the texts of the settings, color management and shortcut dialogs in Japanese, English and
 * Chinese, and hands them out by number. Each public function passes its own table and the
 * caller's number to LookUpMessage, so a number has meaning only together with its function. The
 * tables are constant and private to this file.
 */
#include "i18n/messages/MessageTables.h"

#include "i18n/messages/MessageRows.h"

namespace {

// The first value is the number a caller passes to EnvMessageText, so it must stay with its
// meaning when a text is reworded. The three texts after it are Japanese, English and Chinese, in
// that order.
constexpr reru::MessageRow kEnvRows[] = {
    {0, L"フォルダ名が不適切です", L"The folder name is inappropriate.", L"不当的文件夹名称"},
    {1,
     L"フォルダを作成し、そこに保存します",
     L"Create a folder to save a file.",
     L"将保存于新建的文件夹内"},
    {2,
     L"ファイル名_t.png として保存します",
     L"Save a file as filename_t.png.",
     L"以文件名_t.png 保存"},
    {3,
     L"現在のブラシ設定のまま消しゴムモード",
     L"Eraser (Use current brush setting)",
     L"用当前的画笔设置切换到橡皮擦模式"},
    {4,
     L"一時的に消しゴムツールに切り替える",
     L"Switch to the Eraser Tool",
     L"暂时切换到橡皮擦工具"},
    {5, L"固定ズーム", L"Constant Zoom", L"固定缩放"},
    {6, L"スムーズズーム", L"Smooth Zoom", L"平滑缩放"},
    {7, L"上下にドラッグ", L"Up/Down Drag", L"上下拖动"},
    {8, L"左右にドラッグ", L"Left/Right Drag", L"左右拖动"},
};

// The Chinese block is English throughout.
constexpr reru::MessageRow kColorManagementRows[] = {
    {0, L"知覚的", L"Perceptual", L"Perceptual"},
    {1, L"彩度", L"Saturation", L"Saturation"},
    {2, L"相対的な色域を維持", L"Relative Colorimetric", L"Relative Colorimetric"},
    {3, L"絶対的な色域を維持", L"Absolute Colorimetric", L"Absolute Colorimetric"},
    {10, L"[ RGBプロファイルを選択 ]", L"[ Select RGB Profile ]", L"[ Select RGB Profile ]"},
    {11, L"[ CMYKプロファイルを選択 ]", L"[ Select CMYK Profile ]", L"[ Select CMYK Profile ]"},
    {12, L"* プロファイルを破棄", L"* Remove Profile", L"* Remove Profile"},
    {13,
     L"ICCプロファイルが RGBカラースペース ではありません",
     L"ICC Profile is not RGB Color Space",
     L"ICC Profile is not RGB Color Space"},
    {14,
     L"ICCプロファイルが CMYKカラースペース ではありません",
     L"ICC Profile is not CMYK Color Space",
     L"ICC Profile is not CMYK Color Space"},
    {15,
     L"ディスプレイの色調整を行い、ディスプレイにICCプロファイルを結びつける必要があります",
     L"It is necessary to adjust the color of the display and link the ICC profile to the display",
     L"It is necessary to adjust the color of the display and link the ICC profile to the display"},
};

constexpr reru::MessageRow kShortcutRows[] = {
    {0, L"本当に初期化しますか", L"Are you sure you want to initialize?", L"您确定要初始化吗?"},
};

// The shortcut dialog's command categories, in list order.
constexpr reru::MessageRow kShortcutCategoryRows[] = {
    {0, L"ファイル", L"File", L"文件"},
    {1, L"編集", L"Edit", L"编辑"},
    {2, L"選択範囲", L"Select", L"选择"},
    {3, L"フィルタ", L"Filter", L"滤镜"},
    {4, L"表示", L"View", L"视图"},
    {5, L"スナップ", L"Snap", L"对齐"},
    {6, L"カラー", L"Color", L"颜色"},
    {7, L"ツール", L"Tool", L"工具"},
    {8, L"レイヤー", L"Layer", L"图层"},
    {9, L"ブラシ", L"Brush", L"画笔"},
};

constexpr reru::MessageRow kShortcutInputRows[] = {
    {0, L"キーが重複しています", L"Key is duplicated.", L"按键有重复"},
};

}  // namespace

std::wstring EnvMessageText(int index) {
  return reru::LookUpMessage(kEnvRows, index);
}

// The numbers are not row positions: 3 is followed by 10, so the row for 10 is the fifth in the
// table, and 4 to 9 have no row.
std::wstring ColorManagementMessageText(int index) {
  return reru::LookUpMessage(kColorManagementRows, index);
}

std::wstring ShortcutMessageText(int index) {
  return reru::LookUpMessage(kShortcutRows, index);
}

// SetShortcutNames passes the result of ShortcutCategoryOf here, so the rows must keep the order
// of kCategories in ShortcutCommands.cpp: "EditUndo" is in category 1, which gives "Edit" in
// English.
std::wstring ShortcutCategoryText(int index) {
  return reru::LookUpMessage(kShortcutCategoryRows, index);
}

std::wstring ShortcutInputMessageText(int index) {
  return reru::LookUpMessage(kShortcutInputRows, index);
}
