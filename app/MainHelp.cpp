// The Help menu's own handlers and the services around them: the interface language chosen at
// start and changed from the menu, the two status texts, the developer menu, the voice notices
// in the debug log and the version command.

#include <QLocale>
#include <filesystem>

#include "app/MenuHooks.h"
#include "app/ShellHooks.h"
#include "app/TestLog.h"
#include "app/about.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/LumbraVoice.h"
#include "document/UiFlags.h"
#include "foundation/MessageTable.h"
#include "foundation/MultiThread.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "platform/AppDataFolder.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtTranslations.h"
#include "view/MangaView.h"

namespace {

// Main window message: the program closes so the new language can take effect.
constexpr int kLanguageNeedsRestart = 47;
constexpr int kJapanese = 0;
constexpr int kEnglish = 1;
constexpr int kChinese = 2;

}  // namespace

// --- Language ----------------------------------------------------------------------------------

int TMainForm::LanguageFor(int langIndex, const std::string& localeName) {
  switch (langIndex) {
    case 0: break;
    case 2: return kEnglish;
    case 3: return kChinese;
    // 1, and any value a damaged file holds, is Japanese.
    default: return kJapanese;
  }
  // "ja_JP", "zh_TW", "zh-Hant-TW": the language, then the territory last.
  const std::size_t cut = localeName.find_first_of("_-.@");
  const std::string language = localeName.substr(0, cut);
  if (language == "ja") return kJapanese;
  if (language == "zh") {
    std::string rest = cut == std::string::npos ? "" : localeName.substr(cut + 1);
    rest = rest.substr(0, rest.find_first_of(".@"));
    const std::size_t last = rest.find_last_of("_-");
    const std::string territory = last == std::string::npos ? rest : rest.substr(last + 1);
    // The Chinese of the mainland, Hong Kong, Singapore and Taiwan; elsewhere English.
    if (territory == "CN" || territory == "HK" || territory == "SG" || territory == "TW") {
      return kChinese;
    }
  }
  return kEnglish;
}

int TMainForm::InterfaceLanguage(int langIndex) {
  return LanguageFor(langIndex, QLocale::system().name().toStdString());
}

int TMainForm::StoredLanguage() {
  CMainConfig config;
  if (const std::filesystem::path folder = plat::SettingsFolder(); !folder.empty()) {
    config.ConfigFile.Load(reru::Utf8ToWide((folder / CMainConfig::kConfigFileName).string()));
    config.LoadLangIndex();
  }
  return InterfaceLanguage(config.LangIndex);
}

void TMainForm::SelectLanguage() {
  const int language = InterfaceLanguage(FConfig.LangIndex);
  reru::SetLanguage(language);
  // The toolkit's own dialogs and buttons follow the program's language, not the desktop's. The
  // program's Chinese is the simplified one. Without the translation they stay in English.
  plat::LoadToolkitTranslations(language == kJapanese ? "ja" : language == kChinese ? "zh_CN" : "");
}

void TMainForm::SetLangIndex(int index) {
  if (FConfig.LangIndex == index) return;
  FConfig.LangIndex = index;
  LanguageChanged();
}

void TMainForm::LanguageChanged() {
  plat::MessageBox(MessageTextU(kLanguageNeedsRestart),
                   Application != nullptr ? Application->Title() : Caption(),
                   plat::MsgIcon::Information, plat::MsgButtons::Ok);
  // Closing writes the new index; the language itself changes at the next start.
  Close();
}

void TMainForm::HelpLangAutoItemClick(TObject*) { SetLangIndex(0); }
void TMainForm::HelpLangJapaneseItemClick(TObject*) { SetLangIndex(1); }
void TMainForm::HelpLangEnglishItemClick(TObject*) { SetLangIndex(2); }
void TMainForm::HelpLangChineseItemClick(TObject*) { SetLangIndex(3); }

// --- The Help menu as it opens ------------------------------------------------------------------

