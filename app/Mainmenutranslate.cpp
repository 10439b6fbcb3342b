/*
 * Writes the current language's texts onto the application's windows, each from the caption table
 * named after its class. Every route ends in one helper, which records the table names it has used
 * and applies a table only once until that record is cleared. Dialogs are looked up by name at the
 * moment of the call, most tool windows through their globals, and a window that is not there is
 * passed over. The shell starts the full pass, main menu first and then a fixed list of dialogs,
 * through a wrapper placed around its frame services. The language is not tested here, so whoever
 * calls decides whether translation is wanted.
 */
#include "app/Mainmenutranslate.h"

#include <set>

#include "app/ShellHooks.h"
#include "app/main.h"
#include "foundation/MessageTable.h"
#include "forms/helpers/ApplyCaptions.h"
#include "i18n/captions/CaptionTable.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/ColorWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ToolbarWin.h"
#include "forms/Application.h"

namespace {

// Windows translated in this run, by table; a window is translated once, whoever asks first.
std::set<std::wstring>& Translated() {
  // Built at the first call and kept until the program ends. The set has no lock, so the
  // translators belong on one thread.
  static std::set<std::wstring> translated;
  return translated;
}

// Returns the entries ApplyCaptions could not place. An empty list also stands for no window, no
// table or a table already used, so it does not prove that captions were written.
std::vector<std::wstring> TranslateBy(TForm* form, const wchar_t* table) {
  // Leaves before the set is touched: a window not created yet is not marked and can still be
  // translated later.
  if (form == nullptr) return {};
  const reru::CaptionTable* captions = reru::FindCaptionTable(table);
  // The table is looked up before its name is inserted, so a missing table leaves no mark. For
  // L"TFormRot" the first call inserts the name and goes on; the second gets false from insert and
  // returns empty. The mark belongs to the table, not to the window object, so a window built
  // again under the same name keeps its design texts until the set is cleared. It is also set
  // before the captions are applied, so entries that failed are not tried again.
  if (captions == nullptr || !Translated().insert(table).second) return {};
  return ApplyCaptions(*form, *captions, reru::GetLanguage());
}

// The window of the name among the application's forms, for windows without a global here.
TForm* ApplicationForm(const std::wstring& name) {
  if (Application == nullptr) return nullptr;
  // A component of that name that is not a form gives null, as does a null result, and TranslateBy
  // takes null as nothing to do.
  return dynamic_cast<TForm*>(FindOwnedComponent(*Application, name));
}

void TranslateDialog(const wchar_t* name) {
  // L"FormRot" finds the window and L"TFormRot" its table. The joined string is a local so that
  // the pointer handed on stays valid during the call.
  const std::wstring table = std::wstring(L"T") + name;
  TranslateBy(ApplicationForm(name), table.c_str());
}

// TranslateForms runs these from first to last. A new dialog needs its function, an entry here and
// the count below raised; without the entry the full pass leaves it out.
constexpr TTranslator kDialogTranslators[] = {
    TranslateFormBgColor,
    TranslateFormBrushDesign,
    TranslateFormBrushSizeList,
    TranslateFormCustomLayer,
    TranslateFormCanvasReso,
    TranslateFormCanvasSize,
    TranslateFormColorManagement,
    TranslateFormDither,
    TranslateFormEnv,
    TranslateFormExport,
    TranslateFormGridSet,
    TranslateFormHomo,
    TranslateFormKomaDiv,
    TranslateFormLayerHalftone,
    TranslateFormLayerProperty,
    TranslateFormMove,
    TranslateFormMoveItem,
    TranslateFormName,
    TranslateFormNew,
    TranslateFormNewProject,
    TranslateFormObject3D,
    TranslateFormObject3DProperty,
    TranslateFormObjectAdd,
    TranslateFormObjectAddPolygon,
    TranslateFormObjectComic,
    TranslateFormObjectImg,
    TranslateFormObjectProperty,
    TranslateFormObjectText,
    TranslateFormOffset,
    TranslateFormPageAdd,
    TranslateFormPaletteProp,
    TranslateFormPrintOut,
    TranslateFormProgress,
    TranslateFormProjectDelete,
    TranslateFormProjectExport,
    TranslateFormProjectInsert,
    TranslateFormProjectWeb,
    TranslateFormPSDOption,
    TranslateFormRasterizeOption,
    TranslateFormRot,
    TranslateFormSelectBorder,
    TranslateFormSelectExtend,
    TranslateFormSelectMode,
    TranslateFormShortcut,
    TranslateFormShortcutInput,
    TranslateFormTab,
    TranslateFormTextureName,
    TranslateFormTextureProperty,
    TranslateFormZoom,
    TranslateFormFilterARGB,
    TranslateFormFilterBalance,
    TranslateFormFilterChannel,
    TranslateFormFilterConcent,
    TranslateFormFilterGauss,
    TranslateFormFilterHSV,
    TranslateFormFilterLevel,
    TranslateFormFilterMosaic,
    TranslateFormFilterMotion,
    TranslateFormFilterNoise,
    TranslateFormFilterPoster,
    TranslateFormFilterRadial,
    TranslateFormFilterRyusen,
    TranslateFormFilterTonecurve,
    TranslateFormFilterUni,
    TranslateFormFilterUnsharp,
    TranslateFormFilterLens,
    TranslateFormFilterWagara,
};
// Stops the build when an entry is added or lost without the count being changed. It sees only the
// number, not a wrong order or an entry listed twice.
static_assert(std::size(kDialogTranslators) == 67);

// Stands in front of the frame services installed before it, answers TranslateForms itself and
// hands the other calls on. A virtual method added to IFrameServices needs a forwarding override
// here too, or the base class's version runs instead of the wrapped one.
class TCaptionFrameServices : public IFrameServices {
 public:
  explicit TCaptionFrameServices(std::unique_ptr<IFrameServices> next) : next_(std::move(next)) {}

