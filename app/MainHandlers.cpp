#include "app/MainHandlers.h"

#include "app/main.h"

namespace {

constexpr TMainHandlerBinding kBindings[] = {
    {"ActionFileNewExecute", &TMainForm::ActionFileNewExecute},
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
};

}  // namespace

std::span<const TMainHandlerBinding> MainHandlerBindings() { return kBindings; }
