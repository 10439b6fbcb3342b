#pragma once
// TFormKomaDiv: how a comic panel is cut into a grid of panels — rows, columns, the gaps
// between the new panels and their unit (millimetres or pixels), with a small picture of the
// grid. The gaps start from the settings at the first showing and on "Initialize"; after that
// the dialog keeps what the user entered, as it keeps rows and columns. It never writes the
// settings.

#include <string>

#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormKomaDiv : public TForm {
 public:
  static constexpr int kMaxCount = 100;
  static constexpr int kMaxGap = 100;
  // The gaps shown until the settings' are loaded at the first showing.
  static constexpr int kDesignGap = 3;

  explicit TFormKomaDiv(TComponent* Owner);
  ~TFormKomaDiv() override;

  TGroupBox* GroupBoxDiv = nullptr;
  TLabel* LabelRow = nullptr;
  TEdit* EditRow = nullptr;
  TUpDown* UpDownRow = nullptr;
  TLabel* LabelColumn = nullptr;
  TEdit* EditColumn = nullptr;
  TUpDown* UpDownColumn = nullptr;
  TGroupBox* GroupBoxInterval = nullptr;
  TLabel* LabelLeftRight = nullptr;
  TEdit* EditFrameMarginX = nullptr;
  TUpDown* UpDownFrameMarginX = nullptr;
  TLabel* LabelUpDown = nullptr;
  TEdit* EditFrameMarginY = nullptr;
  TUpDown* UpDownFrameMarginY = nullptr;
  TLabel* LabelUnit = nullptr;
  TComboBox* ComboBoxFrameMarginUnit = nullptr;
  TButton* ButtonInit = nullptr;
  TPaintBox* PaintBox = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormPaint(TObject* Sender);
  // A row or column count changed (arrow or typed): the picture and OK follow.
  void CountChanged(TObject* Sender);
  void ButtonInitClick(TObject* Sender);

  // OK only for a grid of more than one panel.
  void UpdateOk();
  // The grid picture: a frame with the column and row lines, shown at once.
  void DrawPreview();
  // The gaps and their unit from the settings.
  void LoadMargins();

  // What the division command reads after OK.
  int Rows() const;
  int Columns() const;
  // A gap text that is not a whole number gives 0.
  int GapX() const;
  int GapY() const;
  // 0 millimetres, 1 pixels.
  int GapUnit() const;

  const reru::CImageViewWin32& PreviewImage() const { return preview_; }

 private:
  void ComposePreview();

  reru::CImageViewWin32 preview_;
  bool firstActivation_ = true;
};

extern TFormKomaDiv* FormKomaDiv;
