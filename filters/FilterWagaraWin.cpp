/*
 * Draws one repeat of a chosen pattern as a small tile and covers the current layer with it.
 * Preview and apply share the same tile maker, but the preview lays a reduced level of the tile
 * over the view's filter images, while apply hands the full tile to the fill command. Choices made
 * by list, check box or button are previewed at once; bar moves are left to the timer. The two
 * colours are the dialog's own copies, so swapping or randomising them leaves the drawing colours
 * alone.
 */
#include "filters/FilterWagaraWin.h"

#include <utility>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "edit/ProgressFrame.h"
#include "edit/TextureFill.h"
#include "filters/engine/FilterTexture.h"
#include "filters/engine/FilterTextureInfo.h"
#include "filters/engine/PatternTiles.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "imaging/MangaSystem.h"
#include "i18n/messages/MessageTables.h"
#include "image/Dither.h"
#include "image/Image32.h"
#include "image/MipmapTile.h"
#include "image/Random.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

TFormFilterWagara* FormFilterWagara = nullptr;

namespace {

// One random channel value, 0 .. 254.
std::uint32_t RandomByte() { return static_cast<std::uint32_t>(reru::rand() % 255); }

}  // namespace

TFormFilterWagara::TFormFilterWagara(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterWagara", FilterText(L"和柄", L"Japanese Pattern"), 317, 213) {
  FormFilterWagara = this;
  LabelName = AddLabel(this, L"LabelName", 8, 12, FilterText(L"名前", L"Name"));
  ComboBoxType = AddCombo(this, L"ComboBoxType", 64, 8, 240, {});
  // The order of these names has to match the case numbers in MakeTile, as the item index is all
  // that links a name to its generator.
  for (int i = 0; i < kPatternCount; ++i) ComboBoxType->AddItem(FilterWagaraMessageText(i));
  ComboBoxType->SetMaxVisibleItems(30);
  ComboBoxType->SetItemIndex(0);
  LabelSize = AddLabel(this, L"LabelSize", 8, 44, FilterText(L"サイズ", L"Size"));
  TrackBarSize = AddTrackBar(L"TrackBarSize", 60, 40, 200, 25, 12, 512, 32);
  LabelSizeValue = AddLabel(this, L"LabelSizeValue", 266, 44, L"32");
  LabelDens = AddLabel(this, L"LabelDens", 8, 76, FilterText(L"密度", L"Density"));
  TrackBarDens = AddTrackBar(L"TrackBarDens", 60, 72, 200, 25, 0, 100, 40);
  // Item 0 is selected at the start and does not use the density; ComboBoxTypeChange enables the
  // bar when it applies.
  TrackBarDens->SetEnabled(false);
  LabelDensValue = AddLabel(this, L"LabelDensValue", 266, 76, L"40");
  CheckBoxBG = AddCheckBox(this, L"CheckBoxBG", 8, 108, 300,
                           FilterText(L"背景色を透明にする", L"Transparent Background"), false);
  ButtonSwap = AddButton(this, L"ButtonSwap", 8, 136, 140, 25, FilterText(L"色の入れ替え", L"Swap Colors"));
  ButtonRandom = AddButton(this, L"ButtonRandom", 156, 136, 140, 25, FilterText(L"ランダム色指定", L"Random Colors"));
  AddButtons(106, 210, 180);

  ComboBoxType->OnChange = [this](TObject* s) { ComboBoxTypeChange(s); };
  TrackBarSize->OnChange = [this](TObject* s) { TrackBarSizeChange(s); };
  TrackBarDens->OnChange = [this](TObject* s) { TrackBarDensChange(s); };
  TrackBarSize->SetTickStyle(tsAuto);
  TrackBarSize->SetFrequency(20);
  TrackBarDens->SetTickStyle(tsAuto);
  TrackBarDens->SetFrequency(20);
  SetBorderIcons(TBorderIcons());
  CheckBoxBG->OnClick = [this](TObject* s) { CheckBoxBGClick(s); };
  ButtonSwap->OnClick = [this](TObject* s) { ButtonSwapClick(s); };
  ButtonRandom->OnClick = [this](TObject* s) { ButtonRandomClick(s); };
  TimerUpdate = AddTimer(L"TimerUpdate", [this] { TimerUpdateTimer(this); });
  OnShow = [this](TObject* s) { FormShow(s); };
}

