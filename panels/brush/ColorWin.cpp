/*
 * Shows and edits the foreground and background colours that the canvas tools draw with. The
 * colours live in the host's CMangaControl, not in the window: mouse input goes to the picker and
 * from there into the control, while SyncFromControl carries a colour set elsewhere back into the
 * picker. Redraw renders the picker and the two chip areas into images that the paint boxes show.
 * Picker and control hold the foreground separately, so code that changes one has to bring the
 * other in line.
 */
#include "panels/brush/ColorWin.h"

#include <cwctype>

#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "foundation/WaitCursor.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/FormParts.h"
#include "panels/brush/WindowPlace.h"
#include "platform/ClipboardText.h"
#include "forms/Screen.h"

TFormColor* FormColor = nullptr;

namespace {

constexpr const char* kSection = "ColorWindow";
// UpdateForms' bit that brings the colour window in line with the tool state.
constexpr std::uint32_t kRefreshColorFromTools = 0x1000;


}  // namespace

TFormColor::TFormColor(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormColor = this;
  Name = L"FormColor";
  SetCaption(reru::GetLanguage() == 0 ? L"カラー" : L"Color");
  SetFont(L"MS UI Gothic", 9);
  SetClientSize(196, 159);

  const auto box = [this](const wchar_t* name, int x, int y, int w, int h, reru::CImageViewWin32* picture) {
    auto* b = new TPaintBox(this);
    b->Name = name;
    b->SetParent(this);
    b->SetBounds(x, y, w, h);
    // The box only borrows the image, which is a member of the form; the destructor takes it away
    // again.
    b->SetPicture(picture);
    // The boxes only mark where the window paints: their mouse events are the form's own.
    RouteMouseToForm(b, this);
    // Painting a box redraws the whole window's pictures. The flag tells Redraw that it runs
    // inside a paint event, where it must not present the boxes again.
    b->OnPaint = [this](TObject* s) {
      painting_ = true;
      FormPaint(s);
      painting_ = false;
    };
    return b;
  };
  PaintBoxC = box(L"PaintBoxC", 8, 4, kChipArea, kChipArea, &chipImage);
  PaintBoxT = box(L"PaintBoxT", 8, 42, kChipArea, kChipSide, &transparentImage);
  PaintBox = box(L"PaintBox", 56, 4, 135, 151, &pickerImage);

  LabelR = AddLabel(this, L"LabelR", 8, 73, L"R : 255");
  LabelG = AddLabel(this, L"LabelG", 8, 89, L"G : 255");
  LabelB = AddLabel(this, L"LabelB", 8, 105, L"B : 255");
  LabelRGB = AddLabel(this, L"LabelRGB", 4, 123, L"#FFFFFF");
  // In the fixed-pitch gothic every code takes the same room, which the window's proportional
  // face exceeds before the picker for wide digits ("#DDDDDD").
  LabelRGB->SetFont(L"MS Gothic", 9);
  LabelRGB->SetCaption(L"#FFFFFF");
  LabelRGB->SetCursor(crHandPoint);
  LabelRGB->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    LabelRGBMouseUp(s, b, sh, x, y);
  };
  LabelDensity = AddLabel(this, L"LabelDensity", 6, 139, L"[ 100 % ]");

  PopupMenu = new TPopupMenu(this);
  PopupMenu->Name = L"PopupMenu";
  const auto item = [this](const wchar_t* name, const wchar_t* caption) {
    auto* i = new TMenuItem(this);
    i->Name = name;
    i->SetCaption(caption);
    PopupMenu->Items()->Add(i);
    return i;
  };
  CopyItem = item(L"CopyItem", L"Copy");
  CopyItem->OnClick = [this](TObject* s) { CopyItemClick(s); };
  CopySharpItem = item(L"CopySharpItem", L"Copy #");
  CopySharpItem->OnClick = [this](TObject* s) { CopySharpItemClick(s); };
  N1 = item(L"N1", L"-");
  SetItem = item(L"SetItem", L"Set");
  SetItem->OnClick = [this](TObject* s) { SetItemClick(s); };

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
  ForwardDocumentInput(*this);
}

TFormColor::~TFormColor() {
  // Members are destroyed before the base class, so boxes still alive at that point would
  // otherwise point to images that are gone.
  for (TPaintBox* b : {PaintBoxC, PaintBoxT, PaintBox}) {
    if (b != nullptr) b->SetPicture(nullptr);
  }
  if (FormColor == this) FormColor = nullptr;
}