  // The leading :: picks the free function. Without it the name would mean this method, which
  // would call itself without end.
  void TranslateForms() override { ::TranslateForms(); }
  void RecoverAutoSave() override { Next().RecoverAutoSave(); }
  void CheckAutoSave() override { Next().CheckAutoSave(); }
  bool AskName(std::wstring& name) override { return Next().AskName(name); }
  void OpenWithDialog(const std::wstring& folder) override { Next().OpenWithDialog(folder); }

 private:
  // The wrapper owns the services it was given, which may be null. In that case the plain
  // IFrameServices member answers, so the forwarding methods need no null test.
  IFrameServices& Next() { return next_ ? *next_ : fallback_; }
  std::unique_ptr<IFrameServices> next_;
  IFrameServices fallback_;
};

}  // namespace

void TranslateMainMenu() { TranslateBy(MainForm, L"TMainForm"); }

// Can be run again: tables already used are skipped, and only windows that were missing the first
// time are translated. The lists of failed entries are dropped.
void TranslateForms() {
  TranslateMainMenu();
  for (TTranslator translate : kDialogTranslators) translate();
}

// The span points at the constant array above, which lasts as long as the program, so callers may
// keep it.
std::span<const TTranslator> DialogTranslators() { return kDialogTranslators; }

// In this and the functions below, the text is both the window's Name and, after a T, its table's
// name. A spelling that matches neither does nothing and reports nothing.
void TranslateFormBgColor() { TranslateDialog(L"FormBgColor"); }
void TranslateFormBrushDesign() { TranslateDialog(L"FormBrushDesign"); }
void TranslateFormBrushSizeList() { TranslateDialog(L"FormBrushSizeList"); }
void TranslateFormCustomLayer() { TranslateDialog(L"FormCustomLayer"); }
void TranslateFormCanvasReso() { TranslateDialog(L"FormCanvasReso"); }
void TranslateFormCanvasSize() { TranslateDialog(L"FormCanvasSize"); }
void TranslateFormColorManagement() { TranslateDialog(L"FormColorManagement"); }
void TranslateFormDither() { TranslateDialog(L"FormDither"); }
void TranslateFormEnv() { TranslateDialog(L"FormEnv"); }
void TranslateFormExport() { TranslateDialog(L"FormExport"); }
void TranslateFormGridSet() { TranslateDialog(L"FormGridSet"); }
void TranslateFormHomo() { TranslateDialog(L"FormHomo"); }
void TranslateFormKomaDiv() { TranslateDialog(L"FormKomaDiv"); }
void TranslateFormLayerHalftone() { TranslateDialog(L"FormLayerHalftone"); }
void TranslateFormLayerProperty() { TranslateDialog(L"FormLayerProperty"); }
void TranslateFormMove() { TranslateDialog(L"FormMove"); }
void TranslateFormMoveItem() { TranslateDialog(L"FormMoveItem"); }
void TranslateFormName() { TranslateDialog(L"FormName"); }
void TranslateFormNew() { TranslateDialog(L"FormNew"); }
void TranslateFormNewProject() { TranslateDialog(L"FormNewProject"); }
void TranslateFormObject3D() { TranslateDialog(L"FormObject3D"); }
void TranslateFormObject3DProperty() { TranslateDialog(L"FormObject3DProperty"); }
void TranslateFormObjectAdd() { TranslateDialog(L"FormObjectAdd"); }
void TranslateFormObjectAddPolygon() { TranslateDialog(L"FormObjectAddPolygon"); }
void TranslateFormObjectComic() { TranslateDialog(L"FormObjectComic"); }
void TranslateFormObjectImg() { TranslateDialog(L"FormObjectImg"); }
void TranslateFormObjectProperty() { TranslateDialog(L"FormObjectProperty"); }
void TranslateFormObjectText() { TranslateDialog(L"FormObjectText"); }
void TranslateFormOffset() { TranslateDialog(L"FormOffset"); }
void TranslateFormPageAdd() { TranslateDialog(L"FormPageAdd"); }
void TranslateFormPaletteProp() { TranslateDialog(L"FormPaletteProp"); }
void TranslateFormPrintOut() { TranslateDialog(L"FormPrintOut"); }
void TranslateFormProgress() { TranslateDialog(L"FormProgress"); }
void TranslateFormProjectDelete() { TranslateDialog(L"FormProjectDelete"); }
void TranslateFormProjectExport() { TranslateDialog(L"FormProjectExport"); }
void TranslateFormProjectInsert() { TranslateDialog(L"FormProjectInsert"); }
void TranslateFormProjectWeb() { TranslateDialog(L"FormProjectWeb"); }
void TranslateFormPSDOption() { TranslateDialog(L"FormPSDOption"); }
void TranslateFormRasterizeOption() { TranslateDialog(L"FormRasterizeOption"); }
void TranslateFormRot() { TranslateDialog(L"FormRot"); }
void TranslateFormSelectBorder() { TranslateDialog(L"FormSelectBorder"); }
void TranslateFormSelectExtend() { TranslateDialog(L"FormSelectExtend"); }
void TranslateFormSelectMode() { TranslateDialog(L"FormSelectMode"); }
void TranslateFormShortcut() { TranslateDialog(L"FormShortcut"); }
void TranslateFormShortcutInput() { TranslateDialog(L"FormShortcutInput"); }
void TranslateFormTab() { TranslateDialog(L"FormTab"); }
void TranslateFormTextureName() { TranslateDialog(L"FormTextureName"); }
void TranslateFormTextureProperty() { TranslateDialog(L"FormTextureProperty"); }
void TranslateFormZoom() { TranslateDialog(L"FormZoom"); }
void TranslateFormFilterARGB() { TranslateDialog(L"FormFilterARGB"); }
void TranslateFormFilterBalance() { TranslateDialog(L"FormFilterBalance"); }
void TranslateFormFilterChannel() { TranslateDialog(L"FormFilterChannel"); }
void TranslateFormFilterConcent() { TranslateDialog(L"FormFilterConcent"); }
void TranslateFormFilterGauss() { TranslateDialog(L"FormFilterGauss"); }
void TranslateFormFilterHSV() { TranslateDialog(L"FormFilterHSV"); }
void TranslateFormFilterLevel() { TranslateDialog(L"FormFilterLevel"); }
void TranslateFormFilterMosaic() { TranslateDialog(L"FormFilterMosaic"); }
void TranslateFormFilterMotion() { TranslateDialog(L"FormFilterMotion"); }
void TranslateFormFilterNoise() { TranslateDialog(L"FormFilterNoise"); }
void TranslateFormFilterPoster() { TranslateDialog(L"FormFilterPoster"); }
void TranslateFormFilterRadial() { TranslateDialog(L"FormFilterRadial"); }
void TranslateFormFilterRyusen() { TranslateDialog(L"FormFilterRyusen"); }
void TranslateFormFilterTonecurve() { TranslateDialog(L"FormFilterTonecurve"); }
void TranslateFormFilterUni() { TranslateDialog(L"FormFilterUni"); }
void TranslateFormFilterUnsharp() { TranslateDialog(L"FormFilterUnsharp"); }
void TranslateFormFilterLens() { TranslateDialog(L"FormFilterLens"); }
void TranslateFormFilterWagara() { TranslateDialog(L"FormFilterWagara"); }

