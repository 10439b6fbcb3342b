/*
 * Contains the texts of the object windows: layer information, 3D objects, comic frame presets and
 * text alignment. Four tables, private to this source, are each paired with one function that
 * forwards the index to LookUpMessage. Texts that exist in one language only have null in the
 * other columns, and the lookup turns null into an empty string, so callers have to cope with an
 * empty result even for an index that has a row.
 */
#include "i18n/messages/MessageTables.h"

#include "i18n/messages/MessageRows.h"

namespace {

// Rows 0 to 2 are variants of one title: plain, bitmap and vector. Rows 3 and 4 likewise differ
// only in whether the position stays fixed.
constexpr reru::MessageRow kObjectRows[] = {
    {0, L"レイヤー情報", L"Layer Information", L"图层信息"},
    {1, L"レイヤー情報 (Bitmap)", L"Layer Information (Bitmap)", L"图层信息(位图)"},
    {2, L"レイヤー情報 (Vector)", L"Layer Information (Vector)", L"图层信息(矢量)"},
    {3, L"拡大縮小", L"Stretch", L"缩放"},
    {4, L"拡大縮小 (位置固定)", L"Stretch (Fixed Pos)", L"缩放(固定位置)"},
    {5, L"ファイルの読み込みに失敗しました", L"Failed to open file", L"未能读取文件"},
    {6,
     L"クリップボードのオブジェクトは、元のドキュメントが閉じられたか変更されたため貼り付けられません",
     L"The objects on the clipboard cannot be pasted: their document was closed or their layer has changed since they were copied.",
     L"剪贴板中的对象无法粘贴：其文档已关闭或其图层在复制后已更改"},
};

// Rows 12 to 17 name new scene items and exist in Chinese only; Japanese and English give "".
constexpr reru::MessageRow kObject3DRows[] = {
    {0,
     L"[オブジェクト選択] クリックで操作対象を選択",
     L"[Select Object] Select to click an object",
     L"[选择对象] 单击以选择操作的对象"},
    {1,
     L"[オブジェクトの移動] アクティブなオブジェクトを操作",
     L"[Move Object] Move an active object",
     L"[移动对象] 移动当前的对象"},
    {2,
     L"[オブジェクトの回転] 画面内バーをドラッグで回転角を指定 (右クリックで0度に)",
     L"[Rotate Object] Specify a rotation degree by drag a bar in the screen (Right-click to make 0 degree)",
     L"[旋转对象] 拖动屏幕内的栏以指定旋转角度(右键单击为 0 度)"},
    {3, L"非対応のフォーマットです", L"Unsupported file format.", L"不支持的格式"},
    {4, L"回転: ", L"Rotate: ", L"旋转: "},
    {5, L"前後傾き: ", L"Back/Forth Tilt: ", L"前后倾斜: "},
    {6, L"左右傾き: ", L"Left/Right Tilt: ", L"左右倾斜: "},
    {7, L"(右クリックでリセット)", L"(Right-click to reset)", L"(右键单击重置)"},
    {8, L"移動・回転させられません", L"Cannot to move/rotate.", L"无法移动/旋转"},
    {9,
     L"ステージは移動・回転させられません",
     L"Cannot move/rotate the stage",
     L"无法移动/旋转舞台"},
    {10, L"距離: ", L"Distance: ", L"距离: "},
    {11, L"回転角: ", L"Rotate Angle: ", L"旋转角度: "},
    {12, nullptr, nullptr, L"Stage"},
    {13, nullptr, nullptr, L"Box"},
    {14, nullptr, nullptr, L"Plane"},
    {15, nullptr, nullptr, L"Camera"},
    {16, nullptr, nullptr, L"Roof"},
    {17, nullptr, nullptr, L"Stairway"},
    {20,
     L"カメラ操作: Space+ドラッグで回転, Space+右ドラッグで移動, Space+Ctrl+上下ドラッグで前後",
     L"Camera Op: Space+Drag to Rotate, Space+RightDrag to Move, Space+Ctrl+Up/Down Drag to Zoom",
     L"摄影机操作: 空格+拖动以旋转，空格+右键拖动以移动，空格+Ctrl+上下拖动以缩放"},
    {21,
     L"オブジェクト操作: ドラッグで水平に移動, 右ドラッグで上下に移動",
     L"Object Op: Drag to move horizontal, RightDrag to move vertical",
     L"对象操作: 拖动以水平移动，右键拖动以上下移动"},
    {22,
     L"編集を適用せずに終了しますか？",
     L"Do you want to exit without applying the editing?",
     L"确定要放弃编辑内容并退出吗?"},
    {23,
     L"モデルが大きすぎます。3D オブジェクトに読み込めるのは面 %0、頂点 %1、ファイル %2 MB までです",
     L"The model is too large: a 3D object takes at most %0 faces, %1 vertices and a file of %2 MB.",
     L"模型过大。3D 对象最多可读入 %0 个面、%1 个顶点和 %2 MB 的文件"},
};

// Rows 2 and 3 are the two-page versions of rows 0 and 1, so the spread of a kind is its index
// plus 2: 1 is the doujin page and 3 its spread.
constexpr reru::MessageRow kObjectComicRows[] = {
    {0, L"投稿用", L"Pro Manga", L"投稿漫画"},
    {1, L"同人誌用", L"Doujin Manga", L"同人志漫画"},
    {2, L"投稿用 (見開き)", L"Pro Manga (2-Page Spread)", L"投稿漫画(跨页)"},
    {3, L"同人誌用 (見開き)", L"Doujin Manga (2-Page Spread)", L"同人志漫画(跨页)"},
};

// The alignments in the order left, center, right.
constexpr reru::MessageRow kObjectTextRows[] = {
    {0, L"左揃え", L"Left", L"左对齐"},
    {1, L"中央揃え", L"Center", L"居中对齐"},
    {2, L"右揃え", L"Right", L"右对齐"},
};

}  // namespace

// Row 6 is a complete sentence without placeholders and can be shown as it is.
std::wstring ObjectMessageText(int index) {
  return reru::LookUpMessage(kObjectRows, index);
}

// Index 12 gives "Stage" in language 2 and an empty string in languages 0 and 1, where the column
// is null; 18 and 19 have no row and are empty in every language. Rows 4 to 6, 10 and 11 end in a
// colon and a space, so a value can be joined on directly. Row 23 keeps %0, %1 and %2, which stand
// for the limits on faces, vertices and megabytes and have to be filled in after the lookup.
std::wstring Object3DMessageText(int index) {
  return reru::LookUpMessage(kObject3DRows, index);
}

// Only 0 to 3 have a text.
std::wstring ObjectComicMessageText(int index) {
  return reru::LookUpMessage(kObjectComicRows, index);
}

// Index 1 gives "Center" in English; from 3 on the result is empty.
std::wstring ObjectTextMessageText(int index) {
  return reru::LookUpMessage(kObjectTextRows, index);
}
