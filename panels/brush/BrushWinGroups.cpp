// The brush palette's groups (add, rename, delete, move, through the window's menu and the pop-up
// menu on a group header) and the exchange of single brushes through ".tvb" files.

#include "brush/BrushFiles.h"
#include "brush/ScriptContext.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/NameWin.h"
#include "forms/Dialogs.h"
#include "forms/helpers/FileDialogFolder.h"

namespace {

// These are indexes into the message table read by MessageTextU. Text 29 holds two placeholders
// and so is shown through TooLargeText, which fills them in.
constexpr int kMsgGroup = 23;
constexpr int kMsgBrushFormat = 25;
constexpr int kMsgImportFailed = 27;
constexpr int kMsgExportFailed = 28;
constexpr int kMsgImportTooLarge = 29;

// The filter has the form "label|mask"; both halves carry *.tvb, so the mask stays visible in the
// label. The export and import dialogs share it.
std::wstring BrushFileFilter() { return L"tovrin+ " + TFormBrush::MessageTextU(kMsgBrushFormat) + L" (*.tvb)|*.tvb"; }

// The refusal of a file that carries more than a brush can use names the bounds.
std::wstring TooLargeText() {
  // The arguments are set before ReplaceMessageArgs puts them into the text. Shifting right by 20
  // turns bytes into whole mebibytes, rounding down: a limit of 16777216 bytes would read as 16.
  std::wstring text = TFormBrush::MessageTextU(kMsgImportTooLarge);
  reru::SetMessageArg(0, std::to_wstring(reru::kMaxBrushImageFileBytes >> 20));
  reru::SetMessageArg(1, std::to_wstring(reru::kScriptByteLimit >> 20));
  reru::ReplaceMessageArgs(text);
  return text;
}

}  // namespace

// --- Pop-up menu -----------------------------------------------------------------------------------

void TFormBrush::PopupGroupMenu(TPoint client) {
  // The hover is sampled now and kept in groupTarget, because the pointer will be on the menu by
  // the time a command is clicked. With no valid header under the pointer the four group commands
  // are disabled and groupTarget becomes -1, which the commands refuse.
  if (!listView) return;
  const int g = listView->HoverItem();
  const int groups = static_cast<int>(listView->Groups().size());
  const bool overHeader = listView->OverGroup() && g >= 0 && g < groups;
  RenameGroupItem->SetEnabled(overHeader);
  // The && also guards the call: GroupBrushes sees g after it has been found to be a valid index.
  DeleteGroupItem->SetEnabled(overHeader && listView->GroupBrushes(g).empty());
  UpperGroupItem->SetEnabled(overHeader && groups >= 2 && g > 0);
  // With three groups, group 0 can move down but not up, group 2 up but not down, and group 1 both
  // ways.
  LowerGroupItem->SetEnabled(overHeader && groups >= 2 && g < groups - 1);
  groupTarget = overHeader ? g : -1;
  const TPoint screen = ClientToScreen(client);
  PopupMenuBrush->Popup(screen.X, screen.Y);
}

// --- Group commands --------------------------------------------------------------------------------

void TFormBrush::BrushAddGroupItemClick(TObject*) {
  if (FormName == nullptr || !listView) return;
  std::wstring name = MessageTextU(kMsgGroup);
  if (!FormName->AskName(L"", name)) return;
  reru::CBrushListGroup group;
  group.expand = true;
  group.name = name;
  // The group goes at the end because brushes refer to groups by index; inserting it earlier would
  // shift brushes into the wrong groups.
  listView->Groups().push_back(group);
  FormResize(this);
}

void TFormBrush::RenameGroupItemClick(TObject*) {
  if (FormName == nullptr || !listView) return;
  std::vector<reru::CBrushListGroup>& groups = listView->Groups();
  if (groupTarget < 0 || groupTarget >= static_cast<int>(groups.size())) return;
  // The dialog edits a copy, so cancelling leaves the group's name as it was.
  std::wstring name = groups[static_cast<std::size_t>(groupTarget)].name;
  if (!FormName->AskName(L"", name)) return;
  groups[static_cast<std::size_t>(groupTarget)].name = name;
  FormResize(this);
}

void TFormBrush::DeleteGroupItemClick(TObject*) {
  if (!listView) return;
  std::vector<reru::CBrushListGroup>& groups = listView->Groups();
  if (groupTarget < 0 || groupTarget >= static_cast<int>(groups.size())) return;
  // A group still holding brushes is kept: its brushes would otherwise land in the next group.
  if (!listView->GroupBrushes(groupTarget).empty()) return;
  // Closes the gap in the numbering before the group goes. Deleting group 1 turns brushes of group
  // 2 into group 1 and leaves group 0 alone. Ungrouped brushes hold -1 and are not touched, since
  // groupTarget is at least 0 here.
  for (reru::CBrushInfo& brush : brushes) {
    if (brush.group >= groupTarget) --brush.group;
  }
  groups.erase(groups.begin() + groupTarget);
  // The index now names another group or none, so it is dropped until the menu is next opened over
  // a header.
  groupTarget = -1;
  FormResize(this);
}

