/*
 * Pairs handler names with member functions of TMainForm in a fixed table and hands the table out
 * as a read-only span. A caller matches a name against the entries and calls the method found on a
 * form. Taking the member addresses needs the full class, which is why main.h is included here
 * while the header gets by with a forward declaration.
 */
#include "app/MainHandlers.h"

#include "app/main.h"

namespace {

// The compiler checks the method but not the text beside it: a misspelt name still builds and
// simply matches nothing. Every method must take a single TObject* and return void to fit the one
// pointer type.
constexpr TMainHandlerBinding kBindings[] = {
    {"ActionFileNewExecute", &TMainForm::ActionFileNewExecute},
    {"ActionFileOpenExecute", &TMainForm::ActionFileOpenExecute},
    {"ActionEditUndoExecute", &TMainForm::ActionEditUndoExecute},
    {"ActionEditRedoExecute", &TMainForm::ActionEditRedoExecute},
    {"ActionFileSaveExecute", &TMainForm::ActionFileSaveExecute},
    {"ActionFileSaveAsExecute", &TMainForm::ActionFileSaveAsExecute},
    {"HelpSaveTVPFastItemClick", &TMainForm::HelpSaveTVPFastItemClick},
    {"ActionFileQuitExecute", &TMainForm::ActionFileQuitExecute},
    {"ActionHelpFolderExecute", &TMainForm::ActionHelpFolderExecute},
    {"WindowCascadeItemClick", &TMainForm::WindowCascadeItemClick},
    {"WindowTileItemClick", &TMainForm::WindowTileItemClick},
    {"FileItemClick", &TMainForm::FileItemClick},
    {"EditItemClick", &TMainForm::EditItemClick},
    {"SelectItemClick", &TMainForm::SelectItemClick},
    {"FilterItemClick", &TMainForm::FilterItemClick},
    {"ViewItemClick", &TMainForm::ViewItemClick},
    {"SnapItemClick", &TMainForm::SnapItemClick},
    {"ColorItemClick", &TMainForm::ColorItemClick},
    {"ToolItemClick", &TMainForm::ToolItemClick},
    {"WindowItemClick", &TMainForm::WindowItemClick},
    {"HelpItemClick", &TMainForm::HelpItemClick},
    {"ActionHelpVersionExecute", &TMainForm::ActionHelpVersionExecute},
    {"HelpLangAutoItemClick", &TMainForm::HelpLangAutoItemClick},
    {"HelpLangJapaneseItemClick", &TMainForm::HelpLangJapaneseItemClick},
    {"HelpLangEnglishItemClick", &TMainForm::HelpLangEnglishItemClick},
    {"HelpLangChineseItemClick", &TMainForm::HelpLangChineseItemClick},
    {"HelpDevSCItemClick", &TMainForm::HelpDevSCItemClick},
    {"HelpDevUVFItemClick", &TMainForm::HelpDevUVFItemClick},
    {"HelpDevDebugLayerItemClick", &TMainForm::HelpDevDebugLayerItemClick},
    {"HelpDevDebugWMItemClick", &TMainForm::HelpDevDebugWMItemClick},
    {"HelpDevVSItemClick", &TMainForm::HelpDevVSItemClick},
    {"HelpDevMouseItemClick", &TMainForm::HelpDevMouseItemClick},
    {"HelpDevView0Click", &TMainForm::HelpDevView0Click},
    {"HelpDevView1Click", &TMainForm::HelpDevView1Click},
    {"HelpDevView2Click", &TMainForm::HelpDevView2Click},
    {"HelpDevView3Click", &TMainForm::HelpDevView3Click},
};

}  // namespace

// The span refers to the array without copying it. The array has static storage, so the view stays
// valid while the program runs, and its length follows the table.
std::span<const TMainHandlerBinding> MainHandlerBindings() { return kBindings; }
