// The tool options window's panels and controls at their design places, with the design texts of
// the interface language (Japanese, or English for the others until their captions are
// translated at the first activation).

#include <initializer_list>

#include "foundation/MessageTable.h"
#include "panels/tools/ControlWin.h"

namespace {

bool Japanese() { return reru::GetLanguage() == 0; }

const wchar_t* Text(const wchar_t* japanese, const wchar_t* english) {
  return Japanese() ? japanese : english;
}

template <class T>
T* Make(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top, int width,
        int height) {
  T* control = new T(&form);
  control->Name = name;
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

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

TCheckBox* MakeCheck(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top,
                     int width, const wchar_t* caption, bool checked = false) {
  auto* box = Make<TCheckBox>(form, parent, name, left, top, width, 17);
  box->SetCaption(caption);
  if (checked) box->SetChecked(true);
  return box;
}

TRadioButton* MakeRadio(TFormControl& form, TControl* parent, const wchar_t* name, int top,
                        const wchar_t* caption, bool checked = false) {
  auto* button = Make<TRadioButton>(form, parent, name, 8, top, 170, 17);
  button->SetCaption(caption);
  if (checked) button->SetChecked(true);
  return button;
}

TPanel* MakePanel(TFormControl& form, const wchar_t* name, int height) {
  auto* panel = Make<TPanel>(form, &form, name, 0, TFormControl::kHeaderHeight,
                             TFormControl::kPanelWidth, height);
  panel->SetBevel(false);
  return panel;
}

TComboBox* MakeList(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top,
                    int width, std::initializer_list<const wchar_t*> items = {}) {
  auto* list = Make<TComboBox>(form, parent, name, left, top, width, 21);
  for (const wchar_t* item : items) list->AddItem(item);
  return list;
}

TUpDown* MakeUpDown(TFormControl& form, TControl* parent, const wchar_t* name, int left, int top,
                    int min, int max, int position) {
  auto* upDown = Make<TUpDown>(form, parent, name, left, top, 16, 21);
  upDown->Min = min;
  upDown->Max = max;
  upDown->SetPosition(position);
  return upDown;
}

}  // namespace

void TFormControl::BuildControls() {
  SetCaption(Text(L"ツールオプション", L"Option"));
  // The tool windows' compact design font: the panels are laid out for it.
  SetFont(L"MS UI Gothic", 9);

  PaintBoxTool = Make<TPaintBox>(*this, this, L"PaintBoxTool", 4, 4, 24, 22);
  LabelTool = MakeLabel(*this, this, L"LabelTool", 36, 8, L"");

  // Stroke shape, shared by the brush tools.
  PanelBrushType = MakePanel(*this, L"PanelBrushType", 28);
  ComboBoxBrushType = MakeList(*this, PanelBrushType, L"ComboBoxBrushType", 8, 4, 169);

  PanelBrush = MakePanel(*this, L"PanelBrush", 82);
  LabelLatency = MakeLabel(*this, PanelBrush, L"LabelLatency", 8, 8, Text(L"手ぶれ補正", L"Stabilization"));
  ComboBoxBrushBuffer = MakeList(*this, PanelBrush, L"ComboBoxBrushBuffer", 100, 4, 77);
  CheckBoxBrushBezier = MakeCheck(*this, PanelBrush, L"CheckBoxBrushBezier", 6, 32, 88,
                                  Text(L"曲線補間", L"Curve Interp"), true);
  CheckBoxBrushPress = MakeCheck(*this, PanelBrush, L"CheckBoxBrushPress", 94, 32, 91,
                                 Text(L"筆圧", L"Pen Pressure"), true);
  CheckBoxBrushAA = MakeCheck(*this, PanelBrush, L"CheckBoxBrushAA", 6, 56, 88,
                              Text(L"アンチエイリアス", L"Anti-aliasing"), true);
  CheckBoxBrushDither = MakeCheck(*this, PanelBrush, L"CheckBoxBrushDither", 94, 56, 91,
                                  Text(L"ディザ", L"Dither"));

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
  UpDownDot = MakeUpDown(*this, PanelDot, L"UpDownDot", 48, 8, 1, 3, 1);
  UpDownDot->SetAssociate(EditDot);
  LabelDotPixel = MakeLabel(*this, PanelDot, L"LabelDotPixel", 70, 11, L"pixel");

  PanelStamp = MakePanel(*this, L"PanelStamp", 117);
  LabelStampMode = MakeLabel(*this, PanelStamp, L"LabelStampMode", 8, 8, Text(L"モード", L"Mode"));
  ComboBoxStampMode = MakeList(*this, PanelStamp, L"ComboBoxStampMode", 60, 4, 117);
  LabelStampType = MakeLabel(*this, PanelStamp, L"LabelStampType", 8, 34, Text(L"タイプ", L"Type"));
  ComboBoxStampType = MakeList(*this, PanelStamp, L"ComboBoxStampType", 60, 30, 117);
  PaintBoxStamp = Make<TPaintBox>(*this, PanelStamp, L"PaintBoxStamp", 48, 58, 50, 50);
  PaintBoxStamp2 = Make<TPaintBox>(*this, PanelStamp, L"PaintBoxStamp2", 104, 58, 50, 50);

  PanelFill = MakePanel(*this, L"PanelFill", 129);
  LabelFillOpacity = MakeLabel(*this, PanelFill, L"LabelFillOpacity", 8, 10, Text(L"不透明度", L"Opacity"));
  PaintBoxFillAlpha = Make<TPaintBox>(*this, PanelFill, L"PaintBoxFillAlpha", 55, 8, 62, 18);
  EditFillAlpha = Make<TEdit>(*this, PanelFill, L"EditFillAlpha", 120, 6, 32, 21);
  UpDownFillAlpha = MakeUpDown(*this, PanelFill, L"UpDownFillAlpha", 152, 6, 1, 100, 100);
  UpDownFillAlpha->SetAssociate(EditFillAlpha);
  LabelFillAlphaPercent = MakeLabel(*this, PanelFill, L"LabelFillAlphaPercent", 170, 10, L"%");
  CheckBoxFillAA = MakeCheck(*this, PanelFill, L"CheckBoxFillAA", 6, 32, 88,
                             Text(L"アンチエイリアス", L"Anti-aliasing"), true);
  CheckBoxFillCenter = MakeCheck(*this, PanelFill, L"CheckBoxFillCenter", 94, 32, 91,
                                 Text(L"中心から", L"Center"));
  CheckBoxFillOddEven = MakeCheck(*this, PanelFill, L"CheckBoxFillOddEven", 6, 52, 88,
                                  Text(L"奇偶規則", L"Odd/Even"));
  CheckBoxFillAspect = MakeCheck(*this, PanelFill, L"CheckBoxFillAspect", 94, 52, 91,
                                 Text(L"縦横比固定", L"Keep Square"));
  CheckBoxFillRound = MakeCheck(*this, PanelFill, L"CheckBoxFillRound", 8, 76, 60,
                                Text(L"角丸", L"Round"));
  LabelFillRoundRate = MakeLabel(*this, PanelFill, L"LabelFillRoundRate", 70, 78, Text(L"比率", L"Ratio"));
  ComboBoxFillRound = MakeList(*this, PanelFill, L"ComboBoxFillRound", 100, 74, 50,
                               {L"100", L"80", L"60", L"40", L"20"});
  ComboBoxFillRound->SetEditable(true);
  ComboBoxFillRound->SetText(L"100");
  UpDownFillRound = MakeUpDown(*this, PanelFill, L"UpDownFillRound", 150, 74, 0, 100, 100);
  UpDownFillRound->Increment = 5;
  LabelFillRoundRatePercent = MakeLabel(*this, PanelFill, L"LabelFillRoundRatePercent", 170, 78, L"%");
  LabelFillWidth = MakeLabel(*this, PanelFill, L"LabelFillWidth", 8, 104, Text(L"線幅", L"Width"));
  EditFillWidth = Make<TEdit>(*this, PanelFill, L"EditFillWidth", 55, 100, 50, 21);
  EditFillWidth->SetText(L"15");
  UpDownFillWidth = MakeUpDown(*this, PanelFill, L"UpDownFillWidth", 105, 100, 0, 10000, 5000);
  ComboBoxFillWidth = MakeList(*this, PanelFill, L"ComboBoxFillWidth", 124, 100, 55,
                               {L"pixel", L"cm", L"inch"});

  PanelBucket = MakePanel(*this, L"PanelBucket", 162);
  LabelRefBucket = MakeLabel(*this, PanelBucket, L"LabelRefBucket", 8, 8, Text(L"参照", L"Refer"));
  ComboBoxBucketType = MakeList(*this, PanelBucket, L"ComboBoxBucketType", 60, 4, 117);
  LabelBucketExpand = MakeLabel(*this, PanelBucket, L"LabelBucketExpand", 8, 34, Text(L"領域拡張", L"Expand"));
  EditBucketExtend = Make<TEdit>(*this, PanelBucket, L"EditBucketExtend", 80, 30, 40, 21);
  UpDownBucketExtend = MakeUpDown(*this, PanelBucket, L"UpDownBucketExtend", 120, 30, -32, 32, 0);
  UpDownBucketExtend->SetAssociate(EditBucketExtend);
  LabelBucketExpandPx = MakeLabel(*this, PanelBucket, L"LabelBucketExpandPx", 140, 34, L"px");
  CheckBoxBucketAA = MakeCheck(*this, PanelBucket, L"CheckBoxBucketAA", 8, 58, 170,
                               Text(L"アンチエイリアス", L"Anti-aliasing"));
  CheckBoxBucketProtect = MakeCheck(*this, PanelBucket, L"CheckBoxBucketProtect", 8, 80, 170,
                                    Text(L"線画保護", L"Protect Lineart"), true);
  CheckBoxBucketLeak = MakeCheck(*this, PanelBucket, L"CheckBoxBucketLeak", 8, 106, 100,
                                 Text(L"隙間閉じ", L"Close the gap"));
  ComboBoxBucketLeak = MakeList(*this, PanelBucket, L"ComboBoxBucketLeak", 110, 104, 67);
  ComboBoxBucketLeak->SetEnabled(false);
  LabelBucketTole = MakeLabel(*this, PanelBucket, L"LabelBucketTole", 8, 138, Text(L"許容誤差", L"Tolerance"));
  PaintBoxBucketTole = Make<TPaintBox>(*this, PanelBucket, L"PaintBoxBucketTole", 63, 136, 90, 18);
  LabelBucketToleValue = MakeLabel(*this, PanelBucket, L"LabelBucketToleValue", 158, 138, L"");

  PanelGrad = MakePanel(*this, L"PanelGrad", 130);
  LabelGradColor = MakeLabel(*this, PanelGrad, L"LabelGradColor", 8, 8, Text(L"色", L"Color"));
  ComboBoxGradColor = MakeList(*this, PanelGrad, L"ComboBoxGradColor", 50, 4, 127);
  LabelGradType = MakeLabel(*this, PanelGrad, L"LabelGradType", 8, 32, Text(L"タイプ", L"Type"));
  ComboBoxGradType = MakeList(*this, PanelGrad, L"ComboBoxGradType", 50, 28, 127);
  LabelGradWrap = MakeLabel(*this, PanelGrad, L"LabelGradWrap", 8, 56, Text(L"端の処理", L"Wrap"));
  ComboBoxGradWrap = MakeList(*this, PanelGrad, L"ComboBoxGradWrap", 50, 52, 127);
  PaintBoxGrad = Make<TPaintBox>(*this, PanelGrad, L"PaintBoxGrad", 8, 83, 168, 40);

  PanelSelect = MakePanel(*this, L"PanelSelect", 81);
  CheckBoxSelectAA = MakeCheck(*this, PanelSelect, L"CheckBoxSelectAA", 6, 6, 88,
                               Text(L"アンチエイリアス", L"Anti-aliasing"), true);
  CheckBoxSelectCenter = MakeCheck(*this, PanelSelect, L"CheckBoxSelectCenter", 94, 6, 91,
                                   Text(L"中心から", L"Center"));
  CheckBoxSelectOddEven = MakeCheck(*this, PanelSelect, L"CheckBoxSelectOddEven", 6, 28, 88,
                                    Text(L"奇偶規則", L"Odd/Even"));
  CheckBoxSelectAspect = MakeCheck(*this, PanelSelect, L"CheckBoxSelectAspect", 94, 28, 91,
                                   Text(L"縦横比固定", L"Keep Square"));
  CheckBoxSelectRound = MakeCheck(*this, PanelSelect, L"CheckBoxSelectRound", 8, 54, 60,
                                  Text(L"角丸", L"Round"));
  LabelSelectRoundRatio = MakeLabel(*this, PanelSelect, L"LabelSelectRoundRatio", 70, 56, Text(L"比率", L"Ratio"));
  ComboBoxSelectRound = MakeList(*this, PanelSelect, L"ComboBoxSelectRound", 100, 52, 50,
                                 {L"100", L"80", L"60", L"40", L"20"});
  ComboBoxSelectRound->SetEditable(true);
  ComboBoxSelectRound->SetText(L"100");
  UpDownSelectRound = MakeUpDown(*this, PanelSelect, L"UpDownSelectRound", 150, 52, 0, 100, 100);
  UpDownSelectRound->Increment = 5;
  LabelSelectRoundPercent = MakeLabel(*this, PanelSelect, L"LabelSelectRoundPercent", 170, 56, L"%");

  PanelWand = MakePanel(*this, L"PanelWand", 162);
  LabelRefWand = MakeLabel(*this, PanelWand, L"LabelRefWand", 8, 8, Text(L"参照", L"Refer"));
  ComboBoxWandType = MakeList(*this, PanelWand, L"ComboBoxWandType", 60, 4, 117);
  LabelWandExpand = MakeLabel(*this, PanelWand, L"LabelWandExpand", 8, 34, Text(L"領域拡張", L"Expand"));
  EditWandExtend = Make<TEdit>(*this, PanelWand, L"EditWandExtend", 80, 30, 40, 21);
  UpDownWandExtend = MakeUpDown(*this, PanelWand, L"UpDownWandExtend", 120, 30, -32, 32, 0);
  UpDownWandExtend->SetAssociate(EditWandExtend);
  LabelWandExpandPx = MakeLabel(*this, PanelWand, L"LabelWandExpandPx", 140, 34, L"px");
  CheckBoxWandAA = MakeCheck(*this, PanelWand, L"CheckBoxWandAA", 8, 58, 170,
                             Text(L"アンチエイリアス", L"Anti-aliasing"));
  CheckBoxWandRef = MakeCheck(*this, PanelWand, L"CheckBoxWandRef", 8, 80, 170,
                              Text(L"選択範囲も参照", L"Refer to Selection too"), true);
  CheckBoxWandLeak = MakeCheck(*this, PanelWand, L"CheckBoxWandLeak", 8, 106, 100,
                               Text(L"隙間閉じ", L"Close the gap"));
  ComboBoxWandLeak = MakeList(*this, PanelWand, L"ComboBoxWandLeak", 110, 104, 67);
  ComboBoxWandLeak->SetEnabled(false);
  LabelWandTole = MakeLabel(*this, PanelWand, L"LabelWandTole", 8, 138, Text(L"許容誤差", L"Tolerance"));
  PaintBoxWandTole = Make<TPaintBox>(*this, PanelWand, L"PaintBoxWandTole", 63, 136, 90, 18);
  LabelWandToleValue = MakeLabel(*this, PanelWand, L"LabelWandToleValue", 158, 138, L"");

  PanelSelectPen = MakePanel(*this, L"PanelSelectPen", 79);
  RadioButtonSelectPen = MakeRadio(*this, PanelSelectPen, L"RadioButtonSelectPen", 6, Text(L"ペン", L"Pen"), true);
  RadioButtonSelectErase = MakeRadio(*this, PanelSelectPen, L"RadioButtonSelectErase", 28,
                                     Text(L"消しゴム", L"Eraser"));
  CheckBoxSelectPenAA = MakeCheck(*this, PanelSelectPen, L"CheckBoxSelectPenAA", 8, 54, 170,
                                  Text(L"アンチエイリアス", L"Anti-aliasing"), true);

  PanelPath = MakePanel(*this, L"PanelPath", 94);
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
  ButtonLayerDone->SetEnabled(false);

  PanelDiv = MakePanel(*this, L"PanelDiv", 94);
  CheckBoxEnvDiv = MakeCheck(*this, PanelDiv, L"CheckBoxEnvDiv", 8, 6, 170,
                             Text(L"環境設定を使う", L"Use Environment Settings"), true);
  LabelDivWidth = MakeLabel(*this, PanelDiv, L"LabelDivWidth", 8, 36, Text(L"横間隔", L"Kerning"));
  EditDivWidth = Make<TEdit>(*this, PanelDiv, L"EditDivWidth", 60, 32, 45, 21);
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
  TimerUpdate->SetEnabled(false);
  TimerUpdate->SetInterval(kTimerInterval);
}
