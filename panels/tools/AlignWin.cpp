/*
 * Runs a bar of mode icons over the shared snap state: the bar keeps its page and pictures, while
 * the snap mode, grid mode and guide points are read from the host's align object whenever they
 * are needed. A press on an icon sets a mode there, ends any definition under way and calls
 * UpdateState, which settles the button, restarts the definition of an unfinished guide, renames
 * the caption and redraws. Icons are loaded and made opaque once in FormCreate; DrawIcons then
 * composes them into two surfaces that the paint boxes show.
 */
#include "panels/tools/AlignWin.h"

#include <cmath>

#include "document/MangaAlign.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "i18n/messages/MessageTables.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/WindowPlace.h"
#include "view/MangaView.h"

TFormAlign* FormAlign = nullptr;

namespace {

constexpr const char* kSection = "AlignWindow";
// How much a mode that is not the active one is dimmed.
constexpr std::uint8_t kDimOpacity = 64;

// The icons in page order: the off icon, then modes 1, 2 ... of the page.
constexpr const wchar_t* kBrushIconNames[TFormAlign::kBrushModes + 1] = {
    L"ImageAlignBrushOff",     L"ImageAlignBrushPara",   L"ImageAlignBrushXY",    L"ImageAlignBrushFour",
    L"ImageAlignBrushConcent", L"ImageAlignBrushCircle", L"ImageAlignBrushCurve", L"ImageAlignBrush3D"};
constexpr const wchar_t* kShapeIconNames[TFormAlign::kShapeModes + 1] = {
    L"ImageAlignShapeOff", L"ImageAlignShapeGrid", L"ImageAlignShapeCm", L"ImageAlignShapeMm"};
// The engine's names of the modes, in the same order (the off mode has none).
constexpr int kBrushModeNames[TFormAlign::kBrushModes + 1] = {0, 87, 88, 93, 90, 91, 92, 89};
// Indexed by the grid mode itself, so the order must match the shape icons: mode 2 takes message
// 95. The 0 for the off mode is not looked up, as ModeName returns earlier.
constexpr int kShapeModeNames[TFormAlign::kShapeModes + 1] = {0, 94, 95, 96};

// The curve guide's handle pictures by what each does: snapping off, flipping upside down,
// mirroring, turning.
struct TGuidePicture {
  // Index into the align object's guideImages, where FormCreate puts the picture.
  int button;
  const wchar_t* name;
};
constexpr TGuidePicture kGuidePictures[] = {
    {reru::CMangaAlign::kButtonSnapOff, L"ImageCurveClose"},
    {reru::CMangaAlign::kButtonFlipVertical, L"ImageCurveUpdown"},
    {reru::CMangaAlign::kButtonFlipHorizontal, L"ImageCurveMirror"},
    {reru::CMangaAlign::kButtonRotate, L"ImageCurveRotate"},
};

// A picture of the icon form as an opaque picture on a background: the stored pictures carry
// their opacity in the red channel and their grey level in the green one.
void OpaquePicture(reru::CImage32& picture, const wchar_t* name, int width, int height, std::uint32_t background) {
  picture.Resize(width, height);
  const TImage* image = FormResource != nullptr ? FormResource->FindImage(name) : nullptr;
  if (image == nullptr || !LoadIconPicture(*image, picture, width, height)) {
    // Without a usable picture the result is a plain tile of the background at full size, so
    // callers can draw it like any other.
    picture.Resize(width, height);
    picture.Fill(background | 0xFF000000u);
    return;
  }
  DecodeIconImage(picture);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Once decoded, a pixel has its opacity in the top byte and its grey level in the lowest
      // one.
      const std::uint32_t p = picture.GetPixel(x, y);
      const std::uint32_t a = p >> 24;
      const std::uint32_t grey = p & 0xFF;
      std::uint32_t out = 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t b = (background >> shift) & 0xFF;
        // Mixes grey and background per channel; the 127 rounds to the nearest value instead of
        // down. Grey 0 at opacity 128 over 240 gives (0 + 240 * 127 + 127) / 255 = 120.
        out |= ((grey * a + b * (255 - a) + 127) / 255) << shift;
      }
      picture.SetPixel(x, y, out);
    }
  }
}