// --- Creation and settings -----------------------------------------------------------------------

void TFormColor::FormCreate(TObject*) {
  pickerType = 0;
  reru::CConfigFile* settings = BrushWindowHost().Settings();
  // A false result means no stored place, and the default one is used. The branch uses settings
  // without a test, so false must also be the answer for a null store.
  if (ReadWindowPlace(settings, kSection, *this, visibleSetting)) {
    std::int32_t value = 0;
    if (settings->GetNum(kSection, "Type", value)) {
      pickerType = value;
      picker.SetLayout(value);
    }
    // Place and size are both restored before Show, so the window appears at once where and as
    // large as it was left.
    ReadWindowSize(settings, kSection, *this);
    if (visibleSetting) Show();
  } else {
    PlaceDefault();
  }
  // The picker takes its size from PaintBox, so this waits until the window has been placed and
  // sized.
  ApplyPickerType();
  ResetColors();
}

void TFormColor::PlaceDefault() {
  // The size is set first because the left edge is computed from it: the window ends where the
  // navigator begins. With the default host and no main window the navigator starts at 1280 - 230
  // - 2 = 1048, so Left becomes 1048 - Width().
  SetWidth(kDefaultWidth);
  SetHeight(kDefaultHeight);
  const TRect navi = BrushWindowHost().NavigatorRect();
  SetLeft(navi.Left - Width());
  SetTop(navi.Top);
  visibleSetting = true;
  Show();
}

void TFormColor::SaveSettings() {
  reru::CConfigFile* settings = BrushWindowHost().Settings();
  if (settings == nullptr) return;
  // Stores the wish to be visible, visibleSetting, rather than whether the window is on screen at
  // this moment.
  WriteSizedWindowPlace(settings, kSection, *this, visibleSetting);
  settings->SetNum(kSection, "Type", pickerType);
}

void TFormColor::FormActivate(TObject*) {
  if (firstActivation) BrushWindowHost().TranslateCaptions(*this);
  firstActivation = false;
}

// Closing is remembered here, and SaveSettings writes it, so FormCreate leaves the window hidden
// next time.
void TFormColor::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

// --- Colours ---------------------------------------------------------------------------------------

void TFormColor::ApplyPickerType() {
  picker.SetLayout(pickerType);
  picker.Reset();
  picker.Resize(PaintBox->Width(), PaintBox->Height());
}

void TFormColor::ResetColors() {
  IBrushWindowHost& host = BrushWindowHost();
  // The canvas tools draw with this same control, so its colours stay fixed while a stroke is
  // under way. The request is dropped, not postponed.
  if (host.StrokeInProgress()) return;
  host.Control().ResetColors();
  picker.ResetMarkers();
  // Only the texts follow here; the chips and the picker show the reset colours at the next
  // Redraw.
  UpdateLabels();
}

void TFormColor::SwapColors() {
  IBrushWindowHost& host = BrushWindowHost();
  if (host.StrokeInProgress()) return;
  host.Control().SwapColors();
  // The picker keeps a marker for each colour.
  picker.ToggleSlot();
  Redraw();
}

void TFormColor::ApplyPickerColor() { BrushWindowHost().Control().SetForeColor(picker.GetColor()); }

// Takes over a foreground that was changed outside the picker. The picker is set first, since
// Redraw draws from it; the palette and the tool previews follow. This is the opposite direction
// to ApplyPickerColor.
void TFormColor::SyncFromControl(bool clearMarks) {
  reru::CWaitCursorScope wait;
  IBrushWindowHost& host = BrushWindowHost();
  picker.SetColor(host.Control().GetForeColor());
  Redraw();
  UpdateLabels();
  SyncPalette(clearMarks);
  host.RepaintToolPreviews();
}

void TFormColor::SyncPalette(bool clearMarks) { BrushWindowHost().SyncPalette(clearMarks); }

