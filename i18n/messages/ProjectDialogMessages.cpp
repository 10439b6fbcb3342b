#include "i18n/messages/MessageTables.h"

#include "foundation/MessageTable.h"
#include "i18n/messages/MessageRows.h"

namespace {

constexpr reru::MessageRow kPrintOutRows[] = {
    {0, L"プリンタが取得できませんでした", L"Cannot get printer", L"无法获取打印机"},
    {1, L"左上", L"Upper Left", L"左上"},
    {2, L"中央", L"Center", L"中心"},
};

constexpr reru::MessageRow kProjectRows[] = {
    {0,
     L"ファイルを上書きしてしまいますが、よろしいですか？",
     L"Proceed to overwrite the file?",
     L"确定要覆盖文件吗?"},
    {1,
     L"ファイルを上書きしますが、よろしいですか？",
     L"Proceed to overwrite the file?",
     L"确定要覆盖文件吗?"},
    {2,
     L"プリンタが取得できませんでした",
     L"The printer could not be obtained.",
     L"无法获取打印机"},
    {3, L"プロジェクト設定", L"Project Settings", L"项目设置"},
    {4,
     L"プロジェクトから外しますが、宜しいですか？",
     L"Proceed to remove from the project?",
     L"确定要从项目中移除吗?"},
    // An export refused before its first page: %0 the page number, %1 and %2 the largest width and height.
    {5,
     L"%0 ページは大きすぎて出力できません。出力できるのは %1 x %2 ピクセルまでです。",
     L"Page %0 is too large to export: at most %1 x %2 pixels can be written.",
     L"第 %0 页太大，无法输出：最多只能输出 %1 x %2 像素。"},
    // An export or a print the user cancelled: %0 the pages written or printed, %1 the pages it had.
    {6,
     L"書き出しを中止しました。%1 ページのうち %0 ページを書き出しました。",
     L"The export was cancelled: %0 of %1 pages were written.",
     L"导出已取消：共 %1 页，已写出 %0 页。"},
    {7,
     L"印刷を中止しました。%1 ページのうち %0 ページを印刷しました。",
     L"Printing was cancelled: %0 of %1 pages were printed.",
     L"打印已取消：共 %1 页，已打印 %0 页。"},
    // The progress window's line from a Cancel of the print on, until the page being printed ends;
    // the seconds elapsed follow it on the window's narrow status line.
    {8,
     L"このページで印刷を止めます",
     L"Print stops after this page",
     L"本页打印完后停止"},
    // The same for the exports, which write several pages at once.
    {9,
     L"書き出し中のページで止めます",
     L"Export stops after these pages",
     L"正在写出的页完成后停止"},
    // The last line of a list of files or pages cut short, so that the message fits the screen:
    // %0 the entries not listed.
    {10,
     L"…ほか %0 件",
     L"… and %0 more",
     L"…另外 %0 项"},
};

// The Chinese row 20 is shown in English.
constexpr reru::MessageRow kNewRows[] = {
    {0, L"1bpp (モノクロ)", L"1bpp (Monochrome)", L"1bpp (黑白)"},
    {1, L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"},
    {2, L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"},
    {3, L"Vector", L"Vector", L"矢量"},
    {4, L"透明", L"Transparent", L"透明"},
    {5, L"カラー指定", L"Color", L"指定色"},
    {6,
     L"テンプレートフォルダに置いたtvp形式のファイルを元に、新規作成します",
     L"Create new from the .tvp file in the template folder",
     L"以放置于模板文件夹的 tvp 格式文件为原本，新建图像"},
    {10, L"投稿漫画 ( 25.8 x 36.4 cm )", L"Pro Manga", L"投稿漫画 ( 25.8 x 36.4 cm )"},
    {11, L"同人漫画 ( 21.0 x 29.8 cm )", L"Doujin Manga", L"同人漫画 ( 21.0 x 29.8 cm )"},
    {12, L"投稿漫画 (見開き)", L"Pro Manga (2-Page Spread)", L"投稿漫画 (跨页)"},
    {13, L"同人漫画 (見開き)", L"Doujin Manga (2-Page Spread)", L"同人漫画 (跨页)"},
    {14, L"はがき ( 10.0 x 14.8 cm )", L"Japanese Letter", L"明信片 ( 10.0 x 14.8 cm )"},
    {20, L"* カラーマネジメントしない", L"* Do not Color Management", L"* Do not Color Management"},
};

constexpr reru::MessageRow kNewProjectRows[] = {
    {0, L"右とじ (日本の漫画)", L"Right Side (Bind)", L"右侧装订(日本漫画)"},
    {1, L"左とじ (海外漫画)", L"Left Side (Bind)", L"左侧装订(中美漫画)"},
    {2, L"投稿漫画 ( 25.8 x 36.4 cm )", L"Pro ( 25.8 x 36.4 cm )", L"投稿漫画 ( 25.8 x 36.4 cm )"},
    {3,
     L"同人漫画 ( 21.0 x 29.8 cm )",
     L"Doujin ( 21.0 x 29.8 cm )",
     L"同人漫画 ( 21.0 x 29.8 cm )"},
    {4, L"1bpp (モノクロ)", L"1bpp (Monochrome)", L"1bpp (黑白)"},
    {5, L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"},
    {6, L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"},
    {7, L"Vector", L"Vector", L"矢量"},
    // Refusals of OK: values a project file could not keep.
    {8,
     L"ページ数は 0 ～ 9999 の範囲で指定してください",
     L"The page count must be between 0 and 9999",
     L"页数必须在 0 到 9999 之间"},
    {9,
     L"開始ページは -9999 ～ 9999 の範囲で指定してください",
     L"The first page number must be between -9999 and 9999",
     L"起始页码必须在 -9999 到 9999 之间"},
    {10,
     L"用紙サイズは幅・高さとも 1 ～ 32760 pixel の範囲で指定してください",
     L"Width and height of the page must be between 1 and 32760 pixels",
     L"页面的宽度和高度必须在 1 到 32760 像素之间"},
    {11,
     L"解像度は 1 ～ 10000 dpi の範囲で指定してください",
     L"The resolution must be between 1 and 10000 dpi",
     L"分辨率必须在 1 到 10000 dpi 之间"},
};

// "%0" and "%1" are page numbers.
constexpr reru::MessageRow kProjectDeleteRows[] = {
    {0, L"削除対象 (%0p のみ)", L"Delete Page (Only p.%0)", L"删除页 (仅 %0p)"},
    {1,
     L"削除対象 (%0p から %1p まで)",
     L"Delete Pages (From p.%0 to p.%1)",
     L"删除页 (从 %0p 到 %1p)"},
    {2, L"未作成", L"Uncreated", L"未创建"},
};

constexpr reru::MessageRow kProjectExportRows[] = {
    {0, L"中央", L"Center", L"中心"},
    {1, L"外側", L"Outside", L"外侧"},
    {2, L"内側", L"Inside", L"内侧"},
    {3, L"隠しノンブル", L"Hidden", L"隐蔽页码"},
};

constexpr reru::MessageRow kProjectWebRows[] = {
    {0, L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"},
    {1, L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"},
};

}  // namespace

std::wstring PrintOutMessageText(int index) {
  return reru::LookUpMessage(kPrintOutRows, index);
}

std::wstring ProjectMessageText(int index) {
  // Row 5 names a page and a size, rows 6 and 7 count pages, row 10 the entries of a list.
  std::wstring text = reru::LookUpMessage(kProjectRows, index);
  reru::ReplaceMessageArgs(text);
  return text;
}

std::wstring NewMessageText(int index) {
  return reru::LookUpMessage(kNewRows, index);
}

std::wstring NewProjectMessageText(int index) {
  return reru::LookUpMessage(kNewProjectRows, index);
}

// Both wrappers of the page-delete dialog show the page numbers, so the table fills them itself.
std::wstring ProjectDeleteMessageText(int index) {
  std::wstring text = reru::LookUpMessage(kProjectDeleteRows, index);
  reru::ReplaceMessageArgs(text);
  return text;
}

std::wstring ProjectExportMessageText(int index) {
  return reru::LookUpMessage(kProjectExportRows, index);
}

std::wstring ProjectWebMessageText(int index) {
  return reru::LookUpMessage(kProjectWebRows, index);
}