// Fades one tile in place, x being its left edge: white first lifts the dark pixels, then black
// lowers the light ones, so contrast drops. Repeating it on the same pixels would fade them
// further, so the icon has to be copied afresh beforehand.
void Dim(reru::CImage32& image, int x) {
  const int s = TFormAlign::kIconSize;
  image.BlendRect(x, 0, s, s, 0xFFFFFFFFu, kDimOpacity);
  image.BlendRect(x, 0, s, s, 0xFF000000u, kDimOpacity);
}

}  // namespace

TFormAlign::TFormAlign(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormAlign = this;
  SetBorderIcons(TBorderIcons());
  Name = L"FormAlign";
  SetFont(L"MS UI Gothic", 9);

  PaintBoxBrushOff = new TPaintBox(this);
  PaintBoxBrushOff->Name = L"PaintBoxBrushOff";
  PaintBoxBrushOff->SetParent(this);
  PaintBoxBrushOff->SetBounds(4, 6, kIconSize, kIconSize);
  PaintBoxBrush = new TPaintBox(this);
  PaintBoxBrush->Name = L"PaintBoxBrush";
  PaintBoxBrush->SetParent(this);
  // Seven 18-pixel tiles take 126 pixels, from 26 to 152, which leaves a gap of 6 before the
  // button at 158.
  PaintBoxBrush->SetBounds(26, 6, kIconSize * kBrushModes, kIconSize);
  SpeedButtonBrush = new TSpeedButton(this);
  SpeedButtonBrush->Name = L"SpeedButtonBrush";
  SpeedButtonBrush->SetParent(this);
  SpeedButtonBrush->SetBounds(158, 4, 23, 22);
  SpeedButtonBrush->SetHint(reru::GetLanguage() == 0 ? L"スナップの中心と角度を設定"
                                                     : L"Set the centre and angle of the snap");

  PaintBoxBrushOff->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxBrushOffMouseDown(s, b, sh, x, y);
  };
  PaintBoxBrush->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxBrushMouseDown(s, b, sh, x, y);
  };
  SpeedButtonBrush->OnClick = [this](TObject* s) { SpeedButtonBrushClick(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  OnDestroy = [this](TObject*) {
    // Compared first, so that a bar created later, which has taken over the global pointer, is not
    // unhooked by the end of this one.
    if (FormAlign == this) FormAlign = nullptr;
  };
  SetClientSize(kClientWidth, kClientHeight);
}

TFormAlign::~TFormAlign() {
  // The surfaces are members and are destroyed before the TForm base, so the paint boxes must let
  // go of them here.
  PaintBoxBrushOff->SetPicture(nullptr);
  PaintBoxBrush->SetPicture(nullptr);
  if (FormAlign == this) FormAlign = nullptr;
}

std::wstring TFormAlign::Text(int index) { return AlignMessageText(index); }

std::wstring TFormAlign::ModeName() const {
  const reru::CMangaAlign& align = ToolWindowHost().Align();
  const int mode = page == 0 ? align.GetSnapMode() : align.GetGridMode();
  const int modes = page == 0 ? kBrushModes : kShapeModes;
  if (mode == 0) return L"off";
  // Keeps an unknown mode from indexing past the name tables; the caption then has no mode name.
  if (mode < 0 || mode > modes) return std::wstring();
  return reru::GetMessageText(page == 0 ? kBrushModeNames[mode] : kShapeModeNames[mode]);
}

void TFormAlign::FormCreate(TObject*) {
  page = 0;
  IToolWindowHost& host = ToolWindowHost();
  // The place comes first because it also settles visibleSetting, which decides at the end whether
  // the bar is shown. PlaceDefault sets it to true but does not show the bar yet, since creating_
  // is still set.
  const bool placed = ReadWindowPlace(host.Settings(), kSection, *this, visibleSetting);
  if (!placed) PlaceDefault();
  UpdateState();

  // The panel colour is mixed into the icons here, so they hold it from now on.
  const std::uint32_t panel = host.System().PanelColor();
  for (int i = 0; i <= kBrushModes; ++i) OpaquePicture(brushIcons[i], kBrushIconNames[i], kIconSize, kIconSize, panel);
  for (int i = 0; i <= kShapeModes; ++i) OpaquePicture(shapeIcons[i], kShapeIconNames[i], kIconSize, kIconSize, panel);
  offSurface.Resize(kIconSize, kIconSize);
  stripSurface.Resize(kIconSize * kBrushModes, kIconSize);
  PaintBoxBrushOff->SetPicture(&offSurface);
  PaintBoxBrush->SetPicture(&stripSurface);

  // The curve guide draws its handles with these, all at the size of the first; the guide's
  // button bar behind them is white.
  const int size = reru::CMangaAlign::kButtonSize;
  reru::CMangaAlign& align = host.Align();
  for (const TGuidePicture& g : kGuidePictures) {
    OpaquePicture(align.guideImages[g.button].image, g.name, size, size, 0xFFFFFFFFu);
  }
  reru::CImage32 glyph;
  OpaquePicture(glyph, L"ImageCurveRotate", size, size, panel);
  SpeedButtonBrush->SetGlyph(glyph);
  // UpdateState above drew before the icons were loaded; this pass puts the real ones on the
  // surfaces.
  DrawIcons();
  creating_ = false;
  if (visibleSetting) Show();
}

void TFormAlign::PlaceDefault() {
  const TRect navi = ToolWindowHost().NavigatorRect();
  // The bar's top left corner meets the navigator's bottom left one; its size is kept.
  SetBounds(navi.Left, navi.Bottom, Width(), Height());
  visibleSetting = true;
  if (!creating_ && !Visible()) Show();
}

void TFormAlign::SaveSettings() { WriteWindowPlace(ToolWindowHost().Settings(), kSection, *this, visibleSetting); }

// The button's state is narrowed step by step: the mode must have a guide to define, a document
// must be open, no definition may be running and the guide must be complete.
void TFormAlign::UpdateState() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaAlign& align = host.Align();
  const int mode = align.GetSnapMode();
  // Crisscross snapping has nothing to define, nor has snapping off.
  bool enable = mode == reru::SnapParallel || (mode >= reru::SnapVanishing && mode <= reru::SnapPerspective3D);
  if (!enable) align.SetEditMode(false);
  if (host.Document() != nullptr) {
    const bool defining = align.IsEditMode();
    host.RedrawDocument();
    if (defining) enable = false;
  } else {
    enable = false;
  }
  // A guide that is not complete yet is still being defined on the canvas.
  if (mode == reru::SnapCurve && align.curve.size() < 2) {
    // A curve needs two points: with none or one the definition is switched on again, even if the
    // caller has just ended it.
    align.SetEditMode(true);
    enable = false;
  }
  // Four is the complete count: at 3 the definition goes on, at 4 the result of the checks above
  // stands.
  if (mode == reru::SnapVanishing && align.vanishingCount < 4) {
    align.SetEditMode(true);
    enable = false;
  }
  SpeedButtonBrush->SetEnabled(enable);
  SetCaption(Text(0) + L" " + ModeName());
  DrawIcons();
}

