/*
 * Connects the numeric filter ids to the dialogs behind them through one constant table. Each row
 * serves two uses: ForEachFilterDialog hands out the class names with the functions that create
 * the dialogs, and RunFilterDialog looks up an id and calls that row's entry. Creation has to come
 * first, because entries such as TFormFilterGauss::Run do nothing while their global form pointer
 * is null.
 */
#include "filters/FilterDialogs.h"

#include "filters/FilterARGBWin.h"
#include "filters/FilterBalanceWin.h"
#include "filters/FilterChromaticAbeWin.h"
#include "filters/FilterGaussWin.h"
#include "filters/FilterHSVWin.h"
#include "filters/FilterLensWin.h"
#include "filters/FilterMosaicWin.h"
#include "filters/FilterMotionWin.h"
#include "filters/FilterNoiseWin.h"
#include "filters/FilterRadialWin.h"
#include "filters/FilterUnsharpWin.h"
// The pattern and manga line dialogs.
#include "filters/FilterConcentWin.h"
#include "filters/FilterRyusenWin.h"
#include "filters/FilterUniWin.h"
#include "filters/FilterWagaraWin.h"
// Levels, tone curve, channel amplification, posterisation and the gradient map.
#include "filters/FilterChannelWin.h"
#include "filters/FilterLevelWin.h"
#include "filters/FilterPosterWin.h"
#include "filters/FilterTonecurveWin.h"
#include "filters/GradEditWin.h"
#include "forms/Application.h"

namespace {

// Holds just an int and plain pointers, so the whole table can be constexpr. A lambda with
// captures would not fit `run` or `create`.
struct TDialogRow {
  int id;
  const char* className;
  void (*run)();
  TFilterDialogCreator create;
};

// Gives every form class a creator of the one signature TFilterDialogCreator; the type of `form`
// tells CreateForm which class is meant. The local pointer is dropped on return, so a dialog has
// to publish itself, as TFormFilterGauss does by setting its global in the constructor.
template <class T>
void Create(TApplication& application) {
  T* form = nullptr;
  application.CreateForm(form);
}

// The Filter menu and Retry open the levels with the histogram choice of the last opening.
void RunLevelFromMenu() { TFormFilterLevel::Run(-1); }

// Ids must stay unique, since the lookup stops at the first match. The row order is also the order
// in which ForEachFilterDialog visits.
constexpr TDialogRow kDialogs[] = {
    {5, "TFormFilterHSV", &TFormFilterHSV::Run, &Create<TFormFilterHSV>},
    {12, "TFormFilterGauss", &TFormFilterGauss::Run, &Create<TFormFilterGauss>},
    {16, "TFormFilterMosaic", &TFormFilterMosaic::Run, &Create<TFormFilterMosaic>},
    {6, "TFormFilterBalance", &TFormFilterBalance::Run, &Create<TFormFilterBalance>},
    {13, "TFormFilterMotion", &TFormFilterMotion::Run, &Create<TFormFilterMotion>},
    {14, "TFormFilterRadial", &TFormFilterRadial::Run, &Create<TFormFilterRadial>},
    {17, "TFormFilterNoise", &TFormFilterNoise::Run, &Create<TFormFilterNoise>},
    {4, "TFormFilterARGB", &TFormFilterARGB::Run, &Create<TFormFilterARGB>},
    {7, "TFormFilterChromaticAbe", &TFormFilterChromaticAbe::Run, &Create<TFormFilterChromaticAbe>},
    {24, "TFormFilterUnsharp", &TFormFilterUnsharp::Run, &Create<TFormFilterUnsharp>},
    {15, "TFormFilterLens", &TFormFilterLens::Run, &Create<TFormFilterLens>},
    // The pattern and manga line dialogs.
    {18, "TFormFilterConcent", &TFormFilterConcent::Run, &Create<TFormFilterConcent>},
    {19, "TFormFilterRyusen", &TFormFilterRyusen::Run, &Create<TFormFilterRyusen>},
    {20, "TFormFilterUni", &TFormFilterUni::Run, &Create<TFormFilterUni>},
    {23, "TFormFilterWagara", &TFormFilterWagara::Run, &Create<TFormFilterWagara>},
    // Levels, tone curve, channel amplification, posterisation and the gradient map.
    {1, "TFormFilterLevel", &RunLevelFromMenu, &Create<TFormFilterLevel>},
    {2, "TFormFilterTonecurve", &TFormFilterTonecurve::Run, &Create<TFormFilterTonecurve>},
    {3, "TFormFilterChannel", &TFormFilterChannel::Run, &Create<TFormFilterChannel>},
    {10, "TFormFilterPoster", &TFormFilterPoster::Run, &Create<TFormFilterPoster>},
    {11, "TFormGradEdit", &TFormGradEdit::Run, &Create<TFormGradEdit>},
};

}  // namespace

// True means that a row was found, not that OK was pressed: the entries return nothing, so a
// cancelled dialog gives true as well.
bool RunFilterDialog(int id) {
  for (const TDialogRow& row : kDialogs) {
    if (row.id != id) continue;
    row.run();
    return true;
  }
  // Ids without a row, such as 8 or 9, end here.
  return false;
}

void ForEachFilterDialog(const std::function<void(const std::string&, TFilterDialogCreator)>& visit) {
  for (const TDialogRow& row : kDialogs) visit(row.className, row.create);
}
