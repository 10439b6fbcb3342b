/*
 * Keeps the start-up order of the forms apart from the code that makes them: a fixed array of
 * class names gives the order, and a map from class name to creator gives the means.
 * InstallFormCreators fills the map; CreateRegisteredForms then walks the array and runs the
 * creator found under each name, so it has to come second. Names without a creator are passed
 * over. The array ends with TFormLast, whose creation finishes the main window's start-up after
 * the other creators have had their turn.
 */
#include "app/FormRegistry.h"

#include <algorithm>
#include <map>

#include "app/About3.h"
#include "app/DevToolHooks.h"
#include "app/FormLast.h"
#include "app/GridSetWin.h"
#include "app/ShortcutInputWin.h"
#include "app/ShortcutWin.h"
#include "app/TabWin.h"
#include "app/about.h"
#include "app/main.h"
#include "filters/FilterDialogs.h"
#include "objects/Object3DPropertyWin.h"
#include "objects/Object3DWin.h"
#include "objects/ObjectAddPolygonWin.h"
#include "objects/ObjectAddWin.h"
#include "objects/ObjectPropertyWin.h"
#include "objects/ObjectTextWin.h"
#include "objects/ObjectComicWin.h"
#include "objects/ObjectImgWin.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushDesignWin.h"
#include "panels/brush/BrushSizeListWin.h"
#include "panels/brush/BrushSizeWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/ColorWin.h"
#include "panels/brush/MoveItemWin.h"
#include "panels/brush/TextureNameWin.h"
#include "panels/brush/TexturePropertyWin.h"
#include "panels/tools/AlignWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/CustomLayerWin.h"
#include "panels/tools/HomoWin.h"
#include "panels/tools/LayerHalftoneWin.h"
#include "panels/tools/LayerPropertyWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PalettePropWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ProgressWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolbarWin.h"
#include "panels/tools/UndoWin.h"
#include "project/KomaDivWin.h"
#include "project/NewWin.h"
#include "project/NombreAdjustWin.h"
#include "project/PrintOutWin.h"
#include "project/ProjectDeleteWin.h"
#include "project/ProjectExportWin.h"
#include "project/ProjectInsertWin.h"
#include "project/ProjectWebWin.h"
#include "project/ProjectWin.h"
#include "forms/Application.h"

namespace {

// The position here decides when a form is made, whatever the order of registration. TMainForm has
// to stay at index 0, because the creating loop starts at index 1. TFormLast has to stay at the
// end: a form listed after it would be created when start-up has already been finished.
constexpr const char* kOrder[] = {
    "TMainForm", "TFormProgress", "TFormResource", "TFormDebugLog", "TAboutBox", "TAboutBox3",
    "TFormNavi", "TFormLayer", "TFormObject", "TFormColor", "TFormPalette", "TFormToolbar",
    "TFormAlign", "TFormControl", "TFormBrush", "TFormBrushControl", "TFormObjectProperty",
    "TFormLayerProperty", "TFormGridSet", "TFormBrushDesign", "TFormExport", "TFormObjectText",
    "TFormObjectImg", "TFormNew", "TFormRasterizeOption", "TFormPrintOut", "TFormSelectMode",
    "TFormDither", "TFormSelectExtend", "TFormRot", "TFormPaletteProp", "TFormTextureProperty",
    "TFormLayerHalftone", "TFormPSDOption", "TFormMove", "TFormZoom", "TFormObjectAdd",
    "TFormObjectAddPolygon", "TFormObjectComic", "TFormSelectBorder", "TFormObject3D",
    "TFormObject3DProperty", "TFormEnv", "TFormTextureName", "TFormTab", "TFormFilterHSV",
    "TFormFilterLevel", "TFormFilterGauss", "TFormFilterMosaic", "TFormFilterPoster",
    "TFormFilterBalance", "TFormFilterChannel", "TFormFilterTonecurve", "TFormFilterMotion",
    "TFormFilterRadial", "TFormFilterNoise", "TFormFilterConcent", "TFormFilterRyusen",
    "TFormFilterUni", "TFormFilterARGB", "TFormFilterChromaticAbe", "TFormFilterUnsharp",
    "TFormFilterLens", "TFormKomaDiv", "TFormCustomLayer", "TFormHomo", "TFormCanvasReso",
    "TFormCanvasSize", "TFormMoveItem", "TFormNewProject", "TFormProject", "TFormPageAdd",
    "TFormProjectWeb", "TFormProjectDelete", "TFormProjectInsert", "TFormProjectExport",
    "TFormNombreAdjust", "TFormDevBench", "TFormDevTest", "TFormBgColor", "TFormUndo",
    "TFormShortcut", "TFormShortcutInput", "TFormName", "TFormBrushSizeList", "TFormBrushSize",
    "TFormColorManagement", "TFormFilterWagara", "TFormGradEdit", "TFormOffset", "TFormLast",
};
// Adding or removing a name means changing this count as well, or the build stops; an entry cannot
// drop out of the list unnoticed.
static_assert(std::size(kOrder) == 91);

// Built at the first call, so registration does not depend on the order in which source files
// initialise their statics. The map sorts by name, so it serves for lookup only and never for the
// creation order.
std::map<std::string, TFormCreator>& Creators() {
  static std::map<std::string, TFormCreator> creators;
  return creators;
}

}  // namespace