TFormFilterWagara::~TFormFilterWagara() {
  if (FormFilterWagara == this) FormFilterWagara = nullptr;
}

void TFormFilterWagara::Run() {
  if (FormFilterWagara != nullptr) FormFilterWagara->RunDialog();
}

// Draws the pattern into a flat image first and then copies it into the tiled form that the
// texture code takes. It reads the controls directly, so the result follows them even while a
// preview is still pending.
void TFormFilterWagara::MakeTile(reru::CImageTile32& tile) const {
  const int s = TrackBarSize->Position();
  const std::uint32_t colour = foreColor;
  // Zero has an alpha of 0 as well as no colour, which makes the ground fully transparent instead
  // of black.
  const std::uint32_t ground = CheckBoxBG->Checked() ? 0u : backColor;
  reru::CImage32 image;
  switch (ComboBoxType->ItemIndex()) {
    case 1: reru::DrawHishiSeigaiha(image, s, colour, ground, true); break;
    case 2: reru::DrawShippou(image, s, colour, ground, true); break;
    case 3: reru::DrawSankiKuzushi(image, s, colour, ground, true); break;
    // This pattern gets half the bar's value as its size, as does case 10: the bar's 12 to 512
    // becomes 6 to 256. Cases 4 and 5 share one generator and differ in a single flag.
    case 4: reru::DrawYagasuri(image, s / 2, colour, ground, false, true); break;
    case 5: reru::DrawYagasuri(image, s / 2, colour, ground, true, true); break;
    case 6: reru::DrawUroko(image, s, colour, ground, true); break;
    case 7: reru::DrawHoundsTooth(image, s, colour, ground, true); break;
    case 8: reru::DrawPolkaDot(image, s, colour, ground, TrackBarDens->Position(), true); break;
    case 9: reru::DrawSuriBitta(image, s, colour, ground, true); break;
    case 10: reru::DrawKikkou(image, s / 2, colour, ground, true); break;
    case 11: reru::DrawChecker(image, s, colour, ground); break;
    case 12: reru::DrawAsanoha(image, s, colour, ground, true); break;
    case 13: reru::DrawTatewaku(image, s, colour, ground, true); break;
    case 14: reru::DrawHundou(image, s, colour, ground, true); break;
    case 15: reru::DrawSayagata(image, s, colour, ground, true); break;
    // Item 0 has no case of its own and lands here, as does an index of -1 when nothing is
    // selected, so a pattern is drawn for every index.
    default: reru::DrawSeigaiha(image, s, colour, ground, true); break;
  }
  tile.CopyFromImage(image);
}

// --- Preview and apply ------------------------------------------------------------------------

void TFormFilterWagara::Preview() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaView* view = document != nullptr ? host.View() : nullptr;
  if (view == nullptr) return;
  reru::CMangaViewFilter* filter = view->GetFilter();
  // Begin comes first, since the region, mask, offset and images used below are all taken from
  // this filter.
  filter->Begin(kFilterPreviewMargin);
  // The visible part, not cut to the selection: the mask limits the pattern.
  const reru::NRECT rect = filter->Region();
  // Without a selection the mask stays null and the pattern is not limited by one.
  const reru::CImageTile8* mask = SelectionMask() != nullptr ? filter->GetMask() : nullptr;
  double levelScale = 1.0;
  double rest = 1.0;
  // The zoom decides which reduced level is wanted. A negative level skips the pattern, and so
  // does a layer that is neither 32 nor 8 bits per pixel.
  const int level = reru::MipmapLevel(view->GetInfo()->Zoom(), levelScale, rest);
  const reru::CMangaLayer* layer = CurrentLayer();
  const bool colour = layer != nullptr && layer->Type() == reru::CMangaLayer::k32bpp;
  const bool grey = layer != nullptr && layer->Type() == reru::CMangaLayer::k8bpp;
  if (level >= 0 && (colour || grey)) {
    reru::CImageTile32 tile;
    MakeTile(tile);
    // The preview is itself a reduced level of the layer: the pattern is reduced alike.
    reru::CMangaMipmapLoop32 levels;
    // The reduced levels are built from the tile, which is declared earlier and therefore outlives
    // them. The texture pointer below comes from this local object and must not be kept beyond the
    // block.
    levels.Attach(&tile);
    levels.Resize();
    levels.UpdateAll();
    if (const reru::CImageTile32* texture = levels.Level(level)) {
      reru::TFilterTextureInfo info;
      int ox = 0;
      int oy = 0;
      filter->GetOffset(ox, oy);
      info.maskOffsetX = ox;
      info.maskOffsetY = oy;
      // Stands in when the document has no system. It is static because the reference below needs
      // an object that lives through the call.
      static const reru::CDither kNoDither;
      const reru::CMangaSystem* system = document->GetSystem();
      const reru::CDither& dither = system != nullptr ? system->GetDither() : kNoDither;
      // Just one of the two target images is passed, according to the layer type; the other is
      // null.
      reru::FilterTexture32(colour ? &filter->GetImage32() : nullptr, grey ? &filter->GetImage8() : nullptr, nullptr,
                            rect, mask, *texture, info, dither);
    }
  }
  // Reached even when no pattern was drawn, so the canvas is still refreshed on an unsupported
  // layer.
  host.ClearAndRedraw();
}

