/*
 * Checks the user-visible message tables, which map an int row to a text in Japanese (0), English
 * (1) or Chinese (2). The language and the placeholder arguments are shared state set through
 * reru::SetLanguage and reru::SetMessageArg, so a test sets them first and then calls the table.
 * AllTables describes the rows expected of each table, and RowsIn probes a table for the rows it
 * really has. Tests that loop over AllTables check structure, such as which rows exist and which
 * keep a placeholder, while the others compare exact texts. The last test goes through the form
 * wrappers instead of calling the table functions directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "foundation/MessageTable.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"

namespace {

using Table = std::wstring (*)(int);

// Fixture for tests that change the shared language and message arguments. Each test may leave
// them in any state, because TearDown puts them back.
class MessageTablesTest : public ::testing::Test {
 protected:
  // Puts back language 0 and empties arguments 0 to 2, the ones the placeholders %0 to %2 stand
  // for. Without this, a page number or layer name set by one test would show up in a later test's
  // filled texts.
  void TearDown() override {
    reru::SetLanguage(0);
    for (int i = 0; i < 3; ++i) reru::SetMessageArg(i, L"");
  }
};

// Index sets as closed ranges.
std::set<int> Indices(std::initializer_list<std::pair<int, int>> ranges) {
  // Both ends count, so {4, 6} gives 4, 5 and 6, and {50, 50} gives just 50. Overlapping ranges
  // merge, and a range whose first is above its last adds nothing.
  std::set<int> out;
  for (const auto& [first, last] : ranges) {
    for (int i = first; i <= last; ++i) out.insert(i);
  }
  return out;
}

// What one table is expected to hold. The tests compare these sets with what the table function
// returns, so adding, removing or translating a row means changing its entry here too.
struct TableInfo {
  // Shown in failure messages, and also used by the placeholder test to pick the tables that keep
  // placeholders. Renaming an entry therefore means changing that test as well.
  const char* name;
  Table table;
  // Every row expected in Chinese, including those of chineseOnly. Japanese and English are
  // expected to have these rows less chineseOnly.
  std::set<int> indices;
  // Rows that exist in the Chinese block only.
  std::set<int> chineseOnly;
  // Rows whose Chinese text is the English one.
  std::set<int> chineseInEnglish;
};

// Builds the expected contents afresh on each call. The fields of an entry are name, function, all
// rows, rows in Chinese only, and rows where Chinese repeats English. Object3D, for instance, has
// rows 0 to 17 and 20 to 23, of which 12 to 17 are empty in Japanese and English.
std::vector<TableInfo> AllTables() {
  return {
      {"Main", MainMessageText, Indices({{4, 6}, {12, 48}, {50, 53}, {60, 65}}), {},
       Indices({{60, 65}})},
      {"Child", ChildMessageText, Indices({{0, 7}, {10, 42}}), {}, {41, 42}},
      {"Start", StartMessageText, Indices({{0, 7}}), {}, {}},
      {"Layer", LayerMessageText, Indices({{0, 7}}), {}, {}},
      {"Control", ControlMessageText, Indices({{0, 16}, {20, 26}}), {}, {14, 15, 16}},
      {"Toolbar", ToolbarMessageText, Indices({{0, 25}}), {}, {}},
      {"Palette", PaletteMessageText, {0}, {}, {}},
      {"Align", AlignMessageText, {0}, {}, {}},
      {"Object", ObjectMessageText, Indices({{0, 6}}), {}, {}},
      {"Object3D", Object3DMessageText, Indices({{0, 17}, {20, 23}}), Indices({{12, 17}}), {}},
      {"ObjectComic", ObjectComicMessageText, Indices({{0, 3}}), {}, {}},
      {"Brush", BrushMessageText, Indices({{0, 40}, {50, 50}, {60, 62}}), {}, {24, 25, 50}},
      {"BrushControl", BrushControlMessageText, Indices({{0, 5}}), {}, {}},
      {"BrushDesign", BrushDesignMessageText, Indices({{0, 15}}), {}, {14, 15}},
      {"Env", EnvMessageText, Indices({{0, 8}}), {}, {}},
      {"FilterLevel", FilterLevelMessageText, Indices({{0, 2}}), {}, {1}},  // "RGB"
      {"FilterMosaic", FilterMosaicMessageText, Indices({{0, 1}}), {}, {}},
      {"PrintOut", PrintOutMessageText, Indices({{0, 2}}), {}, {}},
      {"Project", ProjectMessageText, Indices({{0, 10}}), {}, {}},
      {"New", NewMessageText, Indices({{0, 6}, {10, 14}, {20, 20}}), {}, {20}},
      {"NewProject", NewProjectMessageText, Indices({{0, 11}}), {}, {}},
      {"ObjectText", ObjectTextMessageText, Indices({{0, 2}}), {}, {}},
      {"Dither", DitherMessageText, Indices({{0, 4}}), {}, {}},
      {"LayerHalftone", LayerHalftoneMessageText, Indices({{0, 2}}), {}, {}},
      {"LayerProperty", LayerPropertyMessageText, Indices({{0, 5}}), {}, {}},
      {"RasterizeOption", RasterizeOptionMessageText, Indices({{0, 1}}), {}, {}},
      {"ProjectDelete", ProjectDeleteMessageText, Indices({{0, 2}}), {}, {}},
      {"ProjectExport", ProjectExportMessageText, Indices({{0, 3}}), {}, {}},
      {"ProjectWeb", ProjectWebMessageText, Indices({{0, 1}}), {}, {}},
      {"PSDOption", PSDOptionMessageText, Indices({{0, 1}, {10, 15}}), {}, {}},
      {"SelectBorder", SelectBorderMessageText, Indices({{0, 2}}), {}, {}},
      {"Shortcut", ShortcutMessageText, {0}, {}, {}},
      {"ShortcutCategory", ShortcutCategoryText, Indices({{0, 9}}), {}, {}},
      {"ShortcutInput", ShortcutInputMessageText, {0}, {}, {}},
      {"TextureName", TextureNameMessageText, Indices({{0, 1}}), {}, {}},
      {"ColorManagement", ColorManagementMessageText, Indices({{0, 3}, {10, 15}}), {},
       Indices({{0, 3}, {10, 15}})},
      {"FilterWagara", FilterWagaraMessageText, Indices({{0, 16}}), {}, Indices({{0, 16}})},
  };
}

// The indices that give a text, probed well past the largest index of any table.
std::set<int> RowsIn(Table table, int language) {
  // The language stays set after the return, so a caller that reads a table directly afterwards
  // has to choose its own language first.
  reru::SetLanguage(language);
  std::set<int> rows;
  // The probe runs from -3 to 199, so it also catches a row that turns up in a gap or below zero.
  // Rows numbered 200 or higher are outside it and do not belong in the sets of AllTables.
  for (int i = -3; i < 200; ++i) {
    // A missing row is recognised by its empty text, so a row that exists but holds an empty
    // string counts as absent.
    if (!table(i).empty()) rows.insert(i);
  }
  return rows;
}

// Compares whole sets in both directions, so a lost row and an unexpected extra row both fail.
TEST_F(MessageTablesTest, EveryTableHasItsIndexSetInEachLanguage) {
  const std::vector<TableInfo> tables = AllTables();
  // A fatal check on the list itself: if an entry is dropped from AllTables, the loop would pass
  // without looking at that table. A new table needs this number raised.
  ASSERT_EQ(tables.size(), 37u);
  std::size_t rows = 0;
  for (const TableInfo& t : tables) {
    std::set<int> japaneseAndEnglish;
    for (int i : t.indices) {
      // Leaves out the rows that only Chinese has. For Object3D this takes 12 to 17 away and
      // leaves 0 to 11 and 20 to 23, 16 of its 22 rows.
      if (!t.chineseOnly.contains(i)) japaneseAndEnglish.insert(i);
    }
    EXPECT_EQ(RowsIn(t.table, 0), japaneseAndEnglish) << t.name;
    EXPECT_EQ(RowsIn(t.table, 1), japaneseAndEnglish) << t.name;
    EXPECT_EQ(RowsIn(t.table, 2), t.indices) << t.name;
    // Counts each row once, not once per language, and includes the Chinese-only rows.
    rows += t.indices.size();
  }
  // The sum over all entries, for example 50 rows for Main and 41 for Child. It guards against a
  // table and its entry in AllTables being changed together unnoticed.
  EXPECT_EQ(rows, 392u);
}

// Fails both when a row listed as English gets a Chinese translation and when a translated row
// falls back to English, so the chineseInEnglish sets have to follow the tables.
TEST_F(MessageTablesTest, ChineseShowsEnglishExactlyWhereTheTablesSaySo) {
  for (const TableInfo& t : AllTables()) {
    std::set<int> same;
    for (int i : t.indices) {
      reru::SetLanguage(1);
      // Kept as a copy before the language changes, because the next call to the same table reads
      // the Chinese block.
      const std::wstring english = t.table(i);
      reru::SetLanguage(2);
      // The check for an empty text keeps a row that is missing in both languages from counting as
      // a match.
      if (!english.empty() && t.table(i) == english) same.insert(i);
    }
    EXPECT_EQ(same, t.chineseInEnglish) << t.name;
  }
}

// A language outside 0 to 2 must give empty texts and not fall back to one of the three, and a
// negative row must be refused in every language.
TEST_F(MessageTablesTest, UnknownLanguagesAndNegativeIndicesGiveNothing) {
  for (const TableInfo& t : AllTables()) {
    // RowsIn sets the language itself, so an unknown value is held while all rows from -3 to 199
    // are read.
    for (int language : {3, -1, 100}) EXPECT_TRUE(RowsIn(t.table, language).empty()) << t.name;
    for (int language = 0; language < 3; ++language) {
      reru::SetLanguage(language);
      // The last value is the smallest 32-bit int. It is written as a subtraction because
      // 2147483648 does not fit an int, so negating it would not give an int constant.
      for (int index : {-1, -2, -2147483647 - 1}) EXPECT_EQ(t.table(index), L"") << t.name;
    }
  }
}

// Reads chosen unused rows inside and just around the ranges of Main, such as 49 between 48 and
// 50, and 66 right after 65. A failure names the exact language and row, where the set comparison
// would print two long sets.
TEST_F(MessageTablesTest, MainTableGapsAreEmptyInEveryLanguage) {
  for (int language = 0; language < 3; ++language) {
    reru::SetLanguage(language);
    for (int index : {0, 3, 7, 8, 11, 49, 54, 55, 56, 57, 58, 59, 66}) {
      EXPECT_EQ(MainMessageText(index), L"") << language << " " << index;
    }
  }
}

TEST_F(MessageTablesTest, TheRefusedPasteRowsSayWhyInEachLanguage) {
  // One inner list per message, with the texts in language order 0, 1, 2. The outer order has to
  // match rows below, since both are read with the same r.
  const std::vector<std::vector<std::wstring>> expected = {
      {L"クリップボードの画像を読み込めないため、貼り付けできません",
       L"Cannot paste because the image on the clipboard cannot be read",
       L"无法读取剪贴板中的图像，因此无法粘贴"},
      {L"クリップボードの画像が大きすぎるため、貼り付けできません",
       L"Cannot paste because the image on the clipboard is too large", L"剪贴板中的图像过大，因此无法粘贴"},
      {L"レイヤーが選択されていないため、貼り付けできません", L"Cannot paste because no layer is selected",
       L"未选择图层，因此无法粘贴"},
      {L"レイヤーまたはオブジェクトの数が上限に達しているため、貼り付けできません",
       L"Cannot paste because the number of layers or objects has reached the limit",
       L"图层或对象的数量已达上限，因此无法粘贴"},
  };
  const int rows[] = {kMainMsgPasteUnreadable, kMainMsgPasteTooLarge, kMainMsgPasteNoLayer,
                      kMainMsgPasteListFull};
  for (std::size_t r = 0; r < expected.size(); ++r) {
    for (int language = 0; language < 3; ++language) {
      reru::SetLanguage(language);
      EXPECT_EQ(MainMessageText(rows[r]), expected[r][language]) << rows[r] << " " << language;
    }
  }
  // The rows stay apart from the designed ones and from the program's earlier additions.
  std::set<int> distinct(std::begin(rows), std::end(rows));
  // Four paste rows and the auto-save row make five different values. Two constants sharing a
  // number would collapse in the set and give a smaller size.
  distinct.insert(kMainMsgAutoSaveWriteFailed);
  EXPECT_EQ(distinct.size(), 5u);
  // Being above 199 keeps these rows out of the range that RowsIn probes. A lower number would
  // show up as an unexpected row of Main in the index set test.
  for (int row : rows) EXPECT_GT(row, 199);
}

// Spot checks of exact texts, with at least one row from each table. Since a text must match to
// the character, line breaks, spaces and file filter patterns are covered too.
TEST_F(MessageTablesTest, TextsInAllThreeLanguages) {
  // One row of one table with its expected text in each language, indexed by the language number.
  struct Case {
    Table table;
    int index;
    std::array<std::wstring, 3> texts;
  };
  // Placeholders appear here as %0 and %1 because these tables return them unfilled. Rows that a
  // table fills itself, such as ProjectDelete 0 and 1, depend on the arguments and are checked in
  // their own test. Row 17 of Object3D expects two empty texts since it exists in Chinese only.
  const Case cases[] = {
      {MainMessageText, 4, {L"ウィンドウを一時的に隠す(&T)", L"Hide Windows Temporary", L"隐藏面板(&T)"}},
      {MainMessageText, 6, {L"ファイルは他のユーザーにロックされています。\n作業を続けますか？", L"The file is locked by other user. \n Continue?", L"文件被其他用户锁定了。\n您确定要继续吗?"}},
      {MainMessageText, 23, {L"ペンタブレットが接続されていません (wintab32.dll)", L"Pen Tablet is not connected (wintab32.dll)", L"数位板未连接 (wintab32.dll)"}},
      {MainMessageText, 31, {L"背景", L"Background", L"背景"}},
      {MainMessageText, 44, {L"広範囲に処理しますが、よろしいですか？", L"Proceed to apply in a large range?", L"确定要应用到这么大的范围吗?"}},
      {MainMessageText, 46, {L"ファイルの保存に失敗しました\n\n(別名で保存できる可能性があります)", L"Failed to save the file", L"未能保存文件\n\n(可尝试用另存为)"}},
      {MainMessageText, 47, {L"言語を切り替えるため、アプリケーションを一旦終了します。終了後、アプリケーションを立ち上げ直してください。", L"In order to update the language setting, the program will be closed.  Please restart the program after closing.", L"为了转换语言，需先关闭应用软件。结束后，请重新启动应用软件"}},
      {MainMessageText, 63, {L"「表示」メニューからCMYKソフトプルーフを有効にし、CMYKプレビューを行ってください", L"Please activate \"CMYK Soft Proof\" from the \"View\" menu and perform CMYK preview", L"Please activate \"CMYK Soft Proof\" from the \"View\" menu and perform CMYK preview"}},
      {MainMessageText, kMainMsgNotANumber, {L"「%0」には数値を入力してください (「%1」は数値ではありません)", L"Please type a number into \"%0\" (\"%1\" is not a number)", L"请在“%0”中输入数字(“%1”不是数字)"}},
      {MainMessageText, kMainMsgPsdUnknownCompression, {L"画像データの圧縮方式 %0 には対応していません", L"The image data is compressed with method %0, which cannot be read", L"无法读取以压缩方式 %0 压缩的图像数据"}},
      {MainMessageText, kMainMsgPsdUnreadableDepth, {L"このファイルは 1 チャンネルあたり %0 ビットです。読み込めるのは 8 ビットのファイルだけです", L"The file has %0 bits per channel; only files of 8 bits per channel can be read", L"此文件每通道 %0 位，只能读取每通道 8 位的文件"}},
      {PSDOptionMessageText, 11, {L"%0: 下にマスクするレイヤーがありません。非表示のレイヤーとして保存されます", L"%0: masks no layer (there is none below it in its folder); saved as a hidden layer", L"%0：其下方没有可蒙版的图层，将保存为隐藏图层"}},
      {MainMessageText, kMainMsgNotAWholeNumber, {L"「%0」には整数を入力してください (「%1」は整数ではありません)", L"Please type a whole number into \"%0\" (\"%1\" is not a whole number)", L"请在“%0”中输入整数(“%1”不是整数)"}},
      {StartMessageText, kStartMsgNoInstance, {L"別のインスタンスが起動中または終了中です。もう一度お試しください", L"another instance is starting or closing; try again", L"另一个实例正在启动或关闭，请重试"}},
      {ChildMessageText, 3, {L"バックアップに失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n\n可能性があります", L"Failed to backup.\n\nDisk capacity may be insufficient, or a disk may be write-protected.", L"未能备份，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入"}},
      {ChildMessageText, 7, {L"このファイル形式は透明部分を保存できません\n\n透明な部分は背景色の上に合成して保存されます。よろしいですか？", L"This file format cannot keep transparency.\n\nThe transparent parts of the page will be saved over the background color. Proceed to save?", L"该文件格式无法保存透明部分\n\n透明部分将合成在背景色上保存。确定要保存吗?"}},
      {ChildMessageText, 17, {L"3Dパースにスナップ", L"3D Snap", L"对齐到 3D 透视"}},
      {ChildMessageText, 41, {L"中央を固定", L"Fix Center", L"Fix Center"}},
      {LayerMessageText, 5, {L"%0 を前景色で主線に変換 (輝度->透明度化) しますか？", L"Convert %0 into the foreground color as a main line (brightness->opacity)?", L"确定要用前景色将 %0 转换为墨线(亮度->透明度)吗?"}},
      {ControlMessageText, 9, {L"円形２", L"Circle2", L"径向 2"}},
      {ControlMessageText, 16, {L"カスタム", L"Custom", L"Custom"}},
      {ToolbarMessageText, 20, {L"自動選択", L"Select Auto", L"魔棒"}},
      {ToolbarMessageText, 25, {L"手のひら (回転)", L"Hand (Rotation)", L"抓手(旋转)"}},
      {PaletteMessageText, 0, {L"パレット", L"Palette", L"调色板"}},
      {AlignMessageText, 0, {L"スナップ:", L"Snap:", L"对齐:"}},
      {ObjectMessageText, 2, {L"レイヤー情報 (Vector)", L"Layer Information (Vector)", L"图层信息(矢量)"}},
      {Object3DMessageText, 2, {L"[オブジェクトの回転] 画面内バーをドラッグで回転角を指定 (右クリックで0度に)", L"[Rotate Object] Specify a rotation degree by drag a bar in the screen (Right-click to make 0 degree)", L"[旋转对象] 拖动屏幕内的栏以指定旋转角度(右键单击为 0 度)"}},
      {Object3DMessageText, 17, {L"", L"", L"Stairway"}},
      {Object3DMessageText, 20, {L"カメラ操作: Space+ドラッグで回転, Space+右ドラッグで移動, Space+Ctrl+上下ドラッグで前後", L"Camera Op: Space+Drag to Rotate, Space+RightDrag to Move, Space+Ctrl+Up/Down Drag to Zoom", L"摄影机操作: 空格+拖动以旋转，空格+右键拖动以移动，空格+Ctrl+上下拖动以缩放"}},
      {ObjectComicMessageText, 1, {L"同人誌用", L"Doujin Manga", L"同人志漫画"}},
      {BrushMessageText, 13, {L"上書きしますか？\n\n", L"Overwrite the file?\n\n", L"要替换它吗?\n\n"}},
      {BrushMessageText, 15, {L"ブラシスクリプト (*.bs)|*.bs", L"Brush Scrpt (*.bs)|*.bs", L"画笔脚本(*.bs)|*.bs"}},
      {BrushMessageText, 16, {L"ブラシ画像 (*.bmp;*.png;*.jpg;*.tvp)|*.bmp;*.png;*.jpg;*.jpeg;*.tvp", L"Brush Image (*.bmp;*.png;*.jpg;*.tvp)|*.bmp;*.png;*.jpg;*.jpeg;*.tvp", L"画笔图像(*.bmp;*.png;*.jpg;*.tvp)|*.bmp;*.png;*.jpg;*.jpeg;*.tvp"}},
      {BrushMessageText, 26, {L"スクリプトが制限 (メモリ、文字列、実行時間) を超えたため停止しました\n\n", L"The script went past its limits (memory, strings or running time) and was stopped.\n\n", L"脚本超出了限制(内存、字符串或运行时间)，已停止\n\n"}},
      {BrushMessageText, 27, {L"ブラシファイルを読み込めませんでした", L"The brush file could not be read.", L"无法读取画笔文件"}},
      {BrushMessageText, 28, {L"ブラシファイルを書き出せませんでした", L"The brush file could not be written.", L"无法写入画笔文件"}},
      {BrushMessageText, 34, {L"Osage", L"Osage", L"双马尾"}},
      {BrushMessageText, 50, {L"色混ぜ", L"Mix", L"Mix"}},
      {BrushMessageText, 60, {L"パターンのファイルをコピー、移動、削除できませんでした", L"The pattern file could not be copied, moved or deleted.", L"无法复制、移动或删除图案文件"}},
      {BrushControlMessageText, 5, {L"クリック＆ホールドでサイズ一覧の表示", L"Click and Hold to show size list", L"单击以显示大小列表"}},
      {BrushDesignMessageText, 14, {L"ローラー (リボン)", L"Roller (Ribbon)", L"Roller (Ribbon)"}},
      {EnvMessageText, 2, {L"ファイル名_t.png として保存します", L"Save a file as filename_t.png.", L"以文件名_t.png 保存"}},
      {FilterLevelMessageText, 2, {L"ガンマ", L"Gamma", L"伽玛"}},
      {FilterMosaicMessageText, 1, {L"正方形をキープ", L"Keep the Square", L"保持正方形"}},
      {PrintOutMessageText, 0, {L"プリンタが取得できませんでした", L"Cannot get printer", L"无法获取打印机"}},
      {ProjectMessageText, 0, {L"ファイルを上書きしてしまいますが、よろしいですか？", L"Proceed to overwrite the file?", L"确定要覆盖文件吗?"}},
      {ProjectMessageText, 1, {L"ファイルを上書きしますが、よろしいですか？", L"Proceed to overwrite the file?", L"确定要覆盖文件吗?"}},
      {ProjectMessageText, 8, {L"このページで印刷を止めます", L"Print stops after this page", L"本页打印完后停止"}},
      {ProjectMessageText, 9, {L"書き出し中のページで止めます", L"Export stops after these pages", L"正在写出的页完成后停止"}},
      {NewMessageText, 10, {L"投稿漫画 ( 25.8 x 36.4 cm )", L"Pro Manga", L"投稿漫画 ( 25.8 x 36.4 cm )"}},
      {NewMessageText, 14, {L"はがき ( 10.0 x 14.8 cm )", L"Japanese Letter", L"明信片 ( 10.0 x 14.8 cm )"}},
      {NewMessageText, 20, {L"* カラーマネジメントしない", L"* Do not Color Management", L"* Do not Color Management"}},
      {NewProjectMessageText, 1, {L"左とじ (海外漫画)", L"Left Side (Bind)", L"左侧装订(中美漫画)"}},
      {ObjectTextMessageText, 1, {L"中央揃え", L"Center", L"居中对齐"}},
      {DitherMessageText, 1, {L"50% を基準に", L"50% Criteria", L"以 50% 为基准"}},
      {LayerHalftoneMessageText, 2, {L"縦ライン", L"Column Line", L"竖线"}},
      {LayerPropertyMessageText, 5, {L"水彩境界 (濁り)", L"WaterColor Edge (Dull)", L"水彩边界 (浑浊)"}},
      {RasterizeOptionMessageText, 0, {L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"}},
      {ProjectWebMessageText, 1, {L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"}},
      {PSDOptionMessageText, 0, {L"24/32 bpp (カラー)", L"24/32 bpp (Color)", L"24/32 bpp (彩色)"}},
      {ProjectDeleteMessageText, 2, {L"未作成", L"Uncreated", L"未创建"}},
      {ProjectExportMessageText, 3, {L"隠しノンブル", L"Hidden", L"隐蔽页码"}},
      {SelectBorderMessageText, 2, {L"境界線上", L"Boundary Line", L"边界线上"}},
      {ShortcutMessageText, 0, {L"本当に初期化しますか", L"Are you sure you want to initialize?", L"您确定要初始化吗?"}},
      {ShortcutCategoryText, 2, {L"選択範囲", L"Select", L"选择"}},
      {ShortcutInputMessageText, 0, {L"キーが重複しています", L"Key is duplicated.", L"按键有重复"}},
      {TextureNameMessageText, 1, {L"ファイル名が重複しています", L"The file name exists", L"存在重名文件"}},
      {ColorManagementMessageText, 15, {L"ディスプレイの色調整を行い、ディスプレイにICCプロファイルを結びつける必要があります", L"It is necessary to adjust the color of the display and link the ICC profile to the display", L"It is necessary to adjust the color of the display and link the ICC profile to the display"}},
      {FilterWagaraMessageText, 15, {L"紗綾形", L"Sayagata", L"Sayagata"}},
  };
  for (const Case& c : cases) {
    for (int language = 0; language < 3; ++language) {
      reru::SetLanguage(language);
      EXPECT_EQ(c.table(c.index), c.texts[static_cast<std::size_t>(language)])
          << "index " << c.index << ", language " << language;
    }
  }
}

// LayerProperty rows 0 to 2 must equal LayerHalftone rows 0 to 2 in every language, so an edit to
// one of those texts has to reach both tables.
TEST_F(MessageTablesTest, LayerPropertyTakesItsFirstRowsFromTheHalftoneTable) {
  const std::array<std::wstring, 3> rowLine = {L"横ライン", L"Row Line", L"横线"};
  for (int language = 0; language < 3; ++language) {
    reru::SetLanguage(language);
    // Pins one shared row to a literal text, so the comparison below cannot pass merely because
    // both tables return the same wrong or empty string.
    EXPECT_EQ(LayerPropertyMessageText(1), rowLine[static_cast<std::size_t>(language)]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LayerPropertyMessageText(i), LayerHalftoneMessageText(i));
    // Marks where the sharing ends: LayerHalftone stops at row 2 and gives an empty text for 3,
    // while LayerProperty has rows up to 5.
    EXPECT_NE(LayerPropertyMessageText(3), LayerHalftoneMessageText(3));
  }
}

// A placeholder left in a text that no caller fills would reach the user as a literal %0. The test
// therefore demands an exact match in each language: listed rows must hold a placeholder, and all
// other rows of AllTables must not.
TEST_F(MessageTablesTest, PlaceholdersAreLeftOnlyWhereTheirWindowsFillThem) {
  for (const TableInfo& t : AllTables()) {
    for (int language = 0; language < 3; ++language) {
      reru::SetLanguage(language);
      for (int i : t.indices) {
        const std::wstring text = t.table(i);
        // One of the three is enough, so this does not check that a translation uses the same
        // placeholders as the others, just that it has some.
        const bool placeholder = text.find(L"%0") != std::wstring::npos ||
                                 text.find(L"%1") != std::wstring::npos ||
                                 text.find(L"%2") != std::wstring::npos;
        // ProjectDelete and Project fill their own, so none is left in what they return; the 3D
        // editor and the brush palette fill the bounds of their imports into rows 23 and 29; a
        // start without a window names the display, the reason and the refused file; the PSD
        // save names the mask layers it does not keep.
        const bool expected = (std::string(t.name) == "Layer" && i != 2 && i != 7) ||
                              (std::string(t.name) == "Start" &&
                               (i == kStartMsgNoWindow || i == kStartMsgDisplayUnreachable ||
                                i == kStartMsgRefusedFile || i == kStartMsgNotKept)) ||
                              (std::string(t.name) == "Object3D" && i == 23) ||
                              (std::string(t.name) == "Brush" && i == 29) ||
                              (std::string(t.name) == "PSDOption" && i >= 11 && i <= 15);
        EXPECT_EQ(placeholder, expected) << t.name << " " << i << " " << language;
      }
    }
  }
}

// ProjectDelete puts the arguments into its own text, with %0 as the first page and %1 as the
// last. Changing the language must not clear them, so the same 3 and 7 serve all three languages.
TEST_F(MessageTablesTest, PageDeleteFillsPageNumbersThatLastUntilSetAgain) {
  reru::SetMessageArg(0, L"3");
  reru::SetMessageArg(1, L"7");
  reru::SetLanguage(1);
  EXPECT_EQ(ProjectDeleteMessageText(1), L"Delete Pages (From p.3 to p.7)");
  reru::SetLanguage(0);
  EXPECT_EQ(ProjectDeleteMessageText(1), L"削除対象 (3p から 7p まで)");
  reru::SetLanguage(2);
  EXPECT_EQ(ProjectDeleteMessageText(1), L"删除页 (从 3p 到 7p)");
  // A later text reuses argument 0 without it being set again.
  EXPECT_EQ(ProjectDeleteMessageText(0), L"删除页 (仅 3p)");
  // Replaces argument 0 alone. Row 0 then shows 12 at once, which means the text is filled at each
  // call and not when the language is set.
  reru::SetMessageArg(0, L"12");
  reru::SetLanguage(1);
  EXPECT_EQ(ProjectDeleteMessageText(0), L"Delete Page (Only p.12)");
  // Row 2 has no placeholder, so the arguments still set at this point must not affect it.
  EXPECT_EQ(ProjectDeleteMessageText(2), L"Uncreated");
}

// A form over the Layer table that asks for filling in MessageTextU, while its MessageText still
// returns the raw row.
class TFakeLayerForm : public reru::TFormMessages<LayerMessageText, reru::MessageArgs::FilledInU> {};
// A form over the Main table that leaves the second template argument at its default.
class TFakeMainForm : public reru::TFormMessages<MainMessageText> {};

TEST_F(MessageTablesTest, FormWrappersFillPlaceholdersOnlyWhereAsked) {
  reru::SetLanguage(1);
  // A layer name that looks like a placeholder stays as the user typed it.
  reru::SetMessageArg(0, L"Ink %1");
  // Argument 1 is a trap. Filling must go over the row's text once and not scan inserted text
  // again; otherwise "Convert %0 to 1bpp layer?" would first become "Convert Ink %1 to 1bpp
  // layer?" and then "Convert Ink wrong to 1bpp layer?".
  reru::SetMessageArg(1, L"wrong");
  EXPECT_EQ(TFakeLayerForm::MessageTextU(0), L"Convert Ink %1 to 1bpp layer?");
  EXPECT_EQ(TFakeLayerForm::MessageText(0), L"Convert %0 to 1bpp layer?");
  EXPECT_EQ(TFakeLayerForm::MessageTextU(4), L"Opacify the transparent area of Ink %1?");
  // Layer has no row 99, and filling an absent row must still give an empty text even though
  // arguments are set.
  EXPECT_EQ(TFakeLayerForm::MessageTextU(99), L"");

  // Row 47 holds no placeholder, so both calls must return the plain table text although arguments
  // 0 and 1 are still set.
  EXPECT_EQ(TFakeMainForm::MessageText(47), TFakeMainForm::MessageTextU(47));
  EXPECT_EQ(TFakeMainForm::MessageTextU(47),
            L"In order to update the language setting, the program will be closed.  Please "
            L"restart the program after closing.");
  reru::SetLanguage(2);
  // Row 63 is one that Chinese shows in English, so the wrapper must return the English text here
  // too, quotation marks included.
  EXPECT_EQ(TFakeMainForm::MessageTextU(63),
            L"Please activate \"CMYK Soft Proof\" from the \"View\" menu and perform CMYK preview");
}

}  // namespace
