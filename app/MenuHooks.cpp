/*
 * Supplies the main menu's default answers about tool windows and its plain prompts for settings.
 * The window methods look up the global form pointers at each call, so a window built later is
 * found without registration, and a null pointer means nothing to show or do. The dialog methods
 * copy current values into prompt fields, show them modally, and write back only after OK. The
 * menu reaches both through two accessors, each over one owned object that is created on first use
 * and can be swapped by the install functions.
 */
#include "app/MenuHooks.h"

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandText.h"
#include "app/ValuePrompt.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "filters/FilterDialogs.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/ColorWin.h"
#include "panels/tools/AlignWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "panels/tools/UndoWin.h"
#include "project/ProjectWin.h"

namespace {

// A function-local static is constructed on the first call, so installing works however early in
// start-up it happens.
std::unique_ptr<IMenuWindows>& InstalledWindows() {
  static std::unique_ptr<IMenuWindows> windows;
  return windows;
}

std::unique_ptr<IMenuDialogs>& InstalledDialogs() {
  static std::unique_ptr<IMenuDialogs> dialogs;
  return dialogs;
}

// "RRGGBB" of a colour; the prompts show colours as the settings files write them.
std::wstring ColorText(std::uint32_t color) {
  wchar_t text[8];
  // The mask drops the alpha byte: 0xFF3366CC becomes "3366CC". Without it eight digits and the
  // terminator would not fit the eight-character buffer.
  std::swprintf(text, 8, L"%06X", static_cast<unsigned>(color & 0xFFFFFFu));
  return text;
}

// Six hexadecimal digits, an optional "#" before them, as an opaque colour; false for any
// other text.
bool ParseColorText(const std::wstring& text, std::uint32_t& color) {
  std::wstring digits = text;
  while (!digits.empty() && digits.front() == L' ') digits.erase(digits.begin());
  while (!digits.empty() && digits.back() == L' ') digits.pop_back();
  // One "#" goes, after the outer spaces; a space behind it stays, counts as a digit below and
  // makes the text fail.
  if (!digits.empty() && digits.front() == L'#') digits.erase(digits.begin());
  if (digits.size() != 6) return false;
  std::uint32_t value = 0;
  for (wchar_t c : digits) {
    int d = -1;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
    if (c >= L'A' && c <= L'F') d = c - L'A' + 10;
    if (d < 0) return false;
    // Six digits fill at most 24 bits, so this cannot overflow: "FF8000" gives 0xFF8000, and the
    // colour becomes 0xFFFF8000.
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  // The output is written only once the whole text has passed. Callers that ignore the result rely
  // on this to keep their old colour.
  color = 0xFF000000u | value;
  return true;
}

// A typed opacity, or the one shown when the text is no number.
double OpacityOf(const std::wstring& text, double shown) {
  double value = 0;
  // No range is checked here: a typed 250 is passed on as 250.
  return TextToDouble(text, value) ? value : shown;
}

}  // namespace

// --- Windows -------------------------------------------------------------------------------------

namespace {

// The window and its remembered visibility, both null while it is not built.
template <class Form>
std::pair<TForm*, bool*> Known(Form* form) {
  if (form == nullptr) return {nullptr, nullptr};
  // The second pointer leads into the form itself, so writing through it changes the form's
  // setting, and it must not outlive the form.
  return {form, &form->visibleSetting};
}

std::pair<TForm*, bool*> KnownWindow(TToolWindowId id) {
  switch (id) {
    case TToolWindowId::Navi: return Known(FormNavi);
    case TToolWindowId::Layer: return Known(FormLayer);
    case TToolWindowId::Object: return Known(FormObject);
    case TToolWindowId::Brush: return Known(FormBrush);
    case TToolWindowId::BrushControl: return Known(FormBrushControl);
    case TToolWindowId::Color: return Known(FormColor);
    case TToolWindowId::Palette: return Known(FormPalette);
    case TToolWindowId::Toolbar: return Known(FormToolbar);
    case TToolWindowId::Control: return Known(FormControl);
    case TToolWindowId::Align: return Known(FormAlign);
    case TToolWindowId::Undo: return Known(FormUndo);
    case TToolWindowId::Project: return Known(FormProject);
    // A value outside the enumeration gets the same answer as a window that is not built.
    default: return {nullptr, nullptr};
  }
}

}  // namespace

TForm* IMenuWindows::ToolWindow(TToolWindowId id) { return KnownWindow(id).first; }

// Reads the forms directly rather than through ToolWindow, so a class that overrides one of the
// two usually has to override the other as well.
bool* IMenuWindows::RememberedVisible(TToolWindowId id) { return KnownWindow(id).second; }

int IMenuWindows::ColorPickerType() { return FormColor != nullptr ? FormColor->pickerType : -1; }

int IMenuWindows::SelectedPattern() { return FormBrush != nullptr ? FormBrush->SelectedPattern() : -1; }

// Without the palette window the answer is unlocked.
bool IMenuWindows::PaletteLocked() { return FormPalette != nullptr && FormPalette->view.IsLocked(); }

void IMenuWindows::NavigatorResize() {
  // Runs the resize handler directly, with the form as its own sender, so the layout is redone
  // although the size has not changed.
  if (FormNavi != nullptr) FormNavi->FormResize(FormNavi);
}

void IMenuWindows::RedrawPalette() {
  if (FormPalette != nullptr) FormPalette->Redraw();
}

void IMenuWindows::FilterDialog(int id) { RunFilterDialog(id); }

void IMenuWindows::LayerPanelCommand(TLayerPanelCommand command) {
  if (FormLayer == nullptr) return;
  // There is no default branch: a command added to the enumeration does nothing until it gets a
  // case here.
  switch (command) {
    case TLayerPanelCommand::Rasterize: FormLayer->RasterizeLayer(); break;
    case TLayerPanelCommand::MakeMask: FormLayer->ToggleMask(); break;
    case TLayerPanelCommand::MakeStencil: FormLayer->ToggleMaskInverse(); break;
    case TLayerPanelCommand::Properties: FormLayer->OpenLayerProperty(); break;
    case TLayerPanelCommand::ForeToLayer: FormLayer->ForeColorToLayerColor(); break;
    case TLayerPanelCommand::LayerToFore: FormLayer->LayerColorToForeColor(); break;
  }
}

// --- Dialogs, stood in for by prompts ---------------------------------------------------------------

bool IMenuDialogs::SelectMode(TSelectModeRequest& r) {
  // The fields are read back by position, 0 to 3, so a change of their order must be repeated in
  // the assignments after the prompt.
  std::vector<TPromptField> fields = {
      PromptEdit(PromptText(L"マスクの色 (RRGGBB)", L"Mask color (RRGGBB)"), ColorText(r.maskColor)),
      PromptDecimal(PromptText(L"マスクの不透明度", L"Mask opacity"), FixedText(r.maskAlpha, 0)),
      PromptEdit(PromptText(L"クイックマスクの色 (RRGGBB)", L"Quick mask color (RRGGBB)"), ColorText(r.quickColor)),
      PromptDecimal(PromptText(L"クイックマスクの不透明度", L"Quick mask opacity"), FixedText(r.quickAlpha, 0)),
  };
  if (!ShowValuePrompt(PromptText(L"表示設定", L"Color Settings"), fields)) return false;
  // Text that is no colour keeps the old one, and the call still answers true. A colour that
  // parses comes back opaque, even unedited: 0x80FF0000 is shown as "FF0000" and returns as
  // 0xFFFF0000.
  ParseColorText(fields[0].text, r.maskColor);
  r.maskAlpha = OpacityOf(fields[1].text, r.maskAlpha);
  ParseColorText(fields[2].text, r.quickColor);
  r.quickAlpha = OpacityOf(fields[3].text, r.quickAlpha);
  return true;
}

bool IMenuDialogs::BackgroundColor(reru::CMangaEngine& document) {
  std::vector<TPromptField> fields = {
      PromptEdit(PromptText(L"背景色 (RRGGBB)", L"Background color (RRGGBB)"), ColorText(document.BgColor()))};
  if (!ShowValuePrompt(PromptText(L"背景色の指定", L"Background Color"), fields)) return false;
  // BgColor() gives a reference, so this writes straight into the document. Nothing was changed
  // before OK, so Cancel has nothing to restore.
  ParseColorText(fields[0].text, document.BgColor());
  return true;
}

bool IMenuDialogs::ColorManagement(reru::CMangaEngineCMS& settings) {
  // The row number is the intent number, so the four choices must keep their order. A stored
  // intent outside 0 to 3 shows the first row, and OK then stores 0.
  std::vector<TPromptField> fields = {
      PromptChoice(PromptText(L"レンダリングインテント", L"Rendering intent"),
                   {PromptText(L"知覚的", L"Perceptual"), PromptText(L"彩度", L"Saturation"),
                    PromptText(L"相対的な色域を維持", L"Relative colorimetric"),
                    PromptText(L"絶対的な色域を維持", L"Absolute colorimetric")},
                   settings.GetIntent() >= 0 && settings.GetIntent() <= 3 ? settings.GetIntent() : 0),
      PromptCheck(PromptText(L"黒点の補正", L"Black point compensation"), settings.GetBlackPoint()),
  };
  if (!ShowValuePrompt(PromptText(L"カラーマネジメント設定", L"Color Management Settings"), fields)) return false;
  settings.SetIntent(fields[0].index);
  settings.SetBlackPoint(fields[1].checked);
  // Comes after both setters, so one rebuild covers the new intent and black point setting.
  settings.RebuildTransforms();
  return true;
}

// --- Installation ----------------------------------------------------------------------------------

IMenuWindows& MenuWindows() {
  std::unique_ptr<IMenuWindows>& windows = InstalledWindows();
  // Also runs after null was installed, which is how the default returns. The reference handed out
  // lasts only as long as the installed object.
  if (!windows) windows = std::make_unique<IMenuWindows>();
  return *windows;
}

IMenuDialogs& MenuDialogs() {
  std::unique_ptr<IMenuDialogs>& dialogs = InstalledDialogs();
  if (!dialogs) dialogs = std::make_unique<IMenuDialogs>();
  return *dialogs;
}

std::unique_ptr<IMenuWindows> InstallMenuWindows(std::unique_ptr<IMenuWindows> windows) {
  // Moved out first, since the assignment below would otherwise destroy the old object. The result
  // is null when nothing was installed or asked for yet.
  std::unique_ptr<IMenuWindows> previous = std::move(InstalledWindows());
  InstalledWindows() = std::move(windows);
  return previous;
}

std::unique_ptr<IMenuDialogs> InstallMenuDialogs(std::unique_ptr<IMenuDialogs> dialogs) {
  // Passing the returned pointer back in later restores the earlier dialogs.
  std::unique_ptr<IMenuDialogs> previous = std::move(InstalledDialogs());
  InstalledDialogs() = std::move(dialogs);
  return previous;
}
