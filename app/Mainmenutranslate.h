#pragma once
// Caption translation: the English or Chinese texts written over the Japanese design of the
// main menu, the dialogs and the tool windows, once per window and run.

#include <string>
#include <vector>

class TForm;

// The main menu, then every dialog that has a caption table and exists. The main window's first
// activation calls it when the language is not Japanese.
void TranslateForms();
void TranslateMainMenu();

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