// The tool windows are not in the dialog list, so TranslateForms leaves them alone. TranslateBy
// adds no prefix, so the table name is written here with its T.
void TranslateFormColor() { TranslateBy(FormColor, L"TFormColor"); }
void TranslateFormPalette() { TranslateBy(FormPalette, L"TFormPalette"); }
void TranslateFormToolbar() { TranslateBy(FormToolbar, L"TFormToolbar"); }
void TranslateFormNavi() { TranslateBy(FormNavi, L"TFormNavi"); }
void TranslateFormControl() { TranslateBy(FormControl, L"TFormControl"); }
void TranslateFormBrush() { TranslateBy(FormBrush, L"TFormBrush"); }
void TranslateFormBrushControl() { TranslateBy(FormBrushControl, L"TFormBrushControl"); }
void TranslateFormLayer() { TranslateBy(FormLayer, L"TFormLayer"); }
// This window and the project window have no global in use here, so they are looked up by name at
// each call, as the dialogs are.
void TranslateFormObject() { TranslateBy(ApplicationForm(L"FormObject"), L"TFormObject"); }
void TranslateFormProject() { TranslateBy(ApplicationForm(L"FormProject"), L"TFormProject"); }

std::vector<std::wstring> TranslateWindow(TForm& form) {
  // A window named FormRot gives TFormRot, the same mark TranslateFormRot uses. Whichever runs
  // first does the work, and the other finds the name taken and returns empty.
  const std::wstring table = L"T" + form.Name;
  return TranslateBy(&form, table.c_str());
}

void InstallCaptionTranslation() {
  TShellHooks& hooks = ShellHooks();
  // The present services move into the wrapper before it takes their place, so they live on inside
  // it. Services assigned to the hook after this would replace the wrapper and its translation. A
  // second call puts a wrapper around the wrapper: forwarded calls then pass through both.
  hooks.frame = std::make_unique<TCaptionFrameServices>(std::move(hooks.frame));
}

// Clears only the record. Windows keep the texts they have, and the next call applies their tables
// again.
void ResetCaptionTranslation() { Translated().clear(); }
