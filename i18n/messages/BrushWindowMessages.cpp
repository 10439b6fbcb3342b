/*
 * Holds three tables of brush window texts, and for each a function that hands its table and the
 * caller's index to LookUpMessage. The tables sit in an unnamed namespace, so other sources reach
 * the texts through the functions alone. A row is found by its index field and not by its place in
 * the array, so the numbering may have gaps, and an index in a gap gives an empty string. The
 * language is read again at each call, so a text fetched earlier does not follow a later change of
 * language.
 */
#include "i18n/messages/MessageTables.h"

#include "i18n/messages/MessageRows.h"

namespace {

// The Chinese rows 24, 25 and 50 are shown in English; rows 30 to 40 name the built-in script brushes.
// Row 26 is followed by the name of the brush, as rows 13, 27, 28 and 29 by the file name.
constexpr reru::MessageRow kBrushRows[] = {
    {0, L"ペン", L"Pen", L"钢笔"},
    {1, L"入り抜きペン", L"Pen (FadeIn/Out)", L"钢笔(出入锋)"},
    {2, L"鉛筆", L"Pencil", L"铅笔"},
    {3, L"エアブラシ", L"Airbrush", L"喷枪"},
    {4, L"水彩", L"Watercolor", L"水彩"},
    {5, L"ふちペン", L"EdgePen", L"描边笔"},
    {6, L"ぼかし", L"Blur", L"模糊"},
    {7, L"指先", L"Smudge", L"涂抹"},
    {8, L"消しゴム", L"Eraser", L"橡皮擦"},
    {9,
     L"広範囲に貼り付けますが、よろしいですか？",
     L"Proceed to paste in a large range?",
     L"确定要粘贴到这么大的范围吗?"},
    {10, L"ブラシを削除しますか？", L"Proceed to delete the brush?", L"确定要删除下列画笔吗?"},
    {11,
     L"移動先に同名のファイルが存在しています",
     L"The same file name exists.",
     L"移动目标位置已经存在同名文件"},
    {12,
     L"正しく動作しないスクリプトです",
     L"The script does not perform properly.",
     L"不能正常执行的脚本"},
    {13, L"上書きしますか？\n\n", L"Overwrite the file?\n\n", L"要替换它吗?\n\n"},
    {14, L"ファイル名が重複しています", L"The file name exists.", L"存在重名文件"},
    {15, L"ブラシスクリプト (*.bs)|*.bs", L"Brush Scrpt (*.bs)|*.bs", L"画笔脚本(*.bs)|*.bs"},
    {16,
     L"ブラシ画像 (*.bmp;*.png;*.jpg;*.tvp)|*.bmp;*.png;*.jpg;*.jpeg;*.tvp",
     L"Brush Image (*.bmp;*.png;*.jpg;*.tvp)|*.bmp;*.png;*.jpg;*.jpeg;*.tvp",
     L"画笔图像(*.bmp;*.png;*.jpg;*.tvp)|*.bmp;*.png;*.jpg;*.jpeg;*.tvp"},
    {17, L"ブラシ", L"Brush", L"画笔"},
    {18, L"パターン", L"Pattern", L"图案"},
    {19,
     L"ファイル名が重複しているため、追加できません",
     L"Because the file name is duplicated, it can not be added",
     L"无法添加，因为有重名文件"},
    {20, L"非対応のファイル形式です", L"Unsupported file format.", L"不支持的文件格式"},
    {21, L"パターンを削除しますか？", L"Delete the pattern?", L"确定要删除下列图案吗?"},
    {22, L"パターン形式", L"Pattern Format", L"图案格式"},
    {23, L"グループ", L"Group", L"组"},
    {24, L"画像サイズが大きすぎます", L"Image size is too large", L"Image size is too large"},
    {25, L"ブラシ形式", L"Brush Format", L"Brush Format"},
    {26,
     L"スクリプトが制限 (メモリ、文字列、実行時間) を超えたため停止しました\n\n",
     L"The script went past its limits (memory, strings or running time) and was stopped.\n\n",
     L"脚本超出了限制(内存、字符串或运行时间)，已停止\n\n"},
    {27,
     L"ブラシファイルを読み込めませんでした",
     L"The brush file could not be read.",
     L"无法读取画笔文件"},
    {28,
     L"ブラシファイルを書き出せませんでした",
     L"The brush file could not be written.",
     L"无法写入画笔文件"},
    {29,
     L"ブラシで使える大きさを超えるデータを含むため、ブラシファイルを読み込みませんでした (画像は %0 MB、スクリプトは %1 MB まで)",
     L"The brush file carries more than a brush can use (a picture of at most %0 MB, a script of at most %1 MB) and was not read.",
     L"画笔文件包含的数据超出画笔可用的大小(图像最多 %0 MB，脚本最多 %1 MB)，未读取"},
    {30, L"備中鍬", L"Bichu", L"钉耙"},
    {31, L"もこもこ", L"Fluffy", L"蓬松"},
    {32, L"カケアミ", L"Kakeami", L"手排线"},
    {33, L"マーカー", L"Marker", L"记号笔"},
    {34, L"Osage", L"Osage", L"双马尾"},
    {35, L"水玉", L"Polka dot", L"水珠"},
    {36, L"海藻", L"Seaweed", L"海藻"},
    {37, L"回転対称", L"Symmetry Rot", L"旋转对称"},
    {38, L"回転対称2", L"Symmetry Rot 2", L"旋转对称 2"},
    {39, L"左右対称", L"Symmetry", L"左右对称"},
    {40, L"とげ", L"Thorn", L"刺"},
    {50, L"色混ぜ", L"Mix", L"Mix"},
    {60,
     L"パターンのファイルをコピー、移動、削除できませんでした",
     L"The pattern file could not be copied, moved or deleted.",
     L"无法复制、移动或删除图案文件"},
    {61,
     L"パターンはラスターレイヤーにのみ貼り付けられます",
     L"A pattern can only be pasted onto a raster layer.",
     L"图案只能粘贴到栅格图层上"},
    {62,
     L"スクリプトの実行に時間がかかりすぎたため停止しました",
     L"the script ran too long and was stopped",
     L"脚本运行时间过长，已停止"},
};

// Numbered from 0 on its own: index 2 is the diameter here, the pencil in the brush rows and
// watercolor in the design rows. An index means something only together with the function it is
// passed to.
constexpr reru::MessageRow kBrushControlRows[] = {
    {0, L"サイズをリセットしました", L"Size has been reset", L"已经重设大小"},
    {1, L"クリックでサイズのリセット", L"Click to reset size", L"单击以重置大小"},
    {2, L"直径", L"Diameter", L"直径"},
    {3, L"最小径", L"Min Width", L"最小直径"},
    {4, L"不透明度", L"Opacity", L"不透明度"},
    {5,
     L"クリック＆ホールドでサイズ一覧の表示",
     L"Click and Hold to show size list",
     L"单击以显示大小列表"},
};

// The Chinese rows 14 and 15 are shown in English.
constexpr reru::MessageRow kBrushDesignRows[] = {
    {0, L"ペン", L"Pen", L"钢笔"},
    {1, L"消しゴム", L"Eraser", L"橡皮擦"},
    {2, L"水彩", L"Watercolor", L"水彩"},
    {3, L"エアブラシ", L"Airbrush", L"喷枪"},
    {4, L"ふちペン", L"Edge Pen", L"描边笔"},
    {5, L"ぼかし", L"Blur", L"模糊"},
    {6, L"指先", L"Smudge", L"涂抹"},
    {7, L"ブラシスクリプト", L"Brush Script", L"画笔脚本"},
    {8, L"ビットマップ", L"Bitmap", L"位图"},
    {9, L"散布", L"Scatter", L"散布"},
    {10, L"散布水彩", L"Scatter Watercolor", L"散布水彩"},
    {11, L"ファイルが存在しません", L"File not found", L"文件不存在"},
    {12, L"ビットマップ水彩", L"Bitmap Watercolor", L"位图水彩"},
    {13, L"パターン", L"Pattern", L"图案"},
    {14, L"ローラー (リボン)", L"Roller (Ribbon)", L"Roller (Ribbon)"},
    {15, L"色混ぜ", L"Mix", L"Mix"},
};

}  // namespace

// Row 50 is the 42nd element, right after rows 0 to 40, and is still found because the search
// compares index fields; 45 matches no row and gives an empty string. Row 29 comes back with %0
// and %1 still in it, so the two sizes have to be filled in before it is shown. Rows 15 and 16 are
// file filters: the part after the bar is the pattern list and must stay the same in all three
// languages.
std::wstring BrushMessageText(int index) {
  return reru::LookUpMessage(kBrushRows, index);
}

// Rows 0 to 5 exist; a negative index or one from 6 on gives an empty string.
std::wstring BrushControlMessageText(int index) {
  return reru::LookUpMessage(kBrushControlRows, index);
}

// The numbers differ from those of the brush rows: the eraser is 1 here and 8 there, watercolor 2
// here and 4 there. An index meant for the other function can therefore give a wrong text rather
// than an empty one.
std::wstring BrushDesignMessageText(int index) {
  return reru::LookUpMessage(kBrushDesignRows, index);
}