void TFormColor::UpdateLabels() {
  const std::uint32_t fore = BrushWindowHost().Control().GetForeColor();
  // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
  const int r = static_cast<int>((fore >> 16) & 0xFF);
  const int g = static_cast<int>((fore >> 8) & 0xFF);
  const int b = static_cast<int>(fore & 0xFF);
  LabelR->SetCaption(L"R : " + std::to_wstring(r));
  LabelG->SetCaption(L"G : " + std::to_wstring(g));
  LabelB->SetCaption(L"B : " + std::to_wstring(b));
  // Only a pure grey has a density: white gives 0 %, black 100 %, and grey 128 gives 127 * 100 /
  // 255 = 49 after integer division. Other colours leave the label empty.
  if (r == g && g == b) {
    const int mean = (r + g + b) / 3;
    LabelDensity->SetCaption(L"[ " + std::to_wstring((255 - mean) * 100 / 255) + L" % ]");
  } else {
    LabelDensity->SetCaption(L"");
  }
  LabelRGB->SetCaption(L"#" + ColorToHexText(fore));
}

std::wstring TFormColor::ColorToHexText(std::uint32_t colour) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  // Starts at bit 20, the top digit of red, so the alpha byte is left out and leading zeros are
  // kept: 0xFF0A2B3C becomes "0A2B3C".
  for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(colour >> shift) & 0xF];
  return text;
}

// Reads six hexadecimal digits in either case, as in "#1a2B3c", which gives 0x1A2B3C with a zero
// alpha byte and the digits "1a2B3c" as typed. Any other character, a space included, fails. Both
// outputs are written only on success.
bool TFormColor::ParseHexColour(const std::wstring& text, std::uint32_t& colour, std::wstring& digits) {
  if (text.size() != 6 && text.size() != 7) return false;
  // Seven characters: the first (normally "#") is dropped, whatever it is.
  const std::wstring six = text.size() == 7 ? text.substr(1) : text;
  std::uint32_t value = 0;
  for (wchar_t c : six) {
    int digit = 0;
    if (c >= L'0' && c <= L'9') {
      digit = c - L'0';
    } else if (c >= L'a' && c <= L'f') {
      digit = c - L'a' + 10;
    } else if (c >= L'A' && c <= L'F') {
      digit = c - L'A' + 10;
    } else {
      return false;
    }
    // Each digit moves the earlier ones up by four bits, so "FF8000" grows from 0xF over 0xFF to
    // 0xFF8000.
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  colour = value;
  digits = six;
  return true;
}

// --- Drawing ---------------------------------------------------------------------------------------

void TFormColor::Redraw() {
  IBrushWindowHost& host = BrushWindowHost();
  const reru::CMangaControl& control = host.Control();
  const std::uint32_t panel = host.System().PanelColor();

  picker.Draw(panel);
  // The display conversion changes an image in place, so it is given a copy and the picker's own
  // view stays as drawn.
  pickerImage.Resize(picker.View().Width(), picker.View().Height());
  pickerImage.Blt(0, 0, picker.View());
  host.ColorManageForDisplay(pickerImage);

  chipImage.Fill(panel);
  // The last argument is true while the transparent colour is off, and the checker swatch below
  // gets the opposite, so the two areas never both receive true.
  reru::DrawColorPair(chipImage, control.GetForeColor(), control.GetBackColor(), kChipArea, kChipSide,
                      control.transparentColor == 0);
  host.ColorManageForDisplay(chipImage);

  transparentImage.Fill(panel);
  reru::DrawCheckerSwatch(transparentImage, 2, control.transparentColor != 0);

  // Outside a paint event the new pictures reach the screen only by being presented.
  if (!painting_) {
    PaintBox->Present();
    PaintBoxC->Present();
    PaintBoxT->Present();
  }
  UpdateLabels();
}

void TFormColor::FormPaint(TObject*) { Redraw(); }

// The margins are fixed: 61 is the left offset 56 plus 5 at the right, 8 is 4 above and 4 below.
// The designed client size of 196 by 159 thus gives 135 by 151. The lower bound of 1 keeps the box
// from vanishing in a tiny window.
void TFormColor::FormResize(TObject*) {
  // The picker's area follows the window, as if anchored on all four sides.
  PaintBox->SetBounds(56, 4, std::max(1, ClientWidth() - 61), std::max(1, ClientHeight() - 8));
  picker.Resize(PaintBox->Width(), PaintBox->Height());
  // The picker's colour becomes the foreground again here, so a colour set in the control needs to
  // have reached the picker through SyncFromControl before.
  ApplyPickerColor();
  Redraw();
}

// --- Mouse -----------------------------------------------------------------------------------------

void TFormColor::FormMouseDown(TObject* Sender, TMouseButton, TShiftState Shift, int X, int Y) {
  reru::CMangaControl& control = BrushWindowHost().Control();
  // The right and lower edges are outside, so a box at 8 with width w covers X from 8 to 8 + w -
  // 1.
  const auto inBox = [X, Y](const TPaintBox* b) {
    return X >= b->Left() && Y >= b->Top() && X < b->Left() + b->Width() && Y < b->Top() + b->Height();
  };
  if (inBox(PaintBoxC)) {
    // The first click only leaves the transparent colour; the next swaps.
    if (control.transparentColor != 0) {
      control.transparentColor = 0;
    } else {
      SwapColors();
    }
    Redraw();
  } else if (inBox(PaintBoxT)) {
    // The foreground itself is kept, so a click on the colour chips returns to it.
    control.transparentColor = 1;
    Redraw();
  } else {
    // Mouse positions are relative to the form and the picker counts from its own corner: with the
    // box at 56, 4 a press at 100, 50 arrives as 44, 46. Whatever is outside both chip areas ends
    // up here, so the values can be negative.
    picker.MouseDown(X - PaintBox->Left(), Y - PaintBox->Top());
    // Handling the press as a move as well lets a plain click pick a colour without any dragging.
    FormMouseMove(Sender, Shift, X, Y);
  }
}

void TFormColor::FormMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  if (Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle)) {
    picker.MouseMove(X - PaintBox->Left(), Y - PaintBox->Top());
    // A press on a chip is not passed to picker.MouseDown, so the drag test keeps moving off a
    // chip with the button held from changing the foreground.
    if (picker.IsDragging()) ApplyPickerColor();
  }
  Redraw();
}

