/*
 * Reduces a layer to a chosen number of tone steps, with a live preview on the canvas. The up-down
 * holds the valid number, and Engines() reads it for both the preview and the final run. There is
 * no timer here: showing the form, moving the up-down and releasing a key each preview at once.
 */
#include "filters/FilterPosterWin.h"

#include "document/MangaLayer.h"
#include "filters/engine/LutFilters.h"
#include "panels/brush/FormParts.h"

TFormFilterPoster* FormFilterPoster = nullptr;

namespace {

// The up-down and the check on typed text share these limits, so both ways of entering a number
// accept the same range.
constexpr int kMinSteps = 2;
constexpr int kMaxSteps = 256;

}  // namespace

TFormFilterPoster::TFormFilterPoster(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterPoster", FilterText(L"ポスタリゼーション", L"Posterization"), 235, 82) {
  FormFilterPoster = this;
  LabelStep = AddLabel(this, L"LabelStep", 8, 12, FilterText(L"階調", L"Steps"));
  EditStep = AddEdit(this, L"EditStep", 56, 8, 48, L"2");
  UpDownStep = AddUpDown(this, L"UpDownStep", EditStep, kMinSteps, kMaxSteps, kMinSteps);
  AddNumberBox(EditStep, LabelStep, TNumberKind::kClampedWhole);
  AddPreviewCheckBox(128, 10);
  AddButtons(16, 120, 48);

  UpDownStep->OnChangePosition = [this](TObject* s) { UpDownStepClick(s); };
  EditStep->SetImeMode(imDisable);
  EditStep->OnKeyUp = [this](TObject* s, std::uint16_t& key, TShiftState shift) { EditStepKeyUp(s, key, shift); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormFilterPoster::~TFormFilterPoster() {
  if (FormFilterPoster == this) FormFilterPoster = nullptr;
}

void TFormFilterPoster::Run() {
  if (FormFilterPoster != nullptr) FormFilterPoster->RunDialog();
}

TFilterEngines TFormFilterPoster::Engines() const {
  const int steps = UpDownStep->Position();
  TFilterEngines engines;
  // The scale is ignored because the number of steps does not depend on how large the preview is.
  engines.on32 = [steps](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterPoster32(info, image, steps);
  };
  engines.on8 = [steps](const reru::CFilterInfo& info, reru::CImageTile8& image, double) {
    reru::FilterPoster8(info, image, steps);
  };
  return engines;
}

void TFormFilterPoster::Preview() {
  RunPreview(Engines(), {.cutToSelection = false, .waitCursor = false, .logTimes = false});
}

void TFormFilterPoster::Apply() {
  const reru::CMangaLayer* layer = CurrentLayer();
  // Other kinds open no progress window at all.
  if (layer == nullptr || (layer->Type() != reru::CMangaLayer::k32bpp && layer->Type() != reru::CMangaLayer::k8bpp))
    return;
  ApplyFilter("Filter (Poster)", Engines(), {});
}

void TFormFilterPoster::FormShow(TObject*) { Preview(); }

void TFormFilterPoster::FormActivate(TObject*) {
  EditStep->SetFocus();
  // With the old number selected, the first digit typed replaces it.
  EditStep->SelectAll();
}

void TFormFilterPoster::UpDownStepClick(TObject*) { Preview(); }

void TFormFilterPoster::EditStepKeyUp(TObject*, std::uint16_t&, TShiftState) {
  int steps = 0;
  // Typing 16 passes through 1, which is below the minimum and leaves the up-down alone; the 6
  // then makes it 16.
  if (ParseDialogInt(EditStep->Text(), steps) && steps >= kMinSteps && steps <= kMaxSteps &&
      steps != UpDownStep->Position())
    UpDownStep->SetPosition(steps);
  // Runs after every key, even when the text was refused; the preview then uses the last accepted
  // number.
  Preview();
}
