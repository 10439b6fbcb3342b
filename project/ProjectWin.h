#pragma once
// TFormProject: the comic project window. A small tool window kept above the main window that
// shows the pages of the open project as thumbnails in two-page spreads (the page view of the
// project model, drawn through a paint box) and carries the project's commands: settings,
// page-number settings, export choices, row height, the project folder and closing; and, for
// the selected page, opening or creating its document, the spread flag, its page-number
// overrides, inserting, removing and clearing pages. There is one window, and one model, for the
// whole run; a project is loaded into a separate model first and replaces the shown one only
// when it is accepted. Every command that changes the model writes the project file at once;
// a failed write is told once per command and the model keeps the change.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/Menus.h"

class TFormNewProject;
namespace reru {
class CMangaProjectView;
class CMangaPage;
class CFontList;
struct TProjectExportResult;
}  // namespace reru

// How the window shows its dialogs modally; tests answer in place of the user.
using TProjectModalRunner = std::function<TModalResult(TForm& dialog)>;
// Returns the runner it replaces; an empty one puts ShowModal back.
TProjectModalRunner SetProjectModalRunner(TProjectModalRunner runner);
TModalResult RunProjectModal(TForm& dialog);

class TFormProject : public TForm, public reru::TFormMessages<ProjectMessageText> {
 public:
  static constexpr int kScrollBarWidth = 17;
  // Window size when no place was saved.
  static constexpr int kDefaultWidth = 230;
  static constexpr int kDefaultHeight = 360;
  // The row heights the view menu offers; a stored one outside these is not taken.
  static constexpr int kRowHeights[] = {256, 200, 150, 110, 70};

  explicit TFormProject(TComponent* Owner);
  ~TFormProject() override;

  // --- Components -----------------------------------------------------------------------------
  TScrollBar* ScrollBarY = nullptr;
  TPaintBox* PaintBox = nullptr;
  TMainMenu* MainMenu = nullptr;
  TMenuItem* ManageItem = nullptr;
  TMenuItem* ManagePropertyItem = nullptr;
  TMenuItem* ManageExportItem = nullptr;
  // The PSD, web and print exports attach their OnClick handlers to these three items.
  TMenuItem* ManageExportPSDItem = nullptr;
  TMenuItem* ManageExportWebItem = nullptr;
  TMenuItem* ManageExportPrintItem = nullptr;
  TMenuItem* ManageExportDigit3Item = nullptr;
  TMenuItem* ManageExportDigit4Item = nullptr;
  TMenuItem* ManageExportEmptyItem = nullptr;
  TMenuItem* ManageNombreItem = nullptr;
  TMenuItem* ManageViewItem = nullptr;
  TMenuItem* ManageViewLarge3Item = nullptr;
  TMenuItem* ManageViewLarge2Item = nullptr;
  TMenuItem* ManageViewLargeItem = nullptr;
  TMenuItem* ManageViewMiddleItem = nullptr;
  TMenuItem* ManageViewSmallItem = nullptr;
  TMenuItem* ManageFolderItem = nullptr;
  TMenuItem* ManageCloseItem = nullptr;
  TMenuItem* PageItem = nullptr;
  TMenuItem* PageCreateItem = nullptr;
  TMenuItem* PageSpreadItem = nullptr;
  TMenuItem* PageNombreAdjustItem = nullptr;
  TMenuItem* PageNombreDefaultItem = nullptr;
  TMenuItem* PageNombreCenterItem = nullptr;
  TMenuItem* PageNombreOutsideItem = nullptr;
  TMenuItem* PageNombreInsideItem = nullptr;
  TMenuItem* PageNombreHideItem = nullptr;
  TMenuItem* PageNombrePageAdjustItem = nullptr;
  TMenuItem* PageNombreDisableItem = nullptr;
  TMenuItem* PageInsertItem = nullptr;
  TMenuItem* PageRemoveItem = nullptr;
  TMenuItem* PageClearItem = nullptr;

  // --- State ------------------------------------------------------------------------------------
  // Last button pressed over the view: 1 left, 2 right, 4 middle.
  int pressedButton = 0;
  // A saved window place was found in the settings.
  bool positionRestored = false;
  bool firstActivation = true;
  // What the Tab key gives back: the window was showing a project.
  bool visibleSetting = false;

  reru::CMangaProjectView& Model() { return *model_; }
  const reru::CMangaProjectView& Model() const { return *model_; }

