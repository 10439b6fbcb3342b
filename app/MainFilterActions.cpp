// The Filter menu: which filters it offers for the current layer, its "Last Filter" item, the
// filter actions and the two monochrome filters that run here.

#include <iterator>

#include "app/MainCommandSupport.h"
#include "app/MenuHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "edit/EditFrame.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/MonoFilters.h"
#include "input/MangaEvent.h"

namespace {

// The filters by id: the menu item, and whether an 8-bit and a 1-bit layer take it (a 32-bit
// layer takes every one).
struct TFilterRow {
  // Ids run from 1 without gaps in table order, because FilterRow finds a row by position: the row
  // with id n must stand at index n - 1.
  int id;
  const wchar_t* item;
  // Read only for the matching layer depth. Noise (17) has both flags set, Gaussian blur (12) only
  // this one, and the channel operation (4) neither, which leaves it to 32-bit layers.
  bool on8;
  bool on1;
};
constexpr TFilterRow kFilters[] = {
    {1, L"FilterColorLevelItem", true, false},       {2, L"FilterColorTonecurveItem", true, false},
    {3, L"FilterColorChannelItem", false, false},    {4, L"FilterColorARGBItem", false, false},
    {5, L"FilterColorHSVItem", false, false},        {6, L"FilterColorBalanceItem", false, false},
    {7, L"FilterColorChromaticAbeItem", false, false}, {8, L"FilterColorMonoYItem", false, false},
    {9, L"FilterColorMonoRGBItem", false, false},    {10, L"FilterColorPosterItem", true, false},
    {11, L"FilterColorGradmapItem", false, false},   {12, L"FilterBlurGaussItem", true, false},
    {13, L"FilterBlurMotionItem", true, false},      {14, L"FilterBlurRadialItem", true, false},
    {15, L"FilterBlurLensItem", false, false},       {16, L"FilterPixelMosaicItem", true, false},
    {17, L"FilterPixelNoiseItem", true, true},       {18, L"FilterDrawConcentItem", true, true},
    {19, L"FilterDrawRyusenItem", true, true},       {20, L"FilterDrawUniItem", true, true},
    {21, L"FilterDrawCloudItem", true, false},       {22, L"FilterDrawSandItem", true, false},
    {23, L"FilterDrawWagaraItem", true, false},      {24, L"FilterSharpUnsharpItem", true, false},
};
// Ties the table's length to the bound 24 written out in FilterRow. It checks the count only, so
// two swapped rows would still compile and give the wrong item for an id.
static_assert(std::size(kFilters) == 24);

// These ids must match their rows in kFilters; FilterEnabled and RunFilter treat them apart from
// the other filters.
constexpr int kChannelOperation = 4;
constexpr int kMonoLuminance = 8;
constexpr int kMonoMean = 9;
constexpr int kCloud = 21;
constexpr int kSand = 22;

constexpr const wchar_t* kGroupItems[] = {L"FilterColorItem", L"FilterBlurItem", L"FilterSharpItem",
                                          L"FilterPixelItem", L"FilterDrawItem"};

// Ids outside the table give null instead of reading past it: 21 gives kFilters[20], the cloud
// row, while 0 and 25 give null.
const TFilterRow* FilterRow(int id) { return id >= 1 && id <= 24 ? &kFilters[id - 1] : nullptr; }

// The layer the filters would change: the active document's current layer, while no progress
// runs, no transform floats, the layer is unlocked and the only one selected; null otherwise.
const reru::CMangaLayer* FilterLayer(const TMainForm& form) {
  TMDIChild* child = form.ActiveChild();
  reru::CMangaEngine* document = child != nullptr ? child->Document() : nullptr;
  if (document == nullptr) return nullptr;
  TShellHooks& hooks = ShellHooks();
  // Comes after the document test because child is dereferenced here, and a null child has already
  // returned by then.
  if (hooks.childPanels->ProgressVisible() || hooks.floating->IsActive(child->View())) return nullptr;
  const reru::CMangaLayer* layer = document->GetCurrentLayer();
  if (layer == nullptr || layer->Locked() || document->GetLayers().SelectedCount() != 1) return nullptr;
  return layer;
}

}  // namespace

