#pragma once
// What the frame's document, image and File commands ask of dialogs and subsystems that arrive
// after them. Each dialog is a request the command fills and an answer the dialog leaves in it;
// the command reads only the answer, so every rule of a command can be driven by a scripted
// answer. Until a dialog exists its default asks the same values in a plain prompt (or, where a
// prompt cannot stand in for it, answers Cancel); the defaults of the other services do nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "filters/engine/FilterInfo.h"
#include "image/Image32.h"
#include "image/ImageTile.h"
#include "image/Rect.h"
#include "platform/PrinterCaps.h"

class CTovrinShortcut;
class TMDIChild;
namespace reru {
class CMangaEngine;
}

// What the image-size and the canvas-size dialogs are given, and the size they answer.
struct TSizeRequest {
  const reru::CMangaEngine* document = nullptr;
  int width = 0;
  int height = 0;
  int dpi = 0;
  std::wstring caption;
  // The size the dialog worked out, in pixels.
  double resultWidth = 0;
  double resultHeight = 0;
};

// The image-size dialog: size and resolution of the document.
struct TImageSizeRequest : TSizeRequest {
  // The resolution edit as the user left it (it starts with the document's dpi).
  std::wstring dpiText;
  bool dpiEnabled = true;
};

// The canvas-size dialog.
struct TCanvasSizeRequest : TSizeRequest {
  // Where the old canvas sits in the new one: 0 .. 8 in reading order, 4 centred.
  int anchor = 4;
  // Layers that are offset or of another size are cut to the canvas.
  bool crop = false;
};

// The free-angle rotation dialog of the current layer.
struct TRotateRequest {
  reru::CImage32 preview;
  std::wstring angleText = L"0";
  // Radians, negative clockwise.
  double angle = 0;
  bool highQuality = false;
};

// The grow, shrink and blur dialog of the selection.
struct TSelectExtendRequest {
  std::wstring caption;
  bool roundEnabled = true;
  int pixels = 1;
  bool round = false;
};

// The selection outline dialog.
struct TSelectBorderRequest {
  std::wstring caption;
  int position = 0;  // 0 inside, 1 outside, 2 on the edge
  int pixels = 1;
  bool round = true;
};

// The flattening dialog.
struct TRasterizeRequest {
  bool bppEnabled = true;
  int bppIndex = 0;  // 0 32 bits, 1 8 bits
  bool colorEnabled = false;
  bool halftoneEnabled = false;
  bool color = false;     // 1- and 8-bit layers in black or white
  bool halftone = false;  // screens ignored
  bool resize = false;
  std::wstring widthText = L"512";
  std::wstring heightText = L"512";
};

// The print options dialog.
struct TPrintRequest {
  // Drawn to scale in the dialog's preview.
  reru::CMangaEngine* document = nullptr;
  int copies = 1;
  bool copiesEnabled = true;
  int position = 0;  // 0 at the margin, 1 centred
  // The printer's page, filled when the dialog prepares itself.
  plat::PrinterCaps settings;
};

// The environment dialog's controls, loaded from the settings and stored back on OK.
struct TEnvironmentRequest {
  bool thumbSave = false;
  bool thumbFolder = false;
  std::wstring thumbFolderName;
  std::wstring thumbWidthText;
  bool textSave = false;
  bool autoBackup = false;
  std::wstring autoBackupFolderName;
  bool autoSave = false;
  bool fontCaution = false;
  int tailMode = 0;
  bool fileLock = false;
  std::wstring fileLockUser;
  // The lock check box, its edit and label.
  bool lockEnabled = true;
  bool naviHQ = false;
  bool displayFullPath = false;
  int frameMarginX = 0;
  int frameMarginY = 0;
  int frameMarginUnit = 0;
  bool skipGrid = false;
  int rotDegIndex = 0;  // 0 90, 1 45, 2 30, 3 15 degrees
  int dragZoomType = 0;
  int dragZoomDir = 0;
  bool rightSpoit = false;
  std::array<std::wstring, 6> paletteNames;
  std::array<std::wstring, 14> layerNames;
};

// The new-project dialog.
struct TNewProjectRequest {
  std::wstring caption;
  bool pageNumEnabled = true;
};

class ICommandDialogs {
 public:
  virtual ~ICommandDialogs() = default;
  // Each shows its dialog modally and answers whether it was closed with OK.
  virtual bool ImageSize(TImageSizeRequest& request);
  virtual bool CanvasSize(TCanvasSizeRequest& request);
  virtual bool RotateAngle(TRotateRequest& request);
  virtual bool SelectExtend(TSelectExtendRequest& request);
  virtual bool SelectBorder(TSelectBorderRequest& request);
  virtual bool RasterizeOptions(TRasterizeRequest& request);
  // The print dialog prepares itself for the document and the current printer; false (the
  // user has been told) ends the print command.
  virtual bool PreparePrint(TPrintRequest& request);
  virtual bool PrintOptions(TPrintRequest& request);
  // Until their dialogs exist these answer Cancel.
  virtual bool Environment(TEnvironmentRequest& /*request*/) { return false; }
  // The shortcut table as edited; on OK the command applies it to the main window's actions.
  // The default shows the shortcut dialog (Cancel while it does not exist).
  virtual bool Shortcuts(CTovrinShortcut& table);
  virtual bool NewProject(TNewProjectRequest& /*request*/) { return false; }
};

// Later subsystems the commands call.
class ICommandServices {
 public:
  virtual ~ICommandServices() = default;
  // The cloud (kind 0) and sand (kind 1) patterns from the background to the foreground colour
  // (8-bit planes: paint values) over the target's rectangle of a layer plane, blended in by its
  // selection. The pattern is computed first, with all the memory it needs; then begin() runs
  // (the command opens its undo bracket there) and the pattern is drawn. False, without begin()
  // and without any change, when that memory cannot be had. The default draws with the filter
  // engine and a new seed from the clock each time.
  virtual bool CanDrawCloud() { return true; }
  virtual bool DrawCloud32(reru::CImageTile32& image, const reru::CFilterInfo& target, int kind,
                           std::uint32_t fore, std::uint32_t back, const std::function<void()>& begin);
  virtual bool DrawCloud8(reru::CImageTile8& image, const reru::CFilterInfo& target, int kind, std::uint8_t fore,
                          std::uint8_t back, const std::function<void()>& begin);
  // The brush window's pattern fill of the selection: the paste of the pattern selected in its
  // pattern browser (nothing when none is selected). The default is the brush palette's paste.
  virtual void PatternFill(TMDIChild& child);
  // The object panel deletes the selected objects of the current vector layer (by default the
  // panel's delete, app/ObjectPanelHooks.cpp; nothing without it).
  virtual void DeleteSelectedObjects(TMDIChild& child);
  // The project window takes the project from the new-project dialog, resets its page numbers,
  // writes it to the path and shows itself; false when nothing was written.
  // The default is the project window's (the new-project dialog's values); false without it.
  virtual bool CreateProject(const std::wstring& path);
  // The file of the project the project window holds or held last; empty when there was none.
  virtual std::wstring ProjectPath();
};

ICommandDialogs& CommandDialogs();
ICommandServices& CommandServices();
// Each returns the one it replaces; null puts the default back.
std::unique_ptr<ICommandDialogs> InstallCommandDialogs(std::unique_ptr<ICommandDialogs> dialogs);
std::unique_ptr<ICommandServices> InstallCommandServices(std::unique_ptr<ICommandServices> services);
