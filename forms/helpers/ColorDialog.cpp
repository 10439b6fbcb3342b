#include "forms/helpers/ColorDialog.h"

#include <array>

#include "forms/CustomColors.h"
#include "forms/Dialogs.h"

namespace reru {
namespace {

std::array<TColor, kDialogCustomColorCount>& Customs()
{
    static std::array<TColor, kDialogCustomColorCount> table{};
    return table;
}

} // namespace

TColor CustomColor(int index)
{
    return (index >= 0 && index < kDialogCustomColorCount) ? Customs()[size_t(index)] : clBlack;
}

bool ChooseColorDialog(TControl* /*owner*/, uint32_t /*flags*/, TColor& colour)
{
    // The dialog always opens full and takes any colour; the flags only say so.
    auto& table = Customs();
    for (int i = 0; i < kDialogCustomColorCount; ++i)
        SetDialogCustomColor(i, table[size_t(i)]);
    TColorDialog dialog(nullptr);
    dialog.Color = colour & 0x00FFFFFF;
    const bool chosen = dialog.Execute();
    for (int i = 0; i < kDialogCustomColorCount; ++i)
        table[size_t(i)] = DialogCustomColor(i);
    if (chosen)
        colour = dialog.Color & 0x00FFFFFF;
    return chosen;
}

} // namespace reru
