// File Save and File Save As of the frame, on the active document window.

#include "i18n/messages/SaveFailure.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "platform/MessageBox.h"

namespace {
constexpr int kMsgSaveFileFailed = 46;
}

void TMainForm::ActionFileSaveExecute(TObject*) {
  TMDIChild* child = ActiveReadyChild();
  if (child == nullptr || child->Document() == nullptr) return;
  const std::wstring name = child->Document()->GetName();
  if (name == L"Untitled") {
    ActionFileSaveAsExecute(nullptr);
    return;
  }
  bool cancelled = false;
  const bool saved = ShellHooks().childFiles->SaveInPlace(*child, name, false, !child->IsProjectPage(), cancelled);
  // The frame is refreshed before the failure is shown, so the box stands over the final state.
  UpdateAfterCommand();
  if (!saved && !cancelled) {
    plat::MessageBox(savefailure::Text(MessageTextU(kMsgSaveFileFailed), name, child->SaveError(),
                                       savefailure::TAdvice::kKeep),
                     Application != nullptr ? Application->Title() : L"", plat::MsgIcon::Warning,
                     plat::MsgButtons::Ok);
  }
}

void TMainForm::ActionFileSaveAsExecute(TObject*) {
  TMDIChild* child = ActiveReadyChild();
  if (child == nullptr || child->Document() == nullptr) return;
  bool cancelled = false;
  child->SaveAs(cancelled);
  UpdateAfterCommand();
}

void TMainForm::HelpSaveTVPFastItemClick(TObject* Sender) {
  auto* item = static_cast<TMenuItem*>(Sender);
  if (item != nullptr) item->SetChecked(!item->Checked());
}