// A view of the static array, valid for the whole run; the main form is included as the first
// element.
std::span<const char* const> FormCreationOrder() { return kOrder; }

// Refuses a name missing from the creation order, as its creator would never be run, and leaves
// the map unchanged. A second call for the same name replaces the earlier creator. TMainForm is
// accepted, being in the array, but the creating loop passes it by.
bool SetFormCreator(const std::string& className, TFormCreator creator) {
  // Each array entry is compared with a std::string, so this matches the text and not the
  // pointers, and case counts.
  if (std::find(std::begin(kOrder), std::end(kOrder), className) == std::end(kOrder)) return false;
  Creators()[className] = std::move(creator);
  return true;
}

// An empty creator stored under the name counts as none, which is the same test the creating loop
// applies.
bool HasFormCreator(const std::string& className) {
  auto it = Creators().find(className);
  return it != Creators().end() && it->second;
}

// Only fills the map; no window is made here. The order of the lines is free: TFormLast is
// registered before TFormNavi, yet TFormNavi is made at index 6 and TFormLast at index 90. The
// results of SetFormCreator are not looked at, so a name must match its array entry letter for
// letter, or its form is never created.
void InstallFormCreators() {
  // Each tool window and dialog adds its line here as it arrives, e.g.
  // SetFormCreator("TFormLayer", [](TApplication& a) { a.CreateForm(FormLayer); });
  SetFormCreator("TFormProgress", [](TApplication& a) { a.CreateForm(FormProgress); });
  SetFormCreator("TFormResource", [](TApplication& a) { a.CreateForm(FormResource); });
  SetFormCreator("TAboutBox", [](TApplication& a) { a.CreateForm(AboutBox); });
  SetFormCreator("TAboutBox3", [](TApplication& a) { a.CreateForm(AboutBox3); });
  SetFormCreator("TFormLayer", [](TApplication& a) { a.CreateForm(FormLayer); });
  SetFormCreator("TFormObject", [](TApplication& a) { a.CreateForm(FormObject); });
  SetFormCreator("TFormLayerProperty", [](TApplication& a) { a.CreateForm(FormLayerProperty); });
  SetFormCreator("TFormLayerHalftone", [](TApplication& a) { a.CreateForm(FormLayerHalftone); });
  SetFormCreator("TFormHomo", [](TApplication& a) { a.CreateForm(FormHomo); });
  SetFormCreator("TFormToolbar", [](TApplication& a) { a.CreateForm(FormToolbar); });
  SetFormCreator("TFormAlign", [](TApplication& a) { a.CreateForm(FormAlign); });
  SetFormCreator("TFormControl", [](TApplication& a) { a.CreateForm(FormControl); });
  SetFormCreator("TFormUndo", [](TApplication& a) { a.CreateForm(FormUndo); });
  SetFormCreator("TFormColor", [](TApplication& a) { a.CreateForm(FormColor); });
  SetFormCreator("TFormPalette", [](TApplication& a) { a.CreateForm(FormPalette); });
  SetFormCreator("TFormBrush", [](TApplication& a) { a.CreateForm(FormBrush); });
  SetFormCreator("TFormBrushControl", [](TApplication& a) { a.CreateForm(FormBrushControl); });
  SetFormCreator("TFormPaletteProp", [](TApplication& a) { a.CreateForm(FormPaletteProp); });
  SetFormCreator("TFormBrushSizeList", [](TApplication& a) { a.CreateForm(FormBrushSizeList); });
  SetFormCreator("TFormBrushSize", [](TApplication& a) { a.CreateForm(FormBrushSize); });
  SetFormCreator("TFormGridSet", [](TApplication& a) { a.CreateForm(FormGridSet); });
  SetFormCreator("TFormNew", [](TApplication& a) {
    // This runs when the form's turn comes, not at registration, so the folders are those the main
    // window holds by then. They must be set before CreateForm for the new form to find them
    // during its creation. The configuration goes in by address and stays the main window's own.
    if (MainForm != nullptr) {
      SetNewFormSettings({&MainForm->FConfig.ConfigFile, MainForm->FSettingsFolder,
                          MainForm->FTemplateFolder});
    }
    a.CreateForm(FormNew);
  });
  SetFormCreator("TFormCustomLayer", [](TApplication& a) { a.CreateForm(FormCustomLayer); });
  SetFormCreator("TFormTab", [](TApplication& a) { a.CreateForm(FormTab); });
  SetFormCreator("TFormShortcut", [](TApplication& a) { a.CreateForm(FormShortcut); });
  SetFormCreator("TFormShortcutInput", [](TApplication& a) { a.CreateForm(FormShortcutInput); });
  SetFormCreator("TFormTextureProperty", [](TApplication& a) { a.CreateForm(FormTextureProperty); });
  SetFormCreator("TFormTextureName", [](TApplication& a) { a.CreateForm(FormTextureName); });
  SetFormCreator("TFormMoveItem", [](TApplication& a) { a.CreateForm(FormMoveItem); });
  SetFormCreator("TFormProject", [](TApplication& a) { a.CreateForm(FormProject); });
  SetFormCreator("TFormProjectDelete", [](TApplication& a) { a.CreateForm(FormProjectDelete); });
  SetFormCreator("TFormProjectInsert", [](TApplication& a) { a.CreateForm(FormProjectInsert); });
  SetFormCreator("TFormProjectExport", [](TApplication& a) { a.CreateForm(FormProjectExport); });
  SetFormCreator("TFormNombreAdjust", [](TApplication& a) { a.CreateForm(FormNombreAdjust); });
  SetFormCreator("TFormProjectWeb", [](TApplication& a) { a.CreateForm(FormProjectWeb); });
  SetFormCreator("TFormPrintOut", [](TApplication& a) { a.CreateForm(FormPrintOut); });
  SetFormCreator("TFormKomaDiv", [](TApplication& a) { a.CreateForm(FormKomaDiv); });
  SetFormCreator("TFormLast", [](TApplication& a) { a.CreateForm(FormLast); });
  SetFormCreator("TFormNavi", [](TApplication& a) { a.CreateForm(FormNavi); });
  SetFormCreator("TFormBrushDesign", [](TApplication& a) { a.CreateForm(FormBrushDesign); });
  // The filter dialogs bring their own list of names and creators. They pass the same check, so a
  // new filter dialog also needs its name in kOrder.
  ForEachFilterDialog([](const std::string& name, TFilterDialogCreator create) { SetFormCreator(name, create); });
  SetFormCreator("TFormObjectText", [](TApplication& a) { a.CreateForm(FormObjectText); });
  SetFormCreator("TFormObject3D", [](TApplication& a) { a.CreateForm(FormObject3D); });
  SetFormCreator("TFormObject3DProperty", [](TApplication& a) { a.CreateForm(FormObject3DProperty); });
  SetFormCreator("TFormObjectProperty", [](TApplication& a) { a.CreateForm(FormObjectProperty); });
  SetFormCreator("TFormObjectAdd", [](TApplication& a) { a.CreateForm(FormObjectAdd); });
  SetFormCreator("TFormObjectAddPolygon", [](TApplication& a) { a.CreateForm(FormObjectAddPolygon); });
  SetFormCreator("TFormObjectComic", [](TApplication& a) { a.CreateForm(FormObjectComic); });
  SetFormCreator("TFormObjectImg", [](TApplication& a) { a.CreateForm(FormObjectImg); });
  // The developer windows go through their own functions because they need wiring after
  // CreateForm. The debug log stands at index 3, so its port is installed before the forms that
  // follow are made.
  SetFormCreator("TFormDebugLog", [](TApplication& a) { CreateDebugLogWindow(a); });
  SetFormCreator("TFormDevBench", [](TApplication& a) { CreateDevBenchWindow(a); });
  SetFormCreator("TFormDevTest", [](TApplication& a) { CreateDevTestWindow(a); });
}

// Returns how many creators were run, without the main window. With only TFormLast and TFormLayer
// registered, it makes TFormLayer at index 7, then TFormLast at index 90, and returns 2.
int CreateRegisteredForms(TApplication& application) {
  int created = 0;
  // The main window exists already: the application made it first, as its main form.
  for (std::size_t i = 1; i < std::size(kOrder); ++i) {
    auto it = Creators().find(kOrder[i]);
    // A listed form without a creator is no error: it is skipped and not counted, and its global
    // pointer is not set here.
    if (it == Creators().end() || !it->second) continue;
    it->second(application);
    ++created;
  }
  return created;
}

// Forgets the creators but leaves windows already made alone. Until creators are registered again,
// CreateRegisteredForms makes nothing and returns 0.
void ClearFormCreators() { Creators().clear(); }