void TFormColor::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // The drag ends first. The tool previews and the palette are brought up to date only now, not on
  // every move, and the palette drops its marks.
  picker.MouseUp();
  Redraw();
  IBrushWindowHost& host = BrushWindowHost();
  host.RepaintToolPreviews();
  UpdateLabels();
  SyncPalette(true);
}


// --- Hexadecimal code menu ------------------------------------------------------------------------

void TFormColor::PrepareMenu() {
  std::wstring clip;
  if (std::optional<std::string> text = plat::ClipboardText()) {
    std::uint32_t colour = 0;
    std::wstring digits;
    if (ParseHexColour(reru::Utf8ToWide(*text), colour, digits)) {
      // Kept for SetItemClick. Text that is no colour code leaves an older value here, but the Set
      // item is then disabled below, so it is not used.
      clipboardColor = colour;
      clip = L"#" + digits;
    }
  }
  const std::wstring hex = ColorToHexText(BrushWindowHost().Control().GetForeColor());
  CopyItem->SetCaption(L"Copy (" + hex + L")");
  CopySharpItem->SetCaption(L"Copy (#" + hex + L")");
  if (clip.empty()) {
    SetItem->SetEnabled(false);
    SetItem->SetCaption(L"Set");
  } else {
    SetItem->SetEnabled(true);
    SetItem->SetCaption(L"Set (" + clip + L")");
  }
}

void TFormColor::LabelRGBMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // The position is taken before the clipboard is read, so the menu opens where the button was
  // released even if the pointer has moved on.
  const TPoint at = TScreen::CursorPos();
  PrepareMenu();
  PopupMenu->Popup(at.X, at.Y);
}

void TFormColor::CopyItemClick(TObject*) {
  plat::SetClipboardText(reru::WideToUtf8(ColorToHexText(BrushWindowHost().Control().GetForeColor())));
}

void TFormColor::CopySharpItemClick(TObject*) {
  plat::SetClipboardText(reru::WideToUtf8(L"#" + ColorToHexText(BrushWindowHost().Control().GetForeColor())));
}

void TFormColor::SetItemClick(TObject*) {
  // A parsed code has no alpha, so it is made opaque: 0x001A2B3C becomes 0xFF1A2B3C.
  BrushWindowHost().Control().SetForeColor(clipboardColor | 0xFF000000u);
  // Only the control has changed so far; the picker, labels and chips depend on the host answering
  // this refresh.
  BrushWindowHost().UpdateForms(kRefreshColorFromTools);
}
