// The tool options window's panels and controls at their design places, with the design texts of
// the interface language (Japanese, or English for the others until their captions are
// translated at the first activation).

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "foundation/MessageTable.h"
#include "panels/tools/ControlWin.h"
#include "forms/CaptionFit.h"

namespace {

// Language 0 is Japanese and every other number counts as not Japanese. The language is asked at
// each call, so the texts are those of the language in force while BuildControls runs; a later
// change does not reach captions already set.
bool Japanese() { return reru::GetLanguage() == 0; }

// Hands back one of the two pointers as it came, without a copy. The callers here pass literals,
// so the result stays valid; a temporary string's c_str() would not outlive the statement.
const wchar_t* Text(const wchar_t* japanese, const wchar_t* english) {
  return Japanese() ? japanese : english;
}

// The form goes to the constructor while `parent` is the surface the control sits on, so `left`
// and `top` count from the parent's corner: a control at top 4 on a panel stands at 32 + 4 = 36 in
// the window. The parent has to exist already, which is why each panel is made before its
// contents.
template <class T>
T* Make(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top, int width,
        int height) {
  T* control = new T(&form);
  control->Name = name;
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// Unlike Make, this sets a place but no size, so the rows below leave room for a label by where
// the next control starts, not by a width given here.
TLabel* MakeLabel(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top,
                  const wchar_t* caption) {
  auto* label = new TLabel(&form);
  label->Name = name;
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(caption);
  return label;
}

// The height is fixed at 17 and the state is touched only for a box that starts checked. The width
// is a design value: for the boxes that stand two to a row, FitOptionColumns replaces it together
// with the left edge.
TCheckBox* MakeCheck(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top,
                     int width, const wchar_t* caption, bool checked = false) {
  auto* box = Make<TCheckBox>(form, parent, name, left, top, width, 17);
  box->SetCaption(caption);
  if (checked) box->SetChecked(true);
  return box;
}

// Radio buttons stand one to a row, from 8 to 178 of the panel's 185 pixels, so just the top
// varies. In each group one button is passed as checked, which gives the group a choice from the
// start.
TRadioButton* MakeRadio(TFormControl& form, TControl* parent, const wchar_t* name, int top,
                        const wchar_t* caption, bool checked = false) {
  auto* button = Make<TRadioButton>(form, parent, name, 8, top, 170, 17);
  button->SetCaption(caption);
  if (checked) button->SetChecked(true);
  return button;
}

// Every panel gets the same corner, right under the header, and the full width, so the panels lie
// on top of each other and only the heights differ. The two brush panels start on the same spot
// too: showing both needs one of them moved down.
TPanel* MakePanel(TFormControl& form, const wchar_t* name, int height) {
  auto* panel = Make<TPanel>(form, &form, name, 0, TFormControl::kHeaderHeight,
                             TFormControl::kPanelWidth, height);
  panel->SetBevel(false);
  return panel;
}

// Without `items` the list is created empty and has to be filled elsewhere before an entry can be
// chosen. Items are added in the order given, which fixes their indexes, and no entry is selected
// here.
TComboBox* MakeList(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top,
                    int width, std::initializer_list<const wchar_t*> items = {}) {
  auto* list = Make<TComboBox>(form, parent, name, left, top, width, 21);
  for (const wchar_t* item : items) list->AddItem(item);
  return list;
}

// The range goes in before the position, so the start position is never set against whatever range
// a new control has. The line width's 5000, for example, belongs to a range of 0 to 10000.
TUpDown* MakeUpDown(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top,
                    int min, int max, int position) {
  auto* upDown = Make<TUpDown>(form, parent, name, left, top, 16, 21);
  upDown->Min = min;
  upDown->Max = max;
  upDown->SetPosition(position);
  return upDown;
}

// The options the shape tools and the selection tools share: anti-aliasing, centre, odd/even,
// square, and the rounded corners with their ratio, from `top` down.
struct TShapeControls {
  // Each field is the address of one of the form's pointer members, and BuildShapeOptions stores
  // the new control through it. The callers fill the struct by position, and the first five fields
  // have one type: two swapped entries would compile and leave the members pointing at each
  // other's boxes.
  TCheckBox** antiAlias;
  TCheckBox** centre;
  TCheckBox** oddEven;
  TCheckBox** aspect;
  TCheckBox** round;
  TLabel** ratioLabel;
  TComboBox** ratio;
  TUpDown** ratioUpDown;
  TLabel** ratioPercent;
};

// Lays out three rows counted from `top`: check boxes at top and top + 22, and the round ratio at
// about top + 44, its list ending at top + 65. With top 32 on the fill panel that end is 97, just
// above the width row at 100. The ratio labels' names come in whole because the two panels do not
// build them alike (LabelFillRoundRate, LabelSelectRoundRatio).
void BuildShapeOptions(TFormControl& form, TPanel* panel, const std::wstring& tag, int top,
                       const TShapeControls& c, const wchar_t* ratioLabelName,
                       const wchar_t* ratioPercentName) {
  // Puts the tag in the middle, so "Fill" and "AA" give CheckBoxFillAA. The string is a temporary,
  // and its c_str() is good only until the end of the statement that asks for it.
  const auto name = [&](const wchar_t* after) { return L"CheckBox" + tag + after; };
  *c.antiAlias = MakeCheck(form, panel, name(L"AA").c_str(), 6, top, 88,
                           Text(L"アンチエイリアス", L"Anti-aliasing"), true);
  *c.centre = MakeCheck(form, panel, name(L"Center").c_str(), 94, top, 91, Text(L"中心から", L"Center"));
  *c.oddEven = MakeCheck(form, panel, name(L"OddEven").c_str(), 6, top + 22, 88,
                         Text(L"奇偶規則", L"Odd/Even"));
  *c.aspect = MakeCheck(form, panel, name(L"Aspect").c_str(), 94, top + 22, 91,
                        Text(L"縦横比固定", L"Keep Square"));
  *c.round = MakeCheck(form, panel, name(L"Round").c_str(), 8, top + 46, 60, Text(L"角丸", L"Round"));
  *c.ratioLabel = MakeLabel(form, panel, ratioLabelName, 70, top + 48, Text(L"比率", L"Ratio"));
  *c.ratio = MakeList(form, panel, (L"ComboBox" + tag + L"Round").c_str(), 100, top + 44, 50,
                      {L"100", L"80", L"60", L"40", L"20"});
  (*c.ratio)->SetEditable(true);
  (*c.ratio)->SetText(L"100");
  *c.ratioUpDown = MakeUpDown(form, panel, (L"UpDown" + tag + L"Round").c_str(), 150, top + 44, 0, 100, 100);
  (*c.ratioUpDown)->Increment = 5;
  *c.ratioPercent = MakeLabel(form, panel, ratioPercentName, 170, top + 48, L"%");
}

// The controls the bucket and the magic wand panels share, in the same places on each.
struct TFloodControls {
  // Filled by position like TShapeControls, with the addresses of the form's members. The three
  // check boxes stand next to each other and share a type, so the compiler does not notice if a
  // caller mixes up their order.
  TLabel** refLabel;
  TComboBox** ref;
  TLabel** expandLabel;
  TEdit** expand;
  TUpDown** expandUpDown;
  TLabel** expandUnit;
  TCheckBox** antiAlias;
  TCheckBox** option;  // "Protect Lineart" or "Refer to Selection too", checked at creation
  TCheckBox** gap;
  TComboBox** gapList;
  TLabel** toleranceLabel;
  TPaintBox** tolerance;
  TLabel** toleranceValue;
};

// `tag` names the panel's controls ("Bucket": ComboBoxBucketType, EditBucketExtend …).
void BuildFloodPanel(TFormControl& form, TPanel* panel, const std::wstring& tag,
                     const TFloodControls& c, const wchar_t* optionName, const wchar_t* optionCaption) {
  // Sets the tag between two parts, either of which may be empty: "LabelRef", "Bucket" and "" give
  // LabelRefBucket. The option box's name is passed in whole, since CheckBoxBucketProtect and
  // CheckBoxWandRef share no ending. The gap list starts disabled to match its check box, which
  // starts unchecked, and the expansion runs from -32 to 32, so it can be negative.
  const auto name = [&](const wchar_t* before, const wchar_t* after) {
    return std::wstring(before) + tag + after;
  };
  *c.refLabel = MakeLabel(form, panel, name(L"LabelRef", L"").c_str(), 8, 8, Text(L"参照", L"Refer"));
  *c.ref = MakeList(form, panel, name(L"ComboBox", L"Type").c_str(), 60, 4, 117);
  *c.expandLabel = MakeLabel(form, panel, name(L"Label", L"Expand").c_str(), 8, 34, Text(L"領域拡張", L"Expand"));
  *c.expand = Make<TEdit>(form, panel, name(L"Edit", L"Extend").c_str(), 80, 30, 40, 21);
  *c.expandUpDown = MakeUpDown(form, panel, name(L"UpDown", L"Extend").c_str(), 120, 30, -32, 32, 0);
  (*c.expandUpDown)->SetAssociate(*c.expand);
  *c.expandUnit = MakeLabel(form, panel, name(L"Label", L"ExpandPx").c_str(), 140, 34, L"px");
  *c.antiAlias = MakeCheck(form, panel, name(L"CheckBox", L"AA").c_str(), 8, 58, 170,
                           Text(L"アンチエイリアス", L"Anti-aliasing"));
  *c.option = MakeCheck(form, panel, optionName, 8, 80, 170, optionCaption, true);
  *c.gap = MakeCheck(form, panel, name(L"CheckBox", L"Leak").c_str(), 8, 106, 100,
                     Text(L"隙間閉じ", L"Close the gap"));
  *c.gapList = MakeList(form, panel, name(L"ComboBox", L"Leak").c_str(), 110, 104, 67);
  (*c.gapList)->SetEnabled(false);
  // The bar's place is fixed; the label keeps clear of it in every language.
  *c.toleranceLabel = MakeLabel(form, panel, name(L"Label", L"Tole").c_str(), 6, 138,
                                Text(L"許容誤差", L"Tolerance"));
  *c.tolerance = Make<TPaintBox>(form, panel, name(L"PaintBox", L"Tole").c_str(), 63, 136, 90, 18);
  *c.toleranceValue = MakeLabel(form, panel, name(L"Label", L"ToleValue").c_str(), 158, 138, L"");
}

}  // namespace

// Creates every control and stores it in its member, so it must run once, before anything uses
// those members: a second run would make a second set and point the members at it. Many lists are
// left empty and no list gets a selected entry here. The column fit comes last because it measures
// captions set on three different panels.
void TFormControl::BuildControls() {
  SetCaption(Text(L"ツールオプション", L"Option"));
  // The tool windows' compact design font: the panels are laid out for it.
  SetFont(L"MS UI Gothic", 9);

  // The size has to agree with toolIconView, which is also 24 x 22. The icon ends at 28, and the
  // tool's name starts clear of it at 36, with no text yet.
  PaintBoxTool = Make<TPaintBox>(*this, this, L"PaintBoxTool", 4, 4, 24, 22);
  LabelTool = MakeLabel(*this, this, L"LabelTool", 36, 8, L"");

  // Stroke shape, shared by the brush tools.
  PanelBrushType = MakePanel(*this, L"PanelBrushType", 28);
  ComboBoxBrushType = MakeList(*this, PanelBrushType, L"ComboBoxBrushType", 8, 4, 169);

  PanelBrush = MakePanel(*this, L"PanelBrush", 82);
  LabelLatency = MakeLabel(*this, PanelBrush, L"LabelLatency", 8, 8, Text(L"手ぶれ補正", L"Stabilization"));
  ComboBoxBrushBuffer = MakeList(*this, PanelBrush, L"ComboBoxBrushBuffer", 100, 4, 77);
  // The lefts and widths of these four boxes, 6 to 94 and 94 to 185, are starting values that
  // FitOptionColumns may replace at the end; their tops and heights stay as given.
  CheckBoxBrushBezier = MakeCheck(*this, PanelBrush, L"CheckBoxBrushBezier", 6, 32, 88,
                                  Text(L"曲線補間", L"Curve Interp"), true);
  CheckBoxBrushPress = MakeCheck(*this, PanelBrush, L"CheckBoxBrushPress", 94, 32, 91,
                                 Text(L"筆圧", L"Pen Pressure"), true);
  CheckBoxBrushAA = MakeCheck(*this, PanelBrush, L"CheckBoxBrushAA", 6, 56, 88,
                              Text(L"アンチエイリアス", L"Anti-aliasing"), true);
  CheckBoxBrushDither = MakeCheck(*this, PanelBrush, L"CheckBoxBrushDither", 94, 56, 91,
                                  Text(L"ディザ", L"Dither"));

  // Four rows 20 pixels apart, the last ending at 66 + 17 = 83. A further row needs the panel's
  // height raised with it, as that height is what the window has to show.
  PanelErase = MakePanel(*this, L"PanelErase", 88);
  CheckBoxErasePressureSize = MakeCheck(*this, PanelErase, L"CheckBoxErasePressureSize", 8, 6, 170,
                                        Text(L"筆圧でサイズ", L"Size by Pressure"), true);
  CheckBoxErasePressureTrans = MakeCheck(*this, PanelErase, L"CheckBoxErasePressureTrans", 8, 26, 170,
                                         Text(L"筆圧で不透明度", L"Opacity by Pressure"));
  CheckBoxEraseFade = MakeCheck(*this, PanelErase, L"CheckBoxEraseFade", 8, 46, 170,
                                Text(L"ソフトエッジ", L"Soft Edge"));
  CheckBoxEraseDither = MakeCheck(*this, PanelErase, L"CheckBoxEraseDither", 8, 66, 170,
                                  Text(L"ディザ", L"Dither"));

  PanelDot = MakePanel(*this, L"PanelDot", 37);
  EditDot = Make<TEdit>(*this, PanelDot, L"EditDot", 8, 8, 40, 21);
  // The position is set before the edit is tied to the up-down, so the pair starts from 1, the low
  // end of the range of 1 to 3. EditDot is given no text of its own here.
  UpDownDot = MakeUpDown(*this, PanelDot, L"UpDownDot", 48, 8, 1, 3, 1);
  UpDownDot->SetAssociate(EditDot);
  LabelDotPixel = MakeLabel(*this, PanelDot, L"LabelDotPixel", 70, 11, L"pixel");

  PanelStamp = MakePanel(*this, L"PanelStamp", 117);
  LabelStampMode = MakeLabel(*this, PanelStamp, L"LabelStampMode", 8, 8, Text(L"モード", L"Mode"));
  ComboBoxStampMode = MakeList(*this, PanelStamp, L"ComboBoxStampMode", 60, 4, 117);
  LabelStampType = MakeLabel(*this, PanelStamp, L"LabelStampType", 8, 34, Text(L"タイプ", L"Type"));
  ComboBoxStampType = MakeList(*this, PanelStamp, L"ComboBoxStampType", 60, 30, 117);
  // The two previews are equal squares, 48 to 98 and 104 to 154, six pixels apart. They end at 108
  // in a panel of 117.
  PaintBoxStamp = Make<TPaintBox>(*this, PanelStamp, L"PaintBoxStamp", 48, 58, 50, 50);
  PaintBoxStamp2 = Make<TPaintBox>(*this, PanelStamp, L"PaintBoxStamp2", 104, 58, 50, 50);

  PanelFill = MakePanel(*this, L"PanelFill", 129);
  LabelFillOpacity = MakeLabel(*this, PanelFill, L"LabelFillOpacity", 6, 10, Text(L"不透明度", L"Opacity"));
  PaintBoxFillAlpha = Make<TPaintBox>(*this, PanelFill, L"PaintBoxFillAlpha", 55, 8, 62, 18);
  EditFillAlpha = Make<TEdit>(*this, PanelFill, L"EditFillAlpha", 120, 6, 32, 21);
  // The range starts at 1, so the arrows cannot bring the fill opacity down to 0. The bar to the
  // left and this pair stand for the same percentage, and a change to one has to be carried to the
  // other.
  UpDownFillAlpha = MakeUpDown(*this, PanelFill, L"UpDownFillAlpha", 152, 6, 1, 100, 100);
  UpDownFillAlpha->SetAssociate(EditFillAlpha);
  LabelFillAlphaPercent = MakeLabel(*this, PanelFill, L"LabelFillAlphaPercent", 170, 10, L"%");
  // The entries must follow the field order of TShapeControls. Top 32 leaves room for the opacity
  // row, which ends at 27.
  BuildShapeOptions(*this, PanelFill, L"Fill", 32,
                    {&CheckBoxFillAA, &CheckBoxFillCenter, &CheckBoxFillOddEven, &CheckBoxFillAspect,
                     &CheckBoxFillRound, &LabelFillRoundRate, &ComboBoxFillRound, &UpDownFillRound,
                     &LabelFillRoundRatePercent},
                    L"LabelFillRoundRate", L"LabelFillRoundRatePercent");
  LabelFillWidth = MakeLabel(*this, PanelFill, L"LabelFillWidth", 8, 104, Text(L"線幅", L"Width"));
  EditFillWidth = Make<TEdit>(*this, PanelFill, L"EditFillWidth", 55, 100, 50, 21);
  // This edit is not tied to its up-down, unlike the others on these panels: the width is held in
  // pixels in `fillWidth` and may be shown in another unit, with a text such as "15" that the
  // up-down's position does not match.
  EditFillWidth->SetText(L"15");
  // The position is not the width. The middle of the range, 5000, leaves the same number of steps
  // either way, and the click handler is told just which arrow was used.
  UpDownFillWidth = MakeUpDown(*this, PanelFill, L"UpDownFillWidth", 105, 100, 0, 10000, 5000);
  // The order fixes the indexes: pixel 0, cm 1, inch 2. Code that reads or sets the unit by index
  // depends on it.
  ComboBoxFillWidth = MakeList(*this, PanelFill, L"ComboBoxFillWidth", 124, 100, 55,
                               {L"pixel", L"cm", L"inch"});

  PanelBucket = MakePanel(*this, L"PanelBucket", 162);
  // The addresses follow the field order of TFloodControls. The lowest control, the tolerance bar,
  // ends at 136 + 18 = 154, inside the height of 162 that this panel and the wand's share; a
  // change to the common layout has to fit both.
  BuildFloodPanel(*this, PanelBucket, L"Bucket",
                  {&LabelRefBucket, &ComboBoxBucketType, &LabelBucketExpand, &EditBucketExtend,
                   &UpDownBucketExtend, &LabelBucketExpandPx, &CheckBoxBucketAA, &CheckBoxBucketProtect,
                   &CheckBoxBucketLeak, &ComboBoxBucketLeak, &LabelBucketTole, &PaintBoxBucketTole,
                   &LabelBucketToleValue},
                  L"CheckBoxBucketProtect", Text(L"線画保護", L"Protect Lineart"));

  PanelGrad = MakePanel(*this, L"PanelGrad", 130);
  // The colour list holds the longest entries and the wrap row the longest label: each list starts
  // where its row leaves room, all ending at the same edge.
  LabelGradColor = MakeLabel(*this, PanelGrad, L"LabelGradColor", 8, 8, Text(L"色", L"Color"));
  ComboBoxGradColor = MakeList(*this, PanelGrad, L"ComboBoxGradColor", 42, 4, 138);
  LabelGradType = MakeLabel(*this, PanelGrad, L"LabelGradType", 8, 32, Text(L"タイプ", L"Type"));
  ComboBoxGradType = MakeList(*this, PanelGrad, L"ComboBoxGradType", 42, 28, 138);
  LabelGradWrap = MakeLabel(*this, PanelGrad, L"LabelGradWrap", 8, 56, Text(L"端の処理", L"Wrap"));
  // 60 + 120 ends at 180, as 42 + 138 does in the rows above. Moving the left edge for a longer
  // label means taking the same amount off the width.
  ComboBoxGradWrap = MakeList(*this, PanelGrad, L"ComboBoxGradWrap", 60, 52, 120);
  PaintBoxGrad = Make<TPaintBox>(*this, PanelGrad, L"PaintBoxGrad", 8, 83, 168, 40);

  PanelSelect = MakePanel(*this, L"PanelSelect", 81);
  // The same block as on the fill panel, but from top 6 as there is no opacity row: the ratio list
  // runs from 50 to 71 in a panel of 81.
  BuildShapeOptions(*this, PanelSelect, L"Select", 6,
                    {&CheckBoxSelectAA, &CheckBoxSelectCenter, &CheckBoxSelectOddEven,
                     &CheckBoxSelectAspect, &CheckBoxSelectRound, &LabelSelectRoundRatio,
                     &ComboBoxSelectRound, &UpDownSelectRound, &LabelSelectRoundPercent},
                    L"LabelSelectRoundRatio", L"LabelSelectRoundPercent");

  PanelWand = MakePanel(*this, L"PanelWand", 162);
  BuildFloodPanel(*this, PanelWand, L"Wand",
                  {&LabelRefWand, &ComboBoxWandType, &LabelWandExpand, &EditWandExtend,
                   &UpDownWandExtend, &LabelWandExpandPx, &CheckBoxWandAA, &CheckBoxWandRef,
                   &CheckBoxWandLeak, &ComboBoxWandLeak, &LabelWandTole, &PaintBoxWandTole,
                   &LabelWandToleValue},
                  L"CheckBoxWandRef", Text(L"選択範囲も参照", L"Refer to Selection too"));

  PanelSelectPen = MakePanel(*this, L"PanelSelectPen", 79);
  // The pen and eraser buttons have this panel as parent and the vertex buttons have PanelPath, so
  // the two groups are chosen independently of each other.
  RadioButtonSelectPen = MakeRadio(*this, PanelSelectPen, L"RadioButtonSelectPen", 6, Text(L"ペン", L"Pen"), true);
  RadioButtonSelectErase = MakeRadio(*this, PanelSelectPen, L"RadioButtonSelectErase", 28,
                                     Text(L"消しゴム", L"Eraser"));
  CheckBoxSelectPenAA = MakeCheck(*this, PanelSelectPen, L"CheckBoxSelectPenAA", 8, 54, 170,
                                  Text(L"アンチエイリアス", L"Anti-aliasing"), true);

  PanelPath = MakePanel(*this, L"PanelPath", 94);
  // Four rows 22 pixels apart, with the first as the starting choice; the last ends at 72 + 17 =
  // 89 of 94.
  RadioButtonVertex = MakeRadio(*this, PanelPath, L"RadioButtonVertex", 6,
                                Text(L"選択・操作", L"Select/Operation"), true);
  RadioButtonVertexAdd = MakeRadio(*this, PanelPath, L"RadioButtonVertexAdd", 28,
                                   Text(L"(+)頂点追加", L"(+)Add Vertex"));
  RadioButtonVertexDelete = MakeRadio(*this, PanelPath, L"RadioButtonVertexDelete", 50,
                                      Text(L"(-)頂点削除", L"(-)Delete Vertex"));
  RadioButtonVertexPick = MakeRadio(*this, PanelPath, L"RadioButtonVertexPick", 72, Text(L"変形", L"Transform"));

  PanelSpoit = MakePanel(*this, L"PanelSpoit", 59);
  CheckBoxSpoitIgnore = MakeCheck(*this, PanelSpoit, L"CheckBoxSpoitIgnore", 8, 8, 170,
                                  Text(L"レイヤーカラーを無視", L"Ignore Layer Color"));
  CheckBoxSpoitDraft = MakeCheck(*this, PanelSpoit, L"CheckBoxSpoitDraft", 8, 32, 170,
                                 Text(L"下描きレイヤーを無視", L"Ignore Draft Layer"), true);

  PanelMove = MakePanel(*this, L"PanelMove", 89);
  CheckBoxMoveActive = MakeCheck(*this, PanelMove, L"CheckBoxMoveActive", 8, 6, 170,
                                 Text(L"クリックしたレイヤーを選択", L"Select Clicked Layer"));
  CheckBoxMoveUndo = MakeCheck(*this, PanelMove, L"CheckBoxMoveUndo", 8, 28, 170,
                               Text(L"ドラッグごとに確定", L"Determine by Each Drag"));
  ButtonLayerDone = Make<TButton>(*this, PanelMove, L"ButtonLayerDone", 9, 54, 167, 28);
  ButtonLayerDone->SetCaption(Text(L"位置を確定", L"Determine Position"));
  // Starts disabled, so the button does nothing until other code enables it.
  ButtonLayerDone->SetEnabled(false);

  PanelDiv = MakePanel(*this, L"PanelDiv", 94);
  // Starts checked, but the enabled state of the width and height controls below is not set here;
  // bringing them in line with the box is left to later code.
  CheckBoxEnvDiv = MakeCheck(*this, PanelDiv, L"CheckBoxEnvDiv", 8, 6, 170,
                             Text(L"環境設定を使う", L"Use Environment Settings"), true);
  LabelDivWidth = MakeLabel(*this, PanelDiv, L"LabelDivWidth", 8, 36, Text(L"横間隔", L"Kerning"));
  EditDivWidth = Make<TEdit>(*this, PanelDiv, L"EditDivWidth", 60, 32, 45, 21);
  // Both gaps have the same range, 1 to 1000, and start at 4. The number carries no unit: that is
  // the choice in the list beside it, where no entry is selected yet.
  UpDownDivWidth = MakeUpDown(*this, PanelDiv, L"UpDownDivWidth", 105, 32, 1, 1000, 4);
  UpDownDivWidth->SetAssociate(EditDivWidth);
  ComboBoxDivWidthUnit = MakeList(*this, PanelDiv, L"ComboBoxDivWidthUnit", 124, 32, 53, {L"px", L"mm"});
  LabelDivHeight = MakeLabel(*this, PanelDiv, L"LabelDivHeight", 8, 64, Text(L"縦間隔", L"Leading"));
  EditDivHeight = Make<TEdit>(*this, PanelDiv, L"EditDivHeight", 60, 60, 45, 21);
  UpDownDivHeight = MakeUpDown(*this, PanelDiv, L"UpDownDivHeight", 105, 60, 1, 1000, 4);
  UpDownDivHeight->SetAssociate(EditDivHeight);
  ComboBoxDivHeightUnit = MakeList(*this, PanelDiv, L"ComboBoxDivHeightUnit", 124, 60, 53, {L"px", L"mm"});

  PanelText = MakePanel(*this, L"PanelText", 36);
  CheckBoxTextAA = MakeCheck(*this, PanelText, L"CheckBoxTextAA", 8, 10, 170,
                             Text(L"アンチエイリアス", L"Anti-aliasing"));

  PanelNone = MakePanel(*this, L"PanelNone", 33);
  LabelNoToolOption = MakeLabel(*this, PanelNone, L"LabelNoToolOption", 8, 10,
                                Text(L"ツール設定はありません", L"No Tool Settings"));

  TimerUpdate = new TTimer(this);
  TimerUpdate->Name = L"TimerUpdate";
  // The timer stays off while the window is being built. A tick copies the controls into the tool
  // state, and at this point lists such as ComboBoxBrushType have no entries to copy from.
  TimerUpdate->SetEnabled(false);
  TimerUpdate->SetInterval(kTimerInterval);
  FitOptionColumns();
}

// Works from the captions and constants alone, not from where the boxes stand, so it can be run
// again with the same result. The places hold for the captions of the moment: after a caption
// changes it has to run again.
void TFormControl::FitOptionColumns() {
  // Two check boxes share a row of the panel's 185 pixels. Which column holds the longer texts
  // depends on the language, so the columns follow what the captions need: the second starts at
  // its design place when both fit there, else where the first column's widest text ends.
  using Row = std::pair<TCheckBox*, TCheckBox*>;
  // Takes all the rows of one panel together and uses the widest caption of each column, so that
  // the rows keep a common second column instead of each finding its own.
  const auto fit = [](std::initializer_list<Row> rows) {
    constexpr int kMargin = 6, kSecondColumn = 94;
    int first = 0, second = 0;
    for (const auto& [left, right] : rows) {
      first = std::max(first, CaptionWidth(*left));
      second = std::max(second, CaptionWidth(*right));
    }
    const int spare = kPanelWidth - first - second;
    // With captions wider than the panel the boxes stay where they are. Going on with 100 and 90,
    // for example, would give a spare of -5 and start the first column at -5, cut off at the
    // panel's left edge.
    if (spare < 0) return;
    // The margin gives way before the captions do: widths of 95 and 87 leave 3 pixels, so the
    // margin is 3 instead of 6. Since it never exceeds `spare`, the lower bound of the clamp below
    // cannot pass the upper one, which std::clamp requires.
    const int margin = std::min(kMargin, spare);
    // Widths of 80 and 70 allow 86 to 115, so the column stays at 94. Widths of 100 and 70 allow
    // 106 to 115 and push it right to 106; 70 and 100 allow 76 to 85 and pull it left to 85.
    const int column = std::clamp(kSecondColumn, margin + first, kPanelWidth - second);
    for (const auto& [left, right] : rows) {
      // The first box ends where the second begins and the second ends at the panel's edge, so the
      // two never overlap and their click areas fill the row. With margin 6 and column 94 this
      // gives the design widths again, 88 and 91.
      left->SetBounds(margin, left->Top(), column - margin, left->Height());
      right->SetBounds(column, right->Top(), kPanelWidth - column, right->Height());
    }
  };
  // One call per panel: a long brush caption does not move the columns of the fill or selection
  // options. The round ratio row is left out, as its label, list and up-down stand at fixed
  // places.
  fit({{CheckBoxBrushBezier, CheckBoxBrushPress}, {CheckBoxBrushAA, CheckBoxBrushDither}});
  fit({{CheckBoxFillAA, CheckBoxFillCenter}, {CheckBoxFillOddEven, CheckBoxFillAspect}});
  fit({{CheckBoxSelectAA, CheckBoxSelectCenter}, {CheckBoxSelectOddEven, CheckBoxSelectAspect}});
}