void TFormAlign::SyncWithTool() {
  const reru::CMangaTool& tool = reru::GetMangaTool();
  // A tool that matches neither group leaves the page as it is. The select pen is tested first so
  // that it lands on the brush page even if it also counts as a selection tool.
  int wanted = page;
  if (!tool.IsSelectPen() && (tool.IsShapeKind() || tool.IsSelectKind() || tool.IsGrad() || tool.IsText() ||
                              tool.IsMove() || tool.IsObject() || tool.IsDivide())) {
    wanted = 1;
  } else if (tool.IsBrushKind() || tool.IsSelectPen()) {
    wanted = 0;
  }
  if (wanted != page) {
    // The button defines brush guides, so it is hidden on the shape page.
    SpeedButtonBrush->SetVisible(wanted == 0);
    page = wanted;
    DrawIcons();
  }
  UpdateState();
}

void TFormAlign::DrawIcons() {
  const reru::CMangaAlign& align = ToolWindowHost().Align();
  if (page == 0) {
    const int mode = align.GetSnapMode();
    offSurface.Blt(0, 0, brushIcons[0]);
    // Fresh copies replace the dimmed tiles of the previous pass before Dim is applied again.
    for (int i = 1; i <= kBrushModes; ++i) stripSurface.Blt((i - 1) * kIconSize, 0, brushIcons[i]);
    if (mode != 0) Dim(offSurface, 0);
    for (int i = 1; i <= kBrushModes; ++i) {
      if (i != mode) Dim(stripSurface, (i - 1) * kIconSize);
    }
  } else {
    const int mode = align.GetGridMode();
    // Three shape icons cover 54 of the strip's 126 pixels; the fill removes the brush icons left
    // in the rest.
    stripSurface.Fill(ToolWindowHost().System().PanelColor() | 0xFF000000u);
    offSurface.Blt(0, 0, shapeIcons[0]);
    for (int i = 1; i <= kShapeModes; ++i) stripSurface.Blt((i - 1) * kIconSize, 0, shapeIcons[i]);
    if (mode != 0) Dim(offSurface, 0);
    for (int i = 1; i <= kShapeModes; ++i) {
      if (i != mode) Dim(stripSurface, (i - 1) * kIconSize);
    }
  }
  PaintBoxBrushOff->Present();
  PaintBoxBrush->Present();
}

