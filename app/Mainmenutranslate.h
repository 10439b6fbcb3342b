#pragma once
// Caption translation: the English or Chinese texts written over the Japanese design of the
// main menu, the dialogs and the tool windows, once per window and run.

#include <span>
#include <string>
#include <vector>

class TForm;

// The main menu, then the 67 dialogs in DialogTranslators' order. The main window's first
// activation calls it when the language is not Japanese.
void TranslateForms();
void TranslateMainMenu();

// The dialogs' translators, each on the application's one window of its name ("FormRot" for
// TranslateFormRot); a window that does not exist is left out.
void TranslateFormBgColor();
void TranslateFormBrushDesign();
void TranslateFormBrushSizeList();
void TranslateFormCustomLayer();
void TranslateFormCanvasReso();
void TranslateFormCanvasSize();
void TranslateFormColorManagement();
void TranslateFormDither();
void TranslateFormEnv();
void TranslateFormExport();
void TranslateFormGridSet();
void TranslateFormHomo();
void TranslateFormKomaDiv();
void TranslateFormLayerHalftone();
void TranslateFormLayerProperty();
void TranslateFormMove();
void TranslateFormMoveItem();
void TranslateFormName();
void TranslateFormNew();
void TranslateFormNewProject();
void TranslateFormObject3D();
void TranslateFormObject3DProperty();
void TranslateFormObjectAdd();
void TranslateFormObjectAddPolygon();
void TranslateFormObjectComic();
void TranslateFormObjectImg();
void TranslateFormObjectProperty();
void TranslateFormObjectText();
void TranslateFormOffset();
void TranslateFormPageAdd();
void TranslateFormPaletteProp();
void TranslateFormPrintOut();
void TranslateFormProgress();
void TranslateFormProjectDelete();
void TranslateFormProjectExport();
void TranslateFormProjectInsert();
void TranslateFormProjectWeb();
void TranslateFormPSDOption();
void TranslateFormRasterizeOption();
void TranslateFormRot();
void TranslateFormSelectBorder();
void TranslateFormSelectExtend();
void TranslateFormSelectMode();
void TranslateFormShortcut();
void TranslateFormShortcutInput();
void TranslateFormTab();
void TranslateFormTextureName();
void TranslateFormTextureProperty();
void TranslateFormZoom();
void TranslateFormFilterARGB();
void TranslateFormFilterBalance();
void TranslateFormFilterChannel();
void TranslateFormFilterConcent();
void TranslateFormFilterGauss();
void TranslateFormFilterHSV();
void TranslateFormFilterLevel();
void TranslateFormFilterMosaic();
void TranslateFormFilterMotion();
void TranslateFormFilterNoise();
void TranslateFormFilterPoster();
void TranslateFormFilterRadial();
void TranslateFormFilterRyusen();
void TranslateFormFilterTonecurve();
void TranslateFormFilterUni();
void TranslateFormFilterUnsharp();
void TranslateFormFilterLens();
void TranslateFormFilterWagara();

using TTranslator = void (*)();
// The dialogs' translators in the order TranslateForms runs them.
std::span<const TTranslator> DialogTranslators();

// The tool windows' translators, each run at its window's first activation.
void TranslateFormColor();
void TranslateFormPalette();
void TranslateFormToolbar();
void TranslateFormNavi();
void TranslateFormControl();
void TranslateFormBrush();
void TranslateFormBrushControl();
void TranslateFormLayer();
void TranslateFormObject();
void TranslateFormProject();

// Translates the window by the table of its class ("T" and its Name) in the current language,
// unless it has no table or was translated before in this run. Returns the entries that could
// not be applied (see ApplyCaptions).
std::vector<std::wstring> TranslateWindow(TForm& form);

// Fills IFrameServices::TranslateForms and the tool windows' TranslateCaptions.
void InstallCaptionTranslation();

// Forgets which windows were translated (for tests that build the windows again).
void ResetCaptionTranslation();