// Decides both what the menu offers and what RunFilter lets through, so the two cannot disagree.
// An unknown id or an unusable layer gives false.
bool TMainForm::FilterEnabled(int id) const {
  const TFilterRow* row = FilterRow(id);
  const reru::CMangaLayer* layer = FilterLayer(*this);
  if (row == nullptr || layer == nullptr) return false;
  switch (layer->Type()) {
    case reru::CMangaLayer::k32bpp:
      if (id == kChannelOperation) {
        // The channel operation works on whole channels, not through an outlined selection.
        reru::CMangaSelect* select = ActiveChild()->Document()->GetSelects().ActiveItem();
        // A selection that exists but has no outline edges does not block the operation.
        return select == nullptr || select->GetAnts().Edges().empty();
      }
      return true;
    case reru::CMangaLayer::k8bpp: return row->on8;
    case reru::CMangaLayer::k1bpp: return row->on1;
    // Layers of other types take no filter, whatever the row says.
    default: return false;
  }
}

void TMainForm::FilterItemClick(TObject* Sender) {
  ShellHooks().childPanels->UpdateAfterEdit();
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  // The submenus stay open to the user even when every filter in them is disabled.
  for (const wchar_t* group : kGroupItems) EnableItem(group, true);
  EnableItem(L"FilterRetryItem", false);
  // Everything is switched off first, so the return below leaves no item enabled from an earlier
  // opening.
  for (const TFilterRow& row : kFilters) EnableItem(row.item, false);
  if (FilterLayer(*this) == nullptr) return;
  for (const TFilterRow& row : kFilters) EnableItem(row.item, FilterEnabled(row.id));
  // With no valid last filter the row is null, and the retry item stays disabled with its caption
  // unchanged.
  const TFilterRow* last = FilterRow(FLastFilter);
  TMenuItem* lastItem = last != nullptr ? FindMenuItem(last->item) : nullptr;
  TMenuItem* retry = FindMenuItem(L"FilterRetryItem");
  if (lastItem == nullptr || retry == nullptr) return;
  // Copies the state the loop above has just set, so it must come after that loop.
  EnableItem(L"FilterRetryItem", lastItem->Enabled());
  retry->SetCaption(StripAccelerator(lastItem->Caption()));
}

// Tests the filter again because the retry action calls this directly with a stored id. The two
// monochrome filters start without a dialog, cloud and sand share one function told apart by 0 and
// 1, and the other ids go to FilterDialog.
void TMainForm::RunFilter(int id) {
  if (!FilterEnabled(id)) return;
  switch (id) {
    case kMonoLuminance: MonoFilter(0); break;
    case kMonoMean: MonoFilter(1); break;
    case kCloud: DrawCloudFilter(0); break;
    case kSand: DrawCloudFilter(1); break;
    default: MenuWindows().FilterDialog(id); break;
  }
}

void TMainForm::ActionFilterRetryExecute(TObject*) {
  if (DocumentWindow(*this) == nullptr) return;
  // An id outside 1 to 24 fails in FilterEnabled, so nothing runs.
  RunFilter(FLastFilter);
}

// Kind 0 runs the Y filter and any other value the RGB one. The inner block ends the progress
// scope before the view is laid out.
void TMainForm::MonoFilter(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  {
    CProgressScope progress(false);
    reru::CMangaEngine& document = *child->Document();
    reru::CMangaLayer* layer = document.GetCurrentLayer();
    if (layer != nullptr && layer->Is32bpp()) {
      reru::CMangaEvent& event = child->Event();
      // The edit is opened before the tile is touched and closed after the filter, both inside
      // this branch, so a layer that is not 32-bit opens no edit.
      reru::BeginLayerEdit(&event, kind == 0 ? "Filter (Mono/Y)" : "Filter (Mono/RGB)");
      reru::CFilterInfo info;
      reru::CMangaSelect* select = document.GetSelects().ActiveItem();
      // Without an active selection the mask pointer is null. The same tile is passed here and to
      // the filter below.
      info.Setup32(layer->GetTile32(), layer->OffsetX(), layer->OffsetY(),
                   select != nullptr ? &select->GetImage() : nullptr, reru::GetProgressCallback());
      if (kind == 0)
        reru::FilterMonoY32(info, layer->GetTile32());
      else
        reru::FilterMonoRGB32(info, layer->GetTile32());
      reru::EndLayerEdit(&event);
    }
  }
  child->LayoutView(false);
}