void TMainForm::HelpItemClick(TObject* Sender) {
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  const bool document = ActiveChild() != nullptr;
  auto set = [this](const wchar_t* name, bool enabled, bool checked) {
    if (TMenuItem* item = FindMenuItem(name)) {
      item->SetEnabled(enabled);
      item->SetChecked(checked);
    }
  };
  // The language can change only while no document is open.
  set(L"HelpLangItem", !document, false);
  set(L"HelpLangAutoItem", !document, FConfig.LangIndex == 0);
  set(L"HelpLangJapaneseItem", !document, FConfig.LangIndex == 1);
  set(L"HelpLangEnglishItem", !document, FConfig.LangIndex == 2);
  set(L"HelpLangChineseItem", !document, FConfig.LangIndex == 3);
  set(L"HelpDevItem", true, false);
  set(L"HelpDevSCItem", document, false);
  set(L"HelpDevUVFItem", document, document && ActiveChild()->View().IsHalfResolution());
  set(L"HelpDevDebugLayerItem", true, reru::IsDebugLayer());
  set(L"HelpDevDebugWMItem", true, IDebugLog::DebugWindowMessages());
  set(L"HelpDevVSItem", true, FConfig.VoiceNotices);
  set(L"HelpDevMouseItem", true, ShellHooks().system->UseInputThread());
  const wchar_t* const views[] = {L"HelpDevView0", L"HelpDevView1", L"HelpDevView2", L"HelpDevView3"};
  for (int i = 0; i < 4; ++i) set(views[i], true, FDevViewMode == i);
  // The developer windows show only where they exist.
  IMenuWindows& windows = MenuWindows();
  EnableItem(L"HelpDevBenchItem", windows.HasDevBench());
  // The drawing and memory test window is not offered from the menu: its leak tests take the
  // machine's memory.
  EnableItem(L"HelpDevTestItem", false);
  EnableItem(L"HelpDebugViewItem", windows.HasDebugLog());
  CheckItem(L"HelpDebugViewItem", ShellHooks().debugLog->Visible());
  CheckItem(L"HelpMultiThreadItem", reru::IsMultiThread());
}

// --- Developer windows and switches -----------------------------------------------------------------

void TMainForm::ActionHelpDevBenchExecute(TObject*) { MenuWindows().ShowDevBench(); }
void TMainForm::ActionHelpDevTestExecute(TObject*) { MenuWindows().ShowDevTest(); }

void TMainForm::ActionHelpDebugExecute(TObject*) {
  MenuWindows().SetDebugLogVisible(!ShellHooks().debugLog->Visible());
}

void TMainForm::ActionHelpMTExecute(TObject*) {
  // From the switch rather than the item's check, which is refreshed only as the menu opens.
  reru::SetMultiThread(!reru::IsMultiThread());
  CheckItem(L"HelpMultiThreadItem", reru::IsMultiThread());
  UpdateAfterCommand();
}

// --- Status texts ------------------------------------------------------------------------------

void TMainForm::SetStatusText(const UnicodeString& text) {
  // A refusal stays in view for as long as the command it waits for runs.
  if (waitForCommandShown_ && TMDIChild::CommandRunning() && text != MainMessageText(kMainMsgWaitForCommand)) return;
  // Set only on change: the pen handlers call this for every sample.
  if (StatusBar->Panel(0).Text != text) StatusBar->SetPanelText(0, text);
}

void TMainForm::SetStatusText2(const UnicodeString& text) {
  if (StatusBar->Panel(1).Text != text) StatusBar->SetPanelText(1, text);
}

void TMainForm::ShowWaitForCommand() {
  SetStatusText(MainMessageText(kMainMsgWaitForCommand));
  waitForCommandShown_ = true;
  // What the user reads after each refusal, for a test that gives real clicks.
  TestLog("status " + reru::WideToUtf8(StatusBar->Panel(0).Text));
}

void TMainForm::ClearWaitForCommand() {
  if (!waitForCommandShown_ || TMDIChild::CommandRunning()) return;
  waitForCommandShown_ = false;
  if (StatusBar->Panel(0).Text == MainMessageText(kMainMsgWaitForCommand)) SetStatusText(L"");
}

