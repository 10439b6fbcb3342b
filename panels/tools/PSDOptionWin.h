#pragma once
// TFormPSDOption: the PSD writer's options (compression, one merged layer of a colour depth, black
// and white ink, halftones and text left out) and, for a project's export, a page range.

#include <string>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

// The commands that show the dialog. Each keeps the choices it last confirmed: what the project
// export presets for its merged pages (black and white ink, grey depth, its page range) must
// not reach a document's save, nor a save's choices an export.
enum class TPSDOptionUse { kDocumentSave, kProjectExport };

// The choices of one use, as its controls show them.
struct TPSDOptionChoices {
  bool compress = true;
  bool combine = true;
  int bppIndex = 0;
  bool color = false;
  bool halftone = false;
  bool ignoreText = false;
  int rangeBegin = 1;
  int rangeEnd = 1;
};

class TFormPSDOption : public TForm {
 public:
  explicit TFormPSDOption(TComponent* Owner);
  ~TFormPSDOption() override;

  TCheckBox* CheckBoxCompress = nullptr;
  TCheckBox* CheckBoxCombine = nullptr;
  TLabel* LabelDepth = nullptr;
  TComboBox* ComboBoxBpp = nullptr;
  TCheckBox* CheckBoxColor = nullptr;
  TCheckBox* CheckBoxHalftone = nullptr;
  TCheckBox* CheckBoxIgnoreText = nullptr;
  TGroupBox* GroupBoxRange = nullptr;
  TEdit* EditBegin = nullptr;
  TUpDown* UpDownBegin = nullptr;
  TLabel* LabelKara = nullptr;
  TEdit* EditTo = nullptr;
  TUpDown* UpDownTo = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  // What the layered file will not keep of the document, shown above the buttons while the
  // layers are not merged.
  TLabel* LabelUnkept = nullptr;

  // With an active document: merging enables the depth and the text option and chooses the
  // depth the document needs; not merging disables them. The halftone option is enabled only
  // when the document has a halftone layer.
  void UpdateControls();
  // The text of what a layered file does not keep (empty: it keeps everything); the caller sets
  // it before UpdateControls.
  void SetUnkept(const std::wstring& text);
  // The whole page range group on or off.
  void SetRangeEnabled(bool on);
  // Writes "LayerCombine" to "PSDOptionWindow".
  void SaveSettings();
  // The range as the up-downs hold it.
  int RangeBegin() const;
  int RangeEnd() const;

  // Puts the choices the use last confirmed into the controls (its first ones before that);
  // the caller then presets what it sets itself and shows the dialog.
  void BeginUse(TPSDOptionUse use);
  // The dialog was confirmed: its choices become those of the use BeginUse named.
  void KeepChoices();
  const TPSDOptionChoices& Choices(TPSDOptionUse use) const { return choices_[Index(use)]; }

  void FormActivate(TObject* Sender);
  void CheckBoxCombineClick(TObject* Sender);

 private:
  static int Index(TPSDOptionUse use) { return use == TPSDOptionUse::kProjectExport ? 1 : 0; }
  void ShowChoices(const TPSDOptionChoices& choices);
  TPSDOptionChoices ReadChoices() const;

  // Shows the unkept text while the layers are not merged, the buttons moved below it.
  void PlaceUnkept();

  std::wstring unkept_;
  TPSDOptionChoices choices_[2];
  TPSDOptionUse use_ = TPSDOptionUse::kDocumentSave;
};

extern TFormPSDOption* FormPSDOption;