  // --- Handlers -------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormActivate(TObject* Sender);
  void ScrollBarYChange(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormDblClick(TObject* Sender, TShiftState Shift);
  void FormMouseWheel(bool down);

  void ManageItemClick(TObject* Sender);
  void ManagePropertyItemClick(TObject* Sender);
  void ManageExportDigit3ItemClick(TObject* Sender);
  void ManageExportDigit4ItemClick(TObject* Sender);
  void ManageExportEmptyItemClick(TObject* Sender);
  void ManageNombreItemClick(TObject* Sender);
  void SetRowHeight(int height);
  void ManageFolderItemClick(TObject* Sender);
  void ManageCloseItemClick(TObject* Sender);
  void PageItemClick(TObject* Sender);
  void PageCreateItemClick(TObject* Sender);
  void PageSpreadItemClick(TObject* Sender);
  // Position -1 (the project's), 0 centre, 1 outside, 2 inside, 3 hidden.
  void SetPageNombrePos(int position);
  void PageNombrePageAdjustItemClick(TObject* Sender);
  void PageNombreDisableItemClick(TObject* Sender);
  void PageInsertItemClick(TObject* Sender);
  void PageRemoveItemClick(TObject* Sender);
  void PageClearItemClick(TObject* Sender);
  // The exports (ProjectWinExport.cpp): the folder, the overwrite question, the options, the
  // run under the progress window, and one warning naming the files that could not be written.
  void ManageExportPSDItemClick(TObject* Sender);
  void ManageExportWebItemClick(TObject* Sender);
  void ManageExportPrintItemClick(TObject* Sender);

  // --- Entry points -----------------------------------------------------------------------------
  // Writes the window's place, row height and export choices into "ProjectWindow".
  void SaveSettings();
  // Opens the page's document, or gives an empty page one (the page add dialog).
  void OpenOrCreatePage(int index);
  // Every page stored at the path reloads its thumbnail; the view is drawn when any did.
  void RefreshPageThumbnail(const std::wstring& path);
  // The open document window of the current page, or null.
  TForm* FindCurrentPageWindow();
  // Places the numbers of the window's page again (removes them when numbers are off) and
  // lets the window redraw; nothing for a window that holds no page of the project.
  void RefreshNombre(TForm& window);
  // Every open document window that holds a page of the project, in window order.
  void CollectPageWindows(std::vector<TForm*>& windows);
  // The export choices: 3 or 4 digits in the page file names, empty pages exported.
  int ExportDigits() const;
  bool ExportEmptyPages() const;

  // Opening a project: LoadProject reads the file into a model of its own (false, the user told
  // with main message 34 and the path, when nothing could be read); DropLoadedProject forgets it
  // (the previous project stays); ShowLoadedProject puts it in place and shows the window.
  bool LoadProject(const std::wstring& path, bool& missingPages);
  void DropLoadedProject();
  void ShowLoadedProject();
  // File > New Project's last steps: the dialog's values with its page count, page numbers
  // reset, the path set, the file written, the window shown. False when the file could not be
  // written (the user has been told); the shown project is then as it was.
  bool CreateProject(const TFormNewProject& dialog, const std::wstring& path);

  // Writes the project file; a failure is told once per command (main message 46 and the path).
  bool WriteProject();
  // The font list numbers are rendered with (an empty one when the application keeps none).
  static const reru::CFontList& Fonts();

 private:
  void BuildMenus();
  void ReadSettings();
  void BeginCommand() { writeFailureTold_ = false; }
  void NombreChanged();
  void PlaceNumbers(TForm& window, int index);
  // Adopts a model's settings and pages (copies) as the shown project.
  void AdoptProject(const reru::CMangaProjectView& source);
  void ShowAndLayOut();
  // The chosen export folder with its final "/"; empty when the user cancelled. The picker opens
  // in the folder chosen last, else the project's folder, else the pictures folder, else home.
  std::wstring AskExportFolder();
  // False when files of the export would be overwritten and the user did not agree.
  bool MayOverwrite(const std::wstring& folder, const std::vector<std::wstring>& extensions, int message);
  // One warning (main message 46) naming the folder and, when the system refused a file, why,
  // then listing the files that failed.
  void TellFailedPages(const reru::TProjectExportResult& result, const std::wstring& folder,
                       const std::wstring& extension);
  // The warning of an export refused before its first page (a page too large for its writer);
  // false when it was not refused.
  bool TellRefusal(const reru::TProjectExportResult& result);
  // After an export the user cancelled: how many of its pages were written (or printed, with the
  // print's message); nothing when it was not cancelled.
  void TellCancelled(const reru::TProjectExportResult& result, int message);

  std::unique_ptr<reru::CMangaProjectView> model_;
  std::unique_ptr<reru::CMangaProjectView> loaded_;
  struct ViewLink;
  std::unique_ptr<ViewLink> link_;
  bool writeFailureTold_ = false;
  // The folder the last export went to, for the next one; empty until one was chosen.
  std::wstring lastExportFolder_;
  // The keys held at the last press over the view (a double click follows a press).
  TShiftState lastShift_;
  bool painting_ = false;
};

extern TFormProject* FormProject;