void TMainForm::ClearStatusText() {
  SetStatusText(L"");
  SetStatusText2(L"");
}

// --- Developer menu ----------------------------------------------------------------------------

void TMainForm::HelpDevSCItemClick(TObject*) {
  if (TMDIChild* child = ActiveChild()) child->View().ClearScrollCache();
}

void TMainForm::HelpDevUVFItemClick(TObject*) {
  if (TMDIChild* child = ActiveChild()) {
    child->View().SetHalfResolution(!child->View().IsHalfResolution());
  }
}

void TMainForm::HelpDevDebugLayerItemClick(TObject*) {
  reru::SetDebugLayer(!reru::IsDebugLayer());
  ShellHooks().refresh->Refresh(TRefreshTarget::LayerRepaint, ActiveChild());
}

void TMainForm::HelpDevDebugWMItemClick(TObject*) {
  IDebugLog::SetDebugWindowMessages(!IDebugLog::DebugWindowMessages());
}

void TMainForm::HelpDevVSItemClick(TObject*) {
  FConfig.VoiceNotices = !FConfig.VoiceNotices;
  if (FConfig.VoiceNotices) VoiceNotice(2);
}

void TMainForm::HelpDevMouseItemClick(TObject*) {
  reru::CMangaSystem& system = *ShellHooks().system;
  system.SetUseInputThread(!system.UseInputThread());
}

void TMainForm::HelpDevView0Click(TObject*) { SetDevViewMode(0); }
void TMainForm::HelpDevView1Click(TObject*) { SetDevViewMode(1); }
void TMainForm::HelpDevView2Click(TObject*) { SetDevViewMode(2); }
void TMainForm::HelpDevView3Click(TObject*) { SetDevViewMode(3); }

void TMainForm::SetDevViewMode(int mode) {
  FDevViewMode = mode;
  ApplyDevViewMode();
}

void TMainForm::ApplyDevViewMode() {
  reru::CMangaSystem& system = *ShellHooks().system;
  // Scroll cache ("SC") and margin buffer ("VM"); mode 3 keeps both and draws through the tile
  // cache instead.
  switch (FDevViewMode) {
    case 0:
      system.SetScrollCache(true);
      system.SetLargeRenderBuffer(true);
      break;
    case 1:
      system.SetScrollCache(true);
      system.SetLargeRenderBuffer(false);
      break;
    case 2:
      system.SetScrollCache(false);
      system.SetLargeRenderBuffer(false);
      break;
    default: break;
  }
  system.SetTileCache(FDevViewMode == 3);
  for (int i = 0; i < MDIChildCount(); ++i) {
    if (auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i))) {
      ShellHooks().childInput->FormResize(*child);
    }
  }
}

// --- Voice notices -----------------------------------------------------------------------------

void TMainForm::VoiceNotice(int kind) {
  if (!FConfig.VoiceNotices) return;
  reru::LumbraVoice& voice = reru::LumbraVoice::GetInstance();
  if (voice.Throttle(kind)) return;
  TMDIChild* child = ActiveChild();
  int number = -1;
  const int code = voice.Tick(kind, child != nullptr ? child->Document() : nullptr, number);
  if (code == 0) return;
  ShellHooks().debugLog->Line(reru::LumbraVoice::KeyName(code) + L" (" + std::to_wstring(number) +
                              L")");
}

void TMainForm::FormMouseMove(TObject*, TShiftState, int, int) { VoiceNotice(1); }

// --- Version -----------------------------------------------------------------------------------

void TMainForm::ActionHelpVersionExecute(TObject*) {
  if (AboutBox != nullptr) {
    AboutBox->ShowModal();
  } else {
    // Started without the registered forms (as tests do): a box for this time only.
    auto* box = NewForm<TAboutBox>(this);
    box->ShowModal();
    TObject::Free(box);
  }
  UpdateAfterCommand();
}