void TFormBrush::UpperGroupItemClick(TObject*) {
  if (groupTarget == -1) return;
  // The neighbour above moves down one and the target up one. For target 2 this swaps groups 1 and
  // 2: 1 + 1 gives 2, and 2 - 1 gives 1.
  SwapGroups(groupTarget - 1, +1, -1);
}

void TFormBrush::LowerGroupItemClick(TObject*) {
  if (groupTarget == -1) return;
  SwapGroups(groupTarget + 1, -1, +1);
}

// Swaps group a with groupTarget; da and dt are the steps added to the indexes of their brushes.
// The result is right when a + da equals groupTarget and groupTarget + dt equals a, which both
// callers ensure. A neighbour past either end of the list fails the range check and nothing
// changes.
void TFormBrush::SwapGroups(int a, int da, int dt) {
  if (!listView) return;
  std::vector<reru::CBrushListGroup>& groups = listView->Groups();
  const int count = static_cast<int>(groups.size());
  if (a < 0 || a >= count || groupTarget < 0 || groupTarget >= count) return;
  for (reru::CBrushInfo& brush : brushes) {
    if (brush.group == -1) continue;
    // The index is compared as it was before the change, so a brush just moved from a to
    // groupTarget is not taken for one of the target's and moved back.
    const int was = brush.group;
    if (was == a) {
      brush.group = a + da;
    } else if (was == groupTarget) {
      brush.group = groupTarget + dt;
    }
  }
  std::swap(groups[static_cast<std::size_t>(a)], groups[static_cast<std::size_t>(groupTarget)]);
  FormResize(this);
}

// --- Brush files -----------------------------------------------------------------------------------

void TFormBrush::BrushExportItemClick(TObject*) {
  const reru::CBrushInfo* brush = SelectedBrush();
  if (brush == nullptr) return;
  TSaveDialog dialog(this);
  dialog.Filter = BrushFileFilter();
  dialog.DefaultExt = L"tvb";
  dialog.Options = ofOverwritePrompt;
  dialog.FileName = brush->name;
  dialog.InitialDir = reru::FileDialogFolder();
  if (!dialog.Execute()) return;
  // The window can handle events while the dialog is open, so the brush is looked up again instead
  // of relying on the earlier pointer.
  brush = SelectedBrush();
  if (brush == nullptr) return;
  if (!reru::ExportBrush(dialog.FileName, *brush, BitmapFolder())) {
    reru::MsgBox(this, MessageTextU(kMsgExportFailed) + L"\n\n" + dialog.FileName, 2, 0);
  }
}

void TFormBrush::BrushImportItemClick(TObject*) {
  TOpenDialog dialog(this);
  dialog.Filter = BrushFileFilter();
  dialog.DefaultExt = L"tvb";
  dialog.Options = ofAllowMultiSelect | ofFileMustExist;
  dialog.InitialDir = reru::FileDialogFolder();
  if (!dialog.Execute()) return;
  // A file that fails shows its own message and the loop goes on to the next. The layout and the
  // saving of the list wait for FinishImport, so they happen once for the whole selection.
  for (const std::wstring& path : dialog.Files) ImportBrushFile(path);
  FinishImport();
}

bool TFormBrush::ImportBrushFile(const std::wstring& path) {
  if (!listView) return false;
  // Read into a brush of its own first: a file that is no brush file adds nothing.
  reru::CBrushInfo brush;
  bool tooLarge = false;
  // Without a settings folder the import is not tried; tooLarge is then still false and the
  // general failure text is shown.
  if (BrushWindowHost().SettingsFolder().empty() || !reru::ImportBrush(path, brush, BitmapFolder(), &tooLarge)) {
    reru::MsgBox(this, (tooLarge ? TooLargeText() : MessageTextU(kMsgImportFailed)) + L"\n\n" + path, 2, 0);
    return false;
  }
  // The brush arrives outside any group and is tied to this window's material list before it is
  // copied into the list.
  brush.group = -1;
  brush.materials = &material;
  brushes.push_back(brush);
  listView->Select(static_cast<int>(brushes.size()) - 1);
  ApplyBrush();
  return true;
}

void TFormBrush::FinishImport() {
  if (!listView) return;
  // The layout has to take in the new rows before the list can scroll to its end; the second
  // layout follows the scroll and the new preview.
  FormResize(this);
  listView->ScrollToEnd();
  SaveBrushList();
  listView->RenderPreview();
  FormResize(this);
}
