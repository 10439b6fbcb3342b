/*
 * Holds the texts of the layer questions, tool options, toolbar, palette and snap label in
 * Japanese, English and Chinese. Each public function looks a number up in one table through
 * LookUpMessage, and the same number means different things in different tables. The toolbar table
 * has a second reader: ShortcutCommandName names the Tool commands from it, so its order is tied
 * to the command list as well as to the toolbar.
 */
#include "i18n/messages/MessageTables.h"

#include "i18n/messages/MessageRows.h"

namespace {

// "%0" is the layer's name, filled by the layer window.
constexpr reru::MessageRow kLayerRows[] = {
    {0,
     L"%0 を 1bppレイヤーに変換しますか？",
     L"Convert %0 to 1bpp layer?",
     L"确定要将 %0 转换为 1bpp 图层吗?"},
    {1,
     L"%0 を 8bppレイヤーに変換しますか？",
     L"Convert %0 to 8bpp layer?",
     L"确定要将 %0 转换为 8bpp 图层吗?"},
    {2,
     L"レイヤーカラーを透明度に適用しますか？",
     L"Apply the layer color to the opacity level?",
     L"确定要将透明度应用到图层颜色吗?"},
    {3,
     L"%0 を 32bppレイヤーに変換しますか？",
     L"Convert %0 to 32bpp layer?",
     L"确定要将 %0 转换为 32bpp 图层吗?"},
    {4,
     L"%0 の透過部分を不透明化しますか？",
     L"Opacify the transparent area of %0?",
     L"确定要将 %0 的透明区域不透明化吗?"},
    {5,
     L"%0 を前景色で主線に変換 (輝度->透明度化) しますか？",
     L"Convert %0 into the foreground color as a main line (brightness->opacity)?",
     L"确定要用前景色将 %0 转换为墨线(亮度->透明度)吗?"},
    {6,
     L"%0 のハーフトーンを定着させますか？",
     L"Stabilize the halftone of %0?",
     L"确定要将网点应用到 %0 吗?"},
    {7,
     L"レイヤーを削除しますが、よろしいですか？",
     L"Proceed to delete the layer?",
     L"确定要删除下列图层吗?"},
};

// The Chinese rows 14 to 16 are shown in English.
constexpr reru::MessageRow kControlRows[] = {
    {0, L"コピー", L"Copy", L"仿制图章"},
    {1, L"パターン", L"Pattern", L"图案图章"},
    {2, L"ソリッド", L"Solid", L"硬边"},
    {3, L"なめらか", L"Soft", L"柔和"},
    {4, L"ディザ合成", L"Dither", L"仿色"},
    {5, L"統合画像", L"Merged", L"拼合图像"},
    {6, L"アクティブレイヤー", L"Active Layer", L"当前图层"},
    {7, L"線形", L"Linear", L"线性"},
    {8, L"円形", L"Circle", L"径向"},
    {9, L"円形２", L"Circle2", L"径向 2"},
    {10, L"クランプ", L"Clamp", L"固定"},
    {11, L"繰り返し", L"Repeat", L"重复"},
    {12, L"ミラー", L"Mirror", L"镜像"},
    {13, L"前景～背景", L"Fore to BG", L"前景色～背景色"},
    {14, L"前景～透明", L"Fore to Transparent", L"Fore to Transparent"},
    {15, L"透明～前景", L"Transparent to Fore", L"Transparent to Fore"},
    {16, L"カスタム", L"Custom", L"Custom"},
    {20, L"フリーハンド", L"Freehand", L"手绘"},
    {21, L"直線", L"Line", L"直线"},
    {22, L"折れ線", L"Polyline", L"折线"},
    {23, L"多角形", L"Polygon", L"多边形"},
    {24, L"矩形", L"Rectangle", L"矩形"},
    {25, L"楕円", L"Ellipse", L"椭圆"},
    {26, L"曲線", L"Curve", L"曲线"},
};

// Indexed by the tool's place on the toolbar.
constexpr reru::MessageRow kToolbarRows[] = {
    {0, L"ブラシ", L"Brush", L"画笔"},
    {1, L"消しゴム", L"Eraser", L"橡皮擦"},
    {2, L"ドットブラシ", L"Dot", L"点线"},
    {3, L"スタンプ", L"Stamp", L"图章"},
    {4, L"矩形描画", L"Fill Rect", L"矩形填充"},
    {5, L"楕円描画", L"Fill Ellipse", L"椭圆填充"},
    {6, L"多角形描画", L"Fill Polygon", L"多边形填充"},
    {7, L"ライン描画", L"Fill Line", L"折线"},
    {8, L"フレーム描画", L"Fill Frame", L"格子"},
    {9, L"矩形フレーム描画", L"Fill Frame Rect", L"矩形格子"},
    {10, L"オブジェクト操作", L"Object", L"对象操作"},
    {11, L"フレーム分割", L"Divide Frame", L"分割格子"},
    {12, L"塗りつぶし", L"Bucket", L"填充"},
    {13, L"グラデーション", L"Gradient", L"渐变"},
    {14, L"テキスト", L"Text", L"文本"},
    {15, L"移動", L"Move", L"移动"},
    {16, L"矩形選択", L"Select Rect", L"矩形选框"},
    {17, L"楕円選択", L"Select Ellipse", L"椭圆选框"},
    {18, L"多角形選択", L"Select Polygon", L"多边形选框"},
    {19, L"投げなわ選択", L"Lasso", L"套索"},
    {20, L"自動選択", L"Select Auto", L"魔棒"},
    {21, L"選択ペン", L"Select Pen", L"选择笔"},
    {22, L"スポイト", L"Eyedropper", L"吸管"},
    {23, L"定規", L"Ruler", L"标尺"},
    {24, L"手のひら", L"Hand", L"抓手"},
    {25, L"手のひら (回転)", L"Hand (Rotation)", L"抓手(旋转)"},
};

constexpr reru::MessageRow kPaletteRows[] = {
    {0, L"パレット", L"Palette", L"调色板"},
};

constexpr reru::MessageRow kAlignRows[] = {
    {0, L"スナップ:", L"Snap:", L"对齐:"},
};

}  // namespace

// Rows 2 and 7 have no "%0" in any language, so there is no place for a layer name in them; the
// other six have it in all three.
std::wstring LayerMessageText(int index) {
  return reru::LookUpMessage(kLayerRows, index);
}

// The rows fall into two runs, 0 to 16 and 20 to 26. The drawing shapes start at 20 with
// "Freehand", and 17 to 19 have no row.
std::wstring ControlMessageText(int index) {
  return reru::LookUpMessage(kControlRows, index);
}

// The 26 rows must stay in step with the Tool rows of kCommands in ShortcutCommands.cpp, which
// hold no names of their own. "ToolStamp" is the fourth of them, place 3, and gets "Stamp" from
// row 3; a row inserted on one side only would shift the names of the shortcuts after it.
std::wstring ToolbarMessageText(int index) {
  return reru::LookUpMessage(kToolbarRows, index);
}

// Zero is the only number with a row, as in AlignMessageText below.
std::wstring PaletteMessageText(int index) {
  return reru::LookUpMessage(kPaletteRows, index);
}

std::wstring AlignMessageText(int index) {
  return reru::LookUpMessage(kAlignRows, index);
}
