#pragma once
// TFormBrush: the brush palette. A stay-on-top tool window that lists the user's brushes in groups
// (brush mode) or, for the selection tools and the stamp, the pattern browser (pattern mode). The
// brush picked here is what the canvas draws with: ApplyBrush points the shared tool state at the
// selected entry of the brush vector, and the brush control panel, the tool options and the canvas
// follow. The brushes, groups and size candidates are kept in "brush.xml" and "brush_size.xml".
//
// Nothing outside this window changes the brush vector; other windows reach the selected brush
// through SelectedBrush and change only its values.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "panels/brush/DocumentInput.h"
#include "brush/BrushInfo.h"
#include "brush/StrokeMaterial.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "panels/brush/BrushListView.h"
#include "panels/brush/TextureView.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

class TAction;

class TFormBrush : public TForm,
    public reru::TFormMessages<BrushMessageText>,
    public TDocumentInputForwarding {
 public:
  static constexpr int kDesignClientWidth = 175;
  static constexpr int kDesignClientHeight = 440;
  static constexpr int kPreviewPanelHeight = 70;
  static constexpr int kPatternPanelHeight = 90;
  static constexpr int kScrollBarWidth = 17;
  static constexpr int kDefaultWidth = 212;
  static constexpr int kDefaultHeight = 220;
  static constexpr int kGearSize = 12;
  // The auto-scroll step of a drag held above or below the list.
  static constexpr int kAutoScrollStep = 20;

  explicit TFormBrush(TComponent* Owner);
  ~TFormBrush() override;

  // --- Components -------------------------------------------------------------------------------
  TPanel* PanelBrush = nullptr;
  TPaintBox* PaintBoxBrush = nullptr;
  TPanel* PanelPattern = nullptr;
  TPaintBox* PaintBoxPattern = nullptr;
  TComboBox* ComboBoxPattern = nullptr;
  TScrollBar* ScrollBarY = nullptr;
  // The list area below the visible panel and left of the scroll bar; it shows the list view's
  // picture, and its mouse events reach the form's handlers in client coordinates.
  TPaintBox* PaintBoxList = nullptr;
  TMainMenu* MainMenuBrush = nullptr;
  TPopupMenu* PopupMenuBrush = nullptr;
  TMenuItem* BrushItem = nullptr;
  TMenuItem* BrushAddItem = nullptr;
  TMenuItem* BrushAddBtiampItem = nullptr;
  TMenuItem* BrushAddScriptItem = nullptr;
  TMenuItem* BrushAddGroupItem = nullptr;
  TMenuItem* BrushCopyItem = nullptr;
  TMenuItem* BrushDeleteItem = nullptr;
  TMenuItem* BrushExportItem = nullptr;
  TMenuItem* BrushImportItem = nullptr;
  TMenuItem* BrushPrevItem = nullptr;
  TMenuItem* BrushNextItem = nullptr;
  TMenuItem* BrushLargeItem = nullptr;
  TMenuItem* BrushSmallItem = nullptr;
  TMenuItem* BrushSizeListItem = nullptr;
  TMenuItem* BrushPropertyItem = nullptr;
  TMenuItem* PatternItem = nullptr;
  TMenuItem* ViewBrushItem = nullptr;
  TMenuItem* ViewBrushPreviewItem = nullptr;
  TMenuItem* ViewPatternItem = nullptr;

  // --- Members ----------------------------------------------------------------------------------
  int mode = 0;
  int savedBrushScroll = 0;
  reru::CImageViewWin32 gear{kGearSize, kGearSize};
  std::vector<double> sizes;
  std::vector<std::wstring> patternNames;
  bool switching = false;
  int groupTarget = -1;
  bool brushPreviewOn = true;
  bool patternPreviewOn = true;
  // The pattern browser's view mode, kept as the settings hold it.
  int patternViewMode = 0;
  std::unique_ptr<reru::CMangaBrushListView> listView;
  std::vector<reru::CBrushInfo> brushes;
  // The tips of the image brush last applied; every brush points at it.
  reru::CStrokeMaterialMulti material;
  int buttonKind = 1;
  bool visibleSetting = false;
  bool pointerInList = false;
  bool firstActivation = true;

  // --- Operations -------------------------------------------------------------------------------
  // Brushes for the brush tools, patterns for the selection tools and the stamp.
  void UpdateMode();
  void SetMode(int m);
  void Redraw();
  void RefreshCaption();
  void ApplyBrushPreview();
  // The selected brush, or null.
  reru::CBrushInfo* SelectedBrush();
  // Points the tool state at the selected brush (or its own) and refreshes what shows it.
  void ApplyBrush();
  void SelectNextBrush();
  void SelectPrevBrush();
  void BrushLarge();
  void BrushSmall();
  // Index of the candidate nearest to the size (the first of equal distances); -1 when empty.
  int NearestSizeIndex(double size) const;
  void AutoScrollDrag();
  // The same with the cursor at a client point (what the timer reads).
  void AutoScrollDragAt(TPoint client);
  void CheckPointerLeft();
  void CheckPointerLeftAt(TPoint client);
  void PlaceDefault();
  // The least height the window keeps when it gives way to the brush control's rows: its menu,
  // the brush preview and four rows of the brush list, enough to see the chosen brush among its
  // neighbours (the pattern browser's taller panel leaves its list no less than two such rows).
  static constexpr int kLeastBrushRows = 4;
  int ShortestHeight() const;
  void SaveSettings();

  // --- Files and the default set ----------------------------------------------------------------
  std::wstring BrushListPath() const;
  std::wstring BrushSizePath() const;
  bool LoadBrushList(int& activeIndex);
  // Writes "brush.xml", or deletes it when there are no brushes (the next start builds the
  // default set again).
  void SaveBrushList();
  void LoadBrushSizes();
  void SaveBrushSizes();
  // Appends the eleven built-in brushes and the ten script brushes.
  static void CreateDefaultBrushes(std::vector<reru::CBrushInfo>& list);
  static void SetDefaultSizes(std::vector<double>& list);
  // Fills the shared tips from an image brush's picture; false when it cannot be read.
  bool LoadBrushImage(const std::wstring& path, int kind);
  void BrushSizeListItemClick(TObject* Sender);

  // --- Brush commands (BrushWinBrushes.cpp) ------------------------------------------------------
  TMenuItem* RenameGroupItem = nullptr;
  TMenuItem* DeleteGroupItem = nullptr;
  TMenuItem* UpperGroupItem = nullptr;
  TMenuItem* LowerGroupItem = nullptr;
  // The folders of the script and image brushes' files, ending in "/"; empty without settings.
  std::wstring ScriptFolder() const;
  std::wstring BitmapFolder() const;
  // Shows the property dialog for a brush to be added after the selected one; true when added.
  bool AddBrush(const reru::CBrushInfo& brush);
  // Shows the property dialog for the selected brush; true when it was changed.
  bool EditBrush();
  void BrushAddItemClick(TObject* Sender);
  void BrushCopyItemClick(TObject* Sender);
  void BrushDeleteItemClick(TObject* Sender);
  // Deletes the script or picture of brush i when no other brush uses it.
  void DeleteBrushFiles(int index);
  void ChooseImageBrush();
  // An image brush from a picture or a document; copiedPath gets the picture's copy in the image
  // folder (empty when none was made).
  bool AddImageBrush(const std::wstring& path, std::wstring& copiedPath);
  void AddDroppedImageBrush(const std::wstring& path);
  // Set by LoadBrushImage when the document it read was larger than an image brush takes, or
  // could not be read at all.
  bool brushImageTooLarge = false;
  bool brushDocumentUnreadable = false;
  // Copies a picture into the image folder under a free name; false when the copy failed.
  bool CopyImageToBrushFolder(const std::wstring& source, std::wstring& newPath, std::wstring& storedName);
  void ChooseScriptBrush();
  // A script brush from a script file (a drop, or File > Open of a ".bs").
  void AddScriptBrush(const std::wstring& path);
  void ShowScriptError(const std::string& error, const std::wstring& shownName);
  // Files dropped on the window in brush mode: the first one, by its extension.
  void DropBrushFiles(const std::vector<std::wstring>& files);

  // --- Groups and brush files (BrushWinGroups.cpp) ------------------------------------------------
  // The group menu at a client point, its items enabled for the header under the pointer.
  void PopupGroupMenu(TPoint client);
  void BrushAddGroupItemClick(TObject* Sender);
  void RenameGroupItemClick(TObject* Sender);
  void DeleteGroupItemClick(TObject* Sender);
  void UpperGroupItemClick(TObject* Sender);
  void LowerGroupItemClick(TObject* Sender);
  // Exchanges the target group with group a; the brushes of a move by da, the target's by dt.
  void SwapGroups(int a, int da, int dt);
  void BrushExportItemClick(TObject* Sender);
  void BrushImportItemClick(TObject* Sender);
  // Appends the brush of a ".tvb" file; false (nothing added, the failure reported) otherwise.
  bool ImportBrushFile(const std::wstring& path);
  void FinishImport();

  // --- Handlers ---------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormDblClick(TObject* Sender);
  void BrushItemClick(TObject* Sender);
  void ViewBrushItemClick(TObject* Sender);
  void ViewBrushPreviewItemClick(TObject* Sender);

  // --- Pattern browser (BrushWinPatterns.cpp) --------------------------------------------------
  static constexpr int kPatternSlots = 64;
  static constexpr int kPatternPanelHeightNoPreview = 24;
  struct TPatternSlot {
    int selected = 0;
    int scroll = 0;
  };
  TMenuItem* PatternAddFileItem = nullptr;
  TMenuItem* PatternAddDocumentItem = nullptr;
  TMenuItem* PatternMoveItem = nullptr;
  TMenuItem* PatternNameItem = nullptr;
  TMenuItem* PatternFolderOpenItem = nullptr;
  TMenuItem* PatternFolderCreateItem = nullptr;
  TMenuItem* PatternDeleteItem = nullptr;
  TMenuItem* ViewPatternNormalItem = nullptr;
  TMenuItem* ViewPatternListItem = nullptr;
  TMenuItem* ViewPatternCatalogueItem = nullptr;
  TMenuItem* ViewPatternPreviewItem = nullptr;
  // The entries of the folder shown; the view points at them.
  std::vector<reru::CTextureInfo> patterns;
  std::unique_ptr<reru::CMangaTextureView> patternView;
  // Per folder index 0 .. 63: the selected pattern and the scroll position last left there.
  std::array<TPatternSlot, kPatternSlots> patternSlots{};

  // The pattern files' operations under the window's names (PatternFiles.h holds them).
  static std::wstring PatternCacheName(const std::wstring& fileName);
  static bool LoadPatternSource(reru::CImage32& target, const std::wstring& path);
  static bool MakePatternThumbnail(const reru::CImage32& source, reru::CImage32& target, const std::wstring& pngPath);
  static bool MakePatternLoop(const reru::CImage32& source, reru::CImage32& target, const std::wstring& pngPath);
  // An RGBA PNG file with 8 significant bits a channel; false when it could not be written.
  static bool WritePng(const std::wstring& path, const reru::CImage32& image, reru::TProgressFunc progress);
  // The settings folder's "pattern/", empty without a settings folder.
  std::wstring PatternRoot() const;
  // Root + folder name + "/"; empty for an index outside the folder list.
  std::wstring PatternFolderPath(int index) const;
  static void EnsureFolder(const std::wstring& path);
  // Makes root + name + "/" (with "thumb/" and "loop/" when asked) for an acceptable name.
  void EnsurePatternFolder(const std::wstring& name, bool withCaches);
  void ScanPatternFolders(bool createDefaults);
  void LoadPatternFolder(int index);
  void ReloadPatternFolder();
  void SavePatternFolderState();
  void UpdateCaption();
  void UpdatePatternCursor();
  // The selected pattern's index, -1 for none.
  int SelectedPattern() const;
  // Copies the source into the current folder with its caches made from the picture; false when
  // nothing was added (a name clash or a failed copy, each reported).
  bool AddPattern(const reru::CImage32& picture, const std::wstring& source);
  // Writes the picture into the current folder as the PNG file `name`, with its caches; false
  // when nothing was added (a name clash or a failed write, each reported).
  bool AddPatternPicture(const reru::CImage32& picture, const std::wstring& name);
  void AddDroppedPatterns(const std::vector<std::wstring>& paths);
  void MovePattern(int folderIndex);
  void PatternItemClick(TObject* Sender);
  void PatternAddFileItemClick(TObject* Sender);
  void PatternAddDocumentItemClick(TObject* Sender);
  void PatternMoveItemClick(TObject* Sender);
  void PatternNameItemClick(TObject* Sender);
  void PatternDeleteItemClick(TObject* Sender);
  void PatternFolderOpenItemClick(TObject* Sender);
  void PatternFolderCreateItemClick(TObject* Sender);
  void ComboBoxPatternSelect(TObject* Sender);
  void ViewPatternItemClick(TObject* Sender);
  void ViewPatternModeClick(int viewMode);
  void ViewPatternPreviewItemClick(TObject* Sender);
  void ApplyPatternPreview();
  void PaintBoxPatternMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxPatternMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ScrollBarYScroll(TObject* Sender);

 private:
  void BuildPatternMenus();
  // Start-up of the pattern side: the view, the folders, folder 0.
  void SetUpPatternBrowser();
  void LayoutPatternList(int width, int height);
  void DrawPatternList();
  void RefreshPatternCaption();
  void PatternMouseDown(int x, int y);
  void PatternMouseMove(int x, int y);
  void PatternMouseUp(int x, int y);
  void HandlePatternResult(std::pair<int, int> result);
  // Reports a file the pattern commands could not copy, move or delete.
  void ReportPatternFileFailure(const std::wstring& path);
  // Adds the entry `name` of the current folder once `store` has put its source file at the
  // destination path; the caches come from the picture.
  bool AddPatternEntry(const reru::CImage32& picture, const std::wstring& name,
                       const std::function<bool(const std::wstring& destination)>& store);

  void BuildMenus();
  // The brush commands' menu items, the group menu, the preview click and the file drop.
  void WireBrushCommands();
  void HandleBrushResult(std::pair<int, int> result);
  // The top of the list area: the preview panel's height while it is shown.
  int ListTop() const;
  void LayoutList();
  bool painting_ = false;
};

extern TFormBrush* FormBrush;