void TFormFilterWagara::Apply() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEvent* event = host.Document() != nullptr ? host.Event() : nullptr;
  if (event == nullptr) return;
  reru::CProgressFrame progress(false);
  reru::CImageTile32 tile;
  // The full-size tile goes to the fill, not a level reduced for the zoom as in the preview.
  MakeTile(tile);
  reru::TFilterTextureInfo info;
  // The fill records the one undo step, under the filter's name.
  reru::FillTexture(event, &tile, nullptr, nullptr, info, "Filter (Japanese Pattern)");
}

// --- Handlers ---------------------------------------------------------------------------------

void TFormFilterWagara::FormShow(TObject*) {
  reru::CMangaControl& control = ToolWindowHost().Control();
  // Alpha is forced to opaque here: a drawing colour of 0x00102030 becomes 0xFF102030.
  // Transparency of the ground is decided later, by the check box in MakeTile.
  foreColor = control.GetForeColor() | 0xFF000000u;
  backColor = control.GetBackColor() | 0xFF000000u;
  // Seeded from the clock so that the random colour button does not repeat one sequence at every
  // opening.
  reru::srand(reru::GetTickMs());
  Preview();
}

void TFormFilterWagara::ComboBoxTypeChange(TObject*) {
  // Item 8 is the one case in MakeTile that reads the density bar.
  TrackBarDens->SetEnabled(ComboBoxType->ItemIndex() == 8);
  Preview();
}

void TFormFilterWagara::TrackBarSizeChange(TObject*) {
  changed = true;
  lastChange = reru::GetTickMs();
}

void TFormFilterWagara::TrackBarDensChange(TObject*) {
  changed = true;
  lastChange = reru::GetTickMs();
}

void TFormFilterWagara::CheckBoxBGClick(TObject*) { Preview(); }

void TFormFilterWagara::ButtonSwapClick(TObject*) {
  std::swap(foreColor, backColor);
  Preview();
}

void TFormFilterWagara::ButtonRandomClick(TObject*) {
  std::uint32_t* colours[] = {&foreColor, &backColor};
  // Replaces the three colour channels and keeps the alpha. With red 16, green 32 and blue 254, an
  // opaque colour becomes 0xFF1020FE.
  for (std::uint32_t* c : colours) {
    const std::uint32_t r = RandomByte();
    const std::uint32_t g = RandomByte();
    const std::uint32_t b = RandomByte();
    *c = (*c & 0xFF000000u) | (r << 16) | (g << 8) | b;
  }
  Preview();
}

void TFormFilterWagara::TimerUpdateTimer(TObject*) {
  LabelSizeValue->SetCaption(std::to_wstring(TrackBarSize->Position()));
  LabelDensValue->SetCaption(std::to_wstring(TrackBarDens->Position()));
  // The unsigned difference stays right when the tick count wraps at 32 bits: a move at 4294967280
  // checked at 208 gives 224, which is over 200, so the preview runs.
  if (!changed || static_cast<std::uint32_t>(reru::GetTickMs() - lastChange) <= kRestMs) return;
  reru::CWaitCursorScope wait;
  Preview();
  changed = false;
}