void TFormAlign::FormPaint(TObject*) { DrawIcons(); }

void TFormAlign::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) { ToolWindowHost().ForwardKeyDown(Key); }

void TFormAlign::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) { ToolWindowHost().ForwardKeyUp(Key); }

// Switches off the mode of the page in view; the other page's mode stays set.
void TFormAlign::PaintBoxBrushOffMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  reru::CMangaAlign& align = ToolWindowHost().Align();
  if (page == 0) {
    align.SetSnapMode(reru::SnapNone);
  } else {
    align.SetGridMode(reru::GridModeNone);
  }
  align.SetEditMode(false);
  UpdateState();
}

void TFormAlign::PaintBoxBrushMouseDown(TObject*, TMouseButton, TShiftState, int X, int) {
  reru::CMangaAlign& align = ToolWindowHost().Align();
  // X 40 gives tile 2 and so mode 3. On the shape page X 60 gives tile 3, past the last ruler, and
  // the grid mode stays as it was.
  const int i = X / kIconSize;
  if (page == 0) {
    if (i >= 0 && i < kBrushModes) align.SetSnapMode(i + 1);
  } else if (i >= 0 && i < kShapeModes) {
    align.SetGridMode(i + 1);
  }
  // Ends a definition begun for the former mode; UpdateState starts one again when the new mode's
  // guide is incomplete.
  align.SetEditMode(false);
  UpdateState();
}

void TFormAlign::SpeedButtonBrushClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaView* view = host.View();
  if (host.Document() == nullptr || view == nullptr) return;
  reru::CMangaAlign& align = host.Align();
  const int mode = align.GetSnapMode();
  if (mode == reru::SnapParallel) {
    // The pivot of the parallel guide: the canvas point in the middle of the view.
    const reru::NPOINT centre = view->CenterToCanvas();
    // The fraction is cut towards zero: 10.8 becomes 10.
    host.SetSnapDirection(static_cast<int>(std::trunc(centre.x)), static_cast<int>(std::trunc(centre.y)));
    UpdateState();
  } else if (mode >= reru::SnapVanishing && mode <= reru::SnapPerspective3D) {
    // The guide is defined anew on the canvas.
    align.SetEditMode(true);
    align.ResetVanishing();
    align.vanishingClicks = {};
    align.moveCurve = 0;
    align.movePoint = 0;
    align.curveClosed = 0;
    align.curve.clear();
    UpdateState();
  }
  // The click may have given the bar the focus; it goes back to the main window whichever mode was
  // active.
  host.FocusMainWindow();
}
