#include "app/Mainmenutranslate.h"

#include <set>

#include "app/ShellHooks.h"
#include "app/main.h"
#include "foundation/MessageTable.h"
#include "foundation/forms/ApplyCaptions.h"
#include "i18n/captions/CaptionTable.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/ColorWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ToolbarWin.h"
#include "platform/forms/Application.h"

namespace {

// Windows translated in this run, by table; a window is translated once, whoever asks first.
std::set<std::wstring>& Translated() {
  static std::set<std::wstring> translated;
  return translated;
}

// The tool windows translate themselves at their first activation; TranslateForms leaves them.
bool IsToolWindowTable(std::wstring_view form) {
  for (const wchar_t* name : {L"TFormColor", L"TFormPalette", L"TFormToolbar", L"TFormNavi",
                              L"TFormControl", L"TFormBrush", L"TFormBrushControl", L"TFormLayer",
                              L"TFormObject", L"TFormProject"}) {
    if (form == name) return true;
  }
  return false;
}

std::vector<std::wstring> TranslateBy(TForm* form, const wchar_t* table) {
  if (form == nullptr) return {};
  const reru::CaptionTable* captions = reru::FindCaptionTable(table);
  if (captions == nullptr || !Translated().insert(table).second) return {};
  return ApplyCaptions(*form, *captions, reru::GetLanguage());
}

// The window of the name among the application's forms, for windows without a global here.
TForm* ApplicationForm(const std::wstring& name) {
  if (Application == nullptr) return nullptr;
  return dynamic_cast<TForm*>(FindOwnedComponent(*Application, name));
}

class TCaptionFrameServices : public IFrameServices {
 public:
  explicit TCaptionFrameServices(std::unique_ptr<IFrameServices> next) : next_(std::move(next)) {}

  void TranslateForms() override { ::TranslateForms(); }
  void RecoverAutoSave() override { Next().RecoverAutoSave(); }
  void CheckAutoSave() override { Next().CheckAutoSave(); }
  bool AskName(std::wstring& name) override { return Next().AskName(name); }
  void OpenWithDialog(const std::wstring& folder) override { Next().OpenWithDialog(folder); }

 private:
  IFrameServices& Next() { return next_ ? *next_ : fallback_; }
  std::unique_ptr<IFrameServices> next_;
  IFrameServices fallback_;
};

}  // namespace

void TranslateMainMenu() { TranslateBy(MainForm, L"TMainForm"); }

void TranslateForms() {
  TranslateMainMenu();
  for (const reru::CaptionTable& table : reru::CaptionTables()) {
    const std::wstring form = table.form;
    if (form == L"TMainForm" || IsToolWindowTable(form)) continue;
    TranslateBy(ApplicationForm(form.substr(1)), table.form);
  }
}

void TranslateFormColor() { TranslateBy(FormColor, L"TFormColor"); }
void TranslateFormPalette() { TranslateBy(FormPalette, L"TFormPalette"); }
void TranslateFormToolbar() { TranslateBy(FormToolbar, L"TFormToolbar"); }
void TranslateFormNavi() { TranslateBy(FormNavi, L"TFormNavi"); }
void TranslateFormControl() { TranslateBy(FormControl, L"TFormControl"); }
void TranslateFormBrush() { TranslateBy(FormBrush, L"TFormBrush"); }
void TranslateFormBrushControl() { TranslateBy(FormBrushControl, L"TFormBrushControl"); }
void TranslateFormLayer() { TranslateBy(FormLayer, L"TFormLayer"); }
void TranslateFormObject() { TranslateBy(ApplicationForm(L"FormObject"), L"TFormObject"); }
void TranslateFormProject() { TranslateBy(ApplicationForm(L"FormProject"), L"TFormProject"); }

std::vector<std::wstring> TranslateWindow(TForm& form) {
  const std::wstring table = L"T" + form.Name;
  return TranslateBy(&form, table.c_str());
}

void InstallCaptionTranslation() {
  TShellHooks& hooks = ShellHooks();
  hooks.frame = std::make_unique<TCaptionFrameServices>(std::move(hooks.frame));
}

void ResetCaptionTranslation() { Translated().clear(); }
