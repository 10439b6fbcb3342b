/*
 * Keeps the fixed list of shortcut commands and answers questions about it: which category an id
 * belongs to, which commands a category has, which action goes with an id, and which keys are set
 * by default. The list is one flat array, grouped by category, and kCategories cuts it into ranges
 * by start and length. Categories are found by position in that array, so its rows, the ranges and
 * the command count must change together. Everything is constant, so there is no setup and no
 * order of calls to keep.
 */
#include "i18n/shortcuts/ShortcutCommands.h"

#include <algorithm>
#include <array>

namespace reru {
namespace {

// Each row is an id, an action name, then the English, Japanese and Chinese names; English comes
// before Japanese here, unlike in the message tables. Rows of one category must stand together,
// and their order counts: a row's place in its category is the index that FileCommandText and its
// siblings take. "FileOpen" is at place 3, so a row put in before it would make FileCommandText(3)
// return another name. Tool rows leave the names null because ShortcutCommandName reads them from
// the toolbar table, by the same place.
constexpr ShortcutCommand kCommands[] = {
    // File
    {L"FileNew", L"ActionFileNew", L"New", L"新規作成", L"新建"},
    {L"FileNewProject", L"ActionFileProject", L"New Project", L"新規プロジェクト", L"新建项目"},
    {L"FileNewClip", L"ActionFileClipboard",
     L"New via Clipboard", L"クリップボードから新規作成", L"从剪贴板新建"},
    {L"FileOpen", L"ActionFileOpen", L"Open", L"開く", L"打开"},
    {L"FileSave", L"ActionFileSave", L"Save", L"保存", L"保存"},
    {L"FileSaveAs", L"ActionFileSaveAs", L"Save As", L"名前を付けて保存", L"另存为"},
    {L"FileClose", L"ActionFileClose", L"Close", L"閉じる", L"关闭"},
    {L"FileRasterNew", L"ActionFileRasterizeNew",
     L"New Image (Rasterize)", L"新規画像 (ラスタライズ)", L"新建图像(栅格化)"},
    {L"FileRasterClip", L"ActionFileRasterizeClip",
     L"To Clipboard (Rasterize)", L"クリップボードへ (ラスタライズ)", L"复制到剪贴板(栅格化)"},
    {L"FilePrint", L"ActionFilePrint", L"Print", L"印刷", L"打印"},
    {L"FileEnv", L"ActionFileEnv", L"Settings", L"環境設定", L"环境设置"},
    // Edit
    {L"EditUndo", L"ActionEditUndo", L"Undo", L"取り消し", L"撤销"},
    {L"EditRedo", L"ActionEditRedo", L"Redo", L"やり直し", L"重做"},
    {L"EditCut", L"ActionEditCut", L"Cut", L"切り取り", L"剪切"},
    {L"EditCopy", L"ActionEditCopy", L"Copy", L"コピー", L"复制"},
    {L"EditPaste", L"ActionEditPaste", L"Paste", L"貼り付け", L"粘贴"},
    {L"EditFill", L"ActionEditFill", L"Fill", L"塗りつぶし", L"填充"},
    {L"EditFillPat", L"ActionEditFillPat", L"Fill Pattern", L"パターン塗りつぶし", L"填充图案"},
    {L"EditClear", L"ActionEditClear", L"Clear", L"クリア", L"清除"},
    {L"EditCrop", L"ActionEditCrop", L"Crop", L"選択範囲で切り抜く", L"裁切选区"},
    {L"EditResolution", L"ActionEditResample", L"Image Size", L"画像解像度の変更", L"图像大小"},
    {L"EditResize", L"ActionEditResize", L"Canvas Size", L"画像サイズの変更", L"画布大小"},
    {L"EditRotLeft", L"ActionEditRotateLeft",
     L"Rotate Left (90 deg)", L"左に90度回転", L"90 度(逆时针)"},
    {L"EditRotRight", L"ActionEditRotateRight",
     L"Rotate Right (90 deg)", L"右に90度回転", L"90 度(顺时针)"},
    {L"EditRot180", L"ActionEditRotate180", L"Rotate 180 deg", L"180度回転", L"180 度"},
    {L"EditRotMirror", L"ActionEditRotateMirror", L"Flip Horizontally", L"左右反転", L"水平翻转"},
    {L"EditRotUpside", L"ActionEditRotateUpside", L"Flip Vertically", L"上下反転", L"垂直翻转"},
    {L"EditLayerMerge", L"ActionEditLayerMerge", L"Merge Layer", L"レイヤーの統合", L"合并图层"},
    {L"EditDeleteDraft", L"ActionEditDeleteDraft",
     L"Delete Draft Layer", L"下書きレイヤーを全て削除", L"删除所有草稿图层"},
    // Select
    {L"SelectAll", L"ActionSelectAll", L"All", L"全て選択", L"全选"},
    {L"SelectDeselect", L"ActionSelectClear", L"Deselect", L"選択解除", L"取消选择"},
    {L"SelectInverse", L"ActionSelectInverse", L"Invert", L"選択範囲を反転", L"反选"},
    {L"SelectExpand", L"ActionSelectExpand", L"Expand", L"領域の拡張", L"扩展选区"},
    {L"SelectContract", L"ActionSelectContract", L"Contract", L"領域の収縮", L"收缩选区"},
    {L"SelectGauss", L"ActionSelectGauss", L"Gaussian", L"ガウスぼかし", L"高斯模糊"},
    {L"SelectRectize", L"ActionSelectRect", L"Minimum Rect", L"矩形化", L"最小矩形"},
    {L"SelectTransform", L"ActionSelectTransform", L"Transform", L"選択領域の画像変形", L"变换"},
    {L"SelectMesh", L"ActionSelectMesh", L"Mesh Transform", L"選択領域のメッシュ変形", L"网格变换"},
    {L"SelectDrawBorder", L"ActionSelectBorder",
     L"Draw Border", L"選択境界の描画", L"描绘选区边界"},
    // Filter
    {L"FilterLast", L"ActionFilterRetry", L"Last Filter", L"フィルタの再実行", L"上次滤镜操作"},
    {L"FilterColorLevel", L"ActionFilterColorLevel", L"Levels", L"レベル補正", L"色阶"},
    {L"FilterColorTone", L"ActionFilterColorTonecurve", L"Tonecurve", L"トーンカーブ", L"色调曲线"},
    {L"FilterColorChannel", L"ActionFilterColorChannelAmp",
     L"Channel Amplifier", L"チャンネル増幅", L"通道放大"},
    {L"FilterColorARGB", L"ActionFilterColorChannelOp",
     L"ARGB Transform", L"チャンネル操作", L"ARGB 变换"},
    {L"FilterColorHue", L"ActionFilterColorHSV", L"Hue", L"色相", L"色相"},
    {L"FilterColorBalance", L"ActionFilterColorBalance",
     L"Color Balance", L"カラーバランス", L"色彩平衡"},
    {L"FilterColorMonoY", L"ActionFilterColorMonoY",
     L"Monochrome (Y)", L"モノクロ化 / 輝度", L"黑白 (亮度)"},
    {L"FilterColorMonoRGB", L"ActionFilterColorMonoRGB",
     L"Monochrome (RGB)", L"モノクロ化 / RGB平均", L"黑白 (RGB)"},
    {L"FilterColorPoster", L"ActionFilterColorPoster",
     L"Posterization", L"ポスタリゼーション", L"色调分离"},
    {L"FilterBlurGauss", L"ActionFilterBlurGauss", L"Gaussian Blur", L"ガウスぼかし", L"高斯模糊"},
    {L"FilterBlurMotion", L"ActionFilterBlurMotion", L"Motion Blur", L"移動ぼかし", L"动感模糊"},
    {L"FilterBlurRadial", L"ActionFilterBlurRadial", L"Radial Blur", L"放射状ぼかし", L"径向模糊"},
    {L"FilterPixelMosaic", L"ActionFilterPixelMosaic", L"Mosaic", L"モザイク", L"马赛克"},
    {L"FilterPixelNoise", L"ActionFilterPixelNoise", L"Noise", L"ノイズ", L"杂色"},
    {L"FilterDrawConcent", L"ActionFilterDrawConcent", L"Radial Lines", L"集中線", L"集中线"},
    {L"FilterDrawRyusen", L"ActionFilterDrawRyusen", L"Parallel Lines", L"流線", L"流线"},
    {L"FilterDrawUni", L"ActionFilterDrawUni", L"Sea Urchin Lines", L"ウニフラッシュ", L"海胆线"},
    {L"FilterDrawCloud", L"ActionFilterDrawCloud", L"Cloud", L"雲模様", L"云彩"},
    {L"FilterDrawSand", L"ActionFilterDrawSand", L"Sand", L"砂模様", L"沙纹"},
    // View
    {L"ViewZoomIn", L"ActionViewZoomIn", L"Zoom In", L"ズームイン", L"放大"},
    {L"ViewZoomOut", L"ActionViewZoomOut", L"Zoom Out", L"ズームアウト", L"缩小"},
    {L"ViewZoomAdjust", L"ActionViewFit", L"Adjust", L"ウィンドウに合わせる", L"适合窗口"},
    {L"ViewZoom100", L"ActionViewConst100",
     L"Set Zoom 100%", L"表示倍率設定 100%", L"缩放倍率 100%"},
    {L"ViewLeft", L"ActionViewLeft", L"Rotate Left", L"左回転", L"向左旋转"},
    {L"ViewFlipInit", L"ActionViewFlipInit",
     L"Reset Rotation/Flip", L"回転・反転の解除", L"重置旋转/翻转"},
    {L"ViewRight", L"ActionViewRight", L"Rotate Right", L"右回転", L"向右旋转"},
    {L"ViewFlip", L"ActionViewFlip", L"Flip (Mirror)", L"左右反転", L"翻转(镜像)"},
    {L"ViewRuler", L"ActionViewRuler", L"Show Ruler", L"ルーラー表示", L"显示标尺"},
    {L"ViewGrid", L"ActionViewGrid", L"Show Grid", L"グリッド表示", L"显示网格"},
    {L"ViewPixelGrid", L"ActionViewPixelGrid",
     L"Show Pixel Grid", L"ピクセルグリッドの表示", L"显示像素网格"},
    {L"ViewTransparentBG", L"ActionViewTransBG",
     L"Transparent Background", L"透明背景", L"透明背景"},
    {L"ViewBGColor", L"ActionViewBGColor", L"Background Color", L"背景色の指定", L"背景色"},
    {L"ViewOnion", L"ActionViewOnion", L"Onion Skin Mode", L"オニオンスキンモード", L"洋葱皮模式"},
    // Snap
    {L"SnapOff", L"ActionSnapOff", L"Off", L"Off", L"Off"},
    {L"SnapParallel", L"ActionSnapBrushPara", L"Parallel", L"平行スナップ", L"平行"},
    {L"SnapCrisscross", L"ActionSnapBrushXY", L"Crisscross", L"縦横スナップ", L"纵横"},
    {L"SnapFour", L"ActionSnapBrushVanish", L"Vanishing Point", L"消失点スナップ", L"消失点"},
    {L"SnapRadial", L"ActionSnapBrushRadial", L"Radial", L"放射状スナップ", L"放射线"},
    {L"SnapCircle", L"ActionSnapBrushCircle", L"Circle", L"同心円スナップ", L"同心圆"},
    {L"SnapCurve", L"ActionSnapBrushCurve", L"Curve", L"曲線スナップ", L"曲线"},
    {L"Snap3D", L"ActionSnapBrush3D", L"3D Perspective", L"3Dスナップ", L"3D 透视"},
    {L"SnapGrid", L"ActionSnapShapeGrid", L"Grid", L"グリッド", L"网格"},
    {L"SnapCm", L"ActionSnapShapeCm", L"cm", L"cm", L"cm"},
    {L"SnapMm", L"ActionSnapShapeMm", L"mm", L"mm", L"mm"},
    {L"SnapDraw", L"ActionSnapDraw", L"Draw Curve", L"曲線スナップを描画", L"绘制曲线"},
    {L"SnapDrawIri", L"ActionSnapDrawIri",
     L"Draw Curve (FadeIn/Out)", L"曲線スナップを描画 (入り抜き)", L"绘制曲线(出入锋)"},
    {L"SnapSave", L"ActionSnapSave", L"Save", L"ブラシスナップの保存", L"保存"},
    // Color
    {L"ColorInit", L"ActionColorInit", L"Initialize", L"色の初期化", L"初始化"},
    {L"ColorSwap", L"ActionColorSwap",
     L"Exchange Fore/BG", L"前景・背景色の交換", L"交换前景色/背景色"},
    {L"ColorForeBG", L"ActionColorForeBg", L"Fore/BG", L"前景色・背景色", L"前景色/背景色"},
    {L"ColorTrans", L"ActionColorTrans",
     L"Transparent (Brush)", L"透明色 (ブラシのみ)", L"透明色(画笔)"},
    {L"ColorToggle", L"ActionColorToggle",
     L"Toggle Fore/Transparent", L"前景色・背景色と透明色をトグル", L"切换前景色/背景色和透明色"},
    // Tool
    {L"ToolBrush", L"ActionToolBrush", nullptr, nullptr, nullptr},
    {L"ToolEraser", L"ActionToolEraser", nullptr, nullptr, nullptr},
    {L"ToolDotBrush", L"ActionToolDot", nullptr, nullptr, nullptr},
    {L"ToolStamp", L"ActionToolStamp", nullptr, nullptr, nullptr},
    {L"ToolFillRect", L"ActionToolFillRect", nullptr, nullptr, nullptr},
    {L"ToolFillEllipse", L"ActionToolFillEllipse", nullptr, nullptr, nullptr},
    {L"ToolFillPolygon", L"ActionToolFillPolygon", nullptr, nullptr, nullptr},
    {L"ToolFillLine", L"ActionToolLine", nullptr, nullptr, nullptr},
    {L"ToolFillFrame", L"ActionToolFrame", nullptr, nullptr, nullptr},
    {L"ToolFillFrameRect", L"ActionToolFrameRect", nullptr, nullptr, nullptr},
    {L"ToolObject", L"ActionToolObject", nullptr, nullptr, nullptr},
    {L"ToolDivide", L"ActionToolDivide", nullptr, nullptr, nullptr},
    {L"ToolBucket", L"ActionToolBucket", nullptr, nullptr, nullptr},
    {L"ToolGradient", L"ActionToolGrad", nullptr, nullptr, nullptr},
    {L"ToolText", L"ActionToolText", nullptr, nullptr, nullptr},
    {L"ToolMove", L"ActionToolMove", nullptr, nullptr, nullptr},
    {L"ToolSelectRect", L"ActionToolSelectRect", nullptr, nullptr, nullptr},
    {L"ToolSelectEllipse", L"ActionToolSelectEllipse", nullptr, nullptr, nullptr},
    {L"ToolSelectPolygon", L"ActionToolSelectPolygon", nullptr, nullptr, nullptr},
    {L"ToolLasso", L"ActionToolSelectLasso", nullptr, nullptr, nullptr},
    {L"ToolWand", L"ActionToolSelectMagic", nullptr, nullptr, nullptr},
    {L"ToolSelectPen", L"ActionToolSelectPen", nullptr, nullptr, nullptr},
    {L"ToolSpoit", L"ActionToolSpoit", nullptr, nullptr, nullptr},
    {L"ToolRuler", L"ActionToolRuler", nullptr, nullptr, nullptr},
    {L"ToolHand", L"ActionToolHandMove", nullptr, nullptr, nullptr},
    {L"ToolHandRot", L"ActionToolHandRot", nullptr, nullptr, nullptr},
    // Layer
    {L"LayerAdd1", L"ActionLayerAdd1", L"Add (1bpp)", L"追加・1bpp / モノクロ", L"添加(1bpp)"},
    {L"LayerAdd8", L"ActionLayerAdd8", L"Add (8bpp)", L"追加・8bpp / グレー", L"添加(8bpp)"},
    {L"LayerAdd32", L"ActionLayerAdd32", L"Add (32bpp)", L"追加・32bpp / カラー", L"添加(32bpp)"},
    {L"LayerAddVector", L"ActionLayerAddVector", L"Add (Vector)", L"追加・ベクター", L"添加(矢量)"},
    {L"LayerAddFolder", L"ActionLayerAddFolder",
     L"Add (Folder)", L"追加・フォルダー", L"添加(文件夹)"},
    {L"LayerAddMask", L"ActionLayerAddMask",
     L"Add (Mask/8bpp)", L"追加・マスク (8bpp)", L"Add (Mask/8bpp)"},
    {L"LayerAddStencil", L"ActionLayerAddStencil",
     L"Add (Stencil/8bpp)", L"追加・ステンシル (8bpp)", L"Add (Stencil/8bpp)"},
    {L"LayerDup", L"ActionLayerDup", L"Duplicate", L"複製", L"复制图层"},
    {L"LayerRaster", L"ActionLayerRaster", L"Rasterize", L"ラスタライズ", L"栅格化"},
    {L"LayerMask", L"ActionLayerMask", L"Mask", L"下のレイヤーのマスクにする", L"蒙版"},
    {L"LayerMaskInv", L"ActionLayerMaskInv",
     L"Invert Mask", L"下のレイヤーのステンシルにする", L"反向蒙版"},
    {L"LayerMergeDown", L"ActionLayerMergeDown", L"Merge Down", L"下のレイヤーに統合", L"向下合并"},
    {L"LayerMergeFolder", L"ActionLayerMergeFolder",
     L"Merge Folder", L"フォルダ内の結合", L"合并文件夹"},
    {L"LayerFore2Layer", L"ActionLayerFore2Layer",
     L"Fore Color to Layer Color", L"前景色をレイヤーカラーに", L"前景色到图层颜色"},
    {L"LayerLayer2Fore", L"ActionLayerLayer2Fore",
     L"Layer Color to Fore Color", L"レイヤーカラーを前景色に", L"图层颜色到前景色"},
    {L"LayerProtectAlpha", L"ActionLayerProtectAlpha",
     L"Lock Alpha (Property)", L"透明度を保護 (プロパティ)", L"锁定透明度(属性)"},
    {L"LayerClipping", L"ActionLayerClipping",
     L"Clipping (Property)", L"クリッピング (プロパティ)", L"剪贴(属性)"},
    {L"LayerLock", L"ActionLayerLock", L"Lock (Property)", L"ロック (プロパティ)", L"锁定(属性)"},
    {L"LayerProperty", L"ActionLayerProp", L"Property", L"プロパティ", L"属性"},
    // Brush
    {L"BrushPrev", L"ActionBrushPrev", L"Prev Brush", L"前のブラシを選択", L"上一个画笔"},
    {L"BrushNext", L"ActionBrushNext", L"Next Brush", L"次のブラシを選択", L"下一个画笔"},
    {L"BrushSizeLarge", L"ActionBrushLarge", L"Large Size", L"直径を大きくする", L"增加直径"},
    {L"BrushSizeSmall", L"ActionBrushSmall", L"Samll Size", L"直径を小さくする", L"减小直径"},
};
// The array takes its size from its rows, so a row added or dropped without changing
// kShortcutCommandCount stops the build here. The total is 141. Which category a row falls in is a
// separate matter, settled by the ranges in kCategories.
static_assert(std::size(kCommands) == kShortcutCommandCount);

// No two defaults share a binding.
constexpr ShortcutDefault kDefaults[] = {
    {L"FileNew", true, false, false, L"N"},
    {L"FileNewClip", true, true, false, L"N"},
    {L"FileOpen", true, false, false, L"O"},
    {L"FileSave", true, false, false, L"S"},
    {L"FileSaveAs", true, true, false, L"S"},
    {L"FileClose", true, false, false, L"W"},
    {L"FilePrint", true, false, false, L"P"},
    {L"FileEnv", true, false, false, L"K"},
    {L"EditUndo", true, false, false, L"Z"},
    {L"EditRedo", true, false, false, L"Y"},
    {L"EditCut", true, false, false, L"X"},
    {L"EditCopy", true, false, false, L"C"},
    {L"EditPaste", true, false, false, L"V"},
    {L"EditResolution", true, false, true, L"I"},
    {L"EditResize", true, false, true, L"C"},
    {L"EditFill", false, false, false, L"Ins"},
    {L"EditFillPat", false, true, false, L"Ins"},
    {L"EditClear", false, false, false, L"Del"},
    {L"SelectAll", true, false, false, L"A"},
    {L"SelectDeselect", true, false, false, L"D"},
    {L"SelectInverse", true, true, false, L"I"},
    {L"SelectTransform", true, false, false, L"T"},
    {L"SelectMesh", true, true, false, L"T"},
    {L"SelectDrawBorder", true, false, false, L"B"},
    {L"FilterLast", true, false, false, L"F"},
    {L"FilterColorLevel", true, false, false, L"L"},
    {L"FilterColorHue", true, false, false, L"U"},
    {L"ViewZoomIn", true, false, false, L";"},
    {L"ViewZoomOut", true, false, false, L"-"},
    {L"ViewZoomAdjust", true, false, false, L"0"},
    {L"ViewLeft", false, false, false, L"Left"},
    {L"ViewFlipInit", false, false, false, L"Up"},
    {L"ViewRight", false, false, false, L"Right"},
    {L"ViewFlip", false, false, false, L"Down"},
    {L"ViewGrid", true, false, false, L"G"},
    {L"SnapOff", false, false, false, L"1"},
    {L"SnapParallel", false, false, false, L"2"},
    {L"SnapCrisscross", false, false, false, L"3"},
    {L"SnapFour", false, false, false, L"4"},
    {L"SnapRadial", false, false, false, L"5"},
    {L"SnapCircle", false, false, false, L"6"},
    {L"SnapCurve", false, false, false, L"7"},
    {L"Snap3D", false, false, false, L"8"},
    {L"SnapGrid", false, false, false, L"F1"},
    {L"SnapCm", false, false, false, L"F2"},
    {L"SnapMm", false, false, false, L"F3"},
    {L"ColorInit", false, false, false, L"D"},
    {L"ColorSwap", false, false, false, L"X"},
    {L"ToolBrush", false, false, false, L"B"},
    {L"ToolEraser", false, false, false, L"E"},
    {L"ToolDotBrush", false, true, false, L"B"},
    {L"ToolFillRect", false, false, false, L"N"},
    {L"ToolObject", false, false, false, L"O"},
    {L"ToolDivide", false, true, false, L"O"},
    {L"ToolBucket", false, false, false, L"G"},
    {L"ToolGradient", false, true, false, L"G"},
    {L"ToolText", false, false, false, L"T"},
    {L"ToolMove", false, false, false, L"V"},
    {L"ToolSelectRect", false, false, false, L"M"},
    {L"ToolLasso", false, false, false, L"L"},
    {L"ToolWand", false, false, false, L"W"},
    {L"ToolSelectPen", false, false, false, L"S"},
    {L"ToolSpoit", false, false, false, L"I"},
    {L"ToolHand", false, false, false, L"H"},
    {L"ToolHandRot", false, false, false, L"R"},
    {L"LayerAdd1", true, true, false, L"1"},
    {L"LayerAdd8", true, true, false, L"2"},
    {L"LayerAdd32", true, true, false, L"3"},
    {L"LayerAddVector", true, true, false, L"4"},
    {L"LayerAddFolder", true, true, false, L"5"},
    {L"BrushPrev", false, false, false, L"["},
    {L"BrushNext", false, false, false, L"]"},
    {L"BrushSizeLarge", false, false, false, L"@"},
    {L"BrushSizeSmall", false, false, false, L":"},
};

// One range of kCommands. The ranges have to follow each other without a gap or overlap, since
// ShortcutCategoryOf tests only where each one ends and ShortcutCategoryCommands takes start and
// length as they are.
struct Category {
  // The word every id in the range begins with. It plays no part in finding an id's category,
  // which goes by position.
  const wchar_t* prefix;
  // Index in kCommands of the category's first row: the sum of the counts before it, so "Select"
  // starts at 11 + 18 = 29.
  int first;
  // Number of rows. The last one is at first + count - 1, which for "Select" is 29 + 10 - 1 = 38,
  // "SelectDrawBorder".
  int count;
};

// The place in this array is the category number: kShortcutCategoryRows has its titles in the same
// order, and CommandNames.cpp passes fixed numbers from 0 to 9. To add a File command, put its row
// in the File group, raise File's count from 11 to 12, raise the start of each of the nine later
// categories by one, so that "Edit" starts at 12 and "Brush" at 138, and raise
// kShortcutCommandCount to 142.
constexpr std::array<Category, kShortcutCategoryCount> kCategories = {{
    {L"File", 0, 11},
    {L"Edit", 11, 18},
    {L"Select", 29, 10},
    {L"Filter", 39, 20},
    {L"View", 59, 14},
    {L"Snap", 73, 14},
    {L"Color", 87, 5},
    {L"Tool", 92, 26},
    {L"Layer", 118, 19},
    {L"Brush", 137, 4},
}};
// Compares the end of the last range, 137 + 4, with the command count of 141. It also stops the
// build if kShortcutCategoryCount grows without a new row, because the array would then end in a
// zeroed entry and 0 + 0 is not 141. The borders between categories are not compared: with "Color"
// at 6 rows and "Tool" still at 92 the sum would be the same, so those numbers have to be counted
// by hand.
static_assert(kCategories.back().first + kCategories.back().count == kShortcutCommandCount);

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const ShortcutCommand> ShortcutCommands() { return kCommands; }

// A binding is the key together with the three flags, not the key alone: "S" serves "FileSave"
// with the first flag set, "FileSaveAs" with the first two, and "ToolSelectPen" with none. There
// are fewer rows than commands; "FileNewProject" and "ToolStamp", for example, have no default, so
// a reader must expect an id to be missing. The compiler does not match these ids against
// kCommands, so renaming a command means changing its row here too.
std::span<const ShortcutDefault> ShortcutDefaults() { return kDefaults; }

std::wstring ShortcutCategoryPrefix(int category) {
  // The range is tested before the cast, since -1 as std::size_t would be a huge index.
  // ShortcutCategoryOf returns -1 for an unknown id, so its result can be passed straight in and
  // gives "".
  if (category < 0 || category >= kShortcutCategoryCount) return {};
  return kCategories[static_cast<std::size_t>(category)].prefix;
}

// Finds the row with this id, then the category whose range holds the row. The result is 0 to 9,
// or -1 for an id that is not in the list, an empty one included.
int ShortcutCategoryOf(const std::wstring& id) {
  // The whole text is compared and case counts, so "filenew" does not match. Should an id appear
  // twice, the first row would win.
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [&id](const ShortcutCommand& c) { return id == c.id; });
  if (it == std::end(kCommands)) return -1;
  const int index = static_cast<int>(it - std::begin(kCommands));
  for (int c = 0; c < kShortcutCategoryCount; ++c) {
    const Category& cat = kCategories[static_cast<std::size_t>(c)];
    // Testing the end alone is enough because the ranges are in rising order and the earlier ones
    // have been passed over. For "SelectAll", at 29, the ends 11 and 29 are not above it and 39
    // is, so the result is 2. The end is exclusive: with <= the row would count as an Edit
    // command.
    if (index < cat.first + cat.count) return c;
  }
  // Not reached while the last range ends at the command count, as the static_assert after
  // kCategories makes sure.
  return -1;
}

// Gives a view of the category's rows, not a copy, with index 0 at the category's first row. An
// unknown number gives an empty span, which lets CategoryName turn down any index with its
// ordinary size test.
std::span<const ShortcutCommand> ShortcutCategoryCommands(int category) {
  if (category < 0 || category >= kShortcutCategoryCount) return {};
  const Category& cat = kCategories[static_cast<std::size_t>(category)];
  // subspan needs start plus length to stay within the list. For "Tool" it covers rows 92 to 117,
  // from "ToolBrush" to "ToolHandRot".
  return std::span<const ShortcutCommand>(kCommands).subspan(static_cast<std::size_t>(cat.first),
                                                             static_cast<std::size_t>(cat.count));
}

// The action name has to be looked up, as it does not follow from the id: "FileNew" has
// "ActionFileNew", but "ViewZoomAdjust" has "ActionViewFit". An unknown id gives "".
std::wstring ShortcutActionName(const std::wstring& id) {
  for (const ShortcutCommand& c : kCommands) {
    if (id == c.id) return c.action;
  }
  return {};
}

}  // namespace reru
