/*
 * Gives the texts for a start that fails or is turned away, and for unsaved changes that could not
 * be kept, in three languages by message number.
 */
#include "i18n/messages/MessageTables.h"

#include "i18n/messages/MessageRows.h"

namespace {

// StartMessageText receives only the number, so the value for "%0" cannot be put in here. Keep the
// marker in all three languages of a row that has it, or the value has no place to go.
constexpr reru::MessageRow kStartRows[] = {
    {kStartMsgNoWindow, L"ウィンドウを開けません: %0", L"cannot open a window: %0", L"无法打开窗口: %0"},
    {kStartMsgDisplayUnreachable,
     L"ディスプレイに接続できませんでした (DISPLAY=%0)",
     L"no display could be reached (DISPLAY=%0)",
     L"无法连接到显示器 (DISPLAY=%0)"},
    {kStartMsgNoDisplay,
     L"ディスプレイがありません (DISPLAY が設定されていません)。デスクトップのセッションから起動してください",
     L"no display (DISPLAY is not set); start it from a desktop session",
     L"没有显示器 (未设置 DISPLAY)，请在桌面会话中启动"},
    {kStartMsgRefusedFile,
     L"実行中のインスタンスが %0 を受け付けませんでした",
     L"the running instance refused %0",
     L"正在运行的实例拒绝了 %0"},
    {kStartMsgRefusedRequest,
     L"実行中のインスタンスが要求を受け付けませんでした",
     L"the running instance refused the request",
     L"正在运行的实例拒绝了该请求"},
    {kStartMsgNoInstance,
     L"別のインスタンスが起動中または終了中です。もう一度お試しください",
     L"another instance is starting or closing; try again",
     L"另一个实例正在启动或关闭，请重试"},
    {kStartMsgNotKept,
     L"%0 の未保存の変更を残せませんでした",
     L"the unsaved changes of %0 could not be kept",
     L"无法保留 %0 未保存的更改"},
    {kStartMsgADocument, L"ドキュメント", L"a document", L"文档"},
};

}  // namespace

std::wstring StartMessageText(int index) {
  return reru::LookUpMessage(kStartRows, index);
}
