#pragma once
// The object panel with its adding and property dialogs made beside it, and answers for them:
// each answer runs inside the dialog's modal loop, as a user's input would.

#include <functional>
#include <string>

#include "objects/Object3DWin.h"
#include "objects/ObjectAddPolygonWin.h"
#include "objects/ObjectAddWin.h"
#include "objects/ObjectPropertyWin.h"
#include "tests/objects/ObjectPanelFixture.h"

// After the engine headers: Qt defines "slots".
#include <QTimer>

namespace op {

class ObjectDialogs : public ObjectPanel {
 protected:
  void SetUp() override {
    ObjectPanel::SetUp();
    add = NewForm<TFormObjectAdd>(FormsApp());
    polygon = NewForm<TFormObjectAddPolygon>(FormsApp());
    property = NewForm<TFormObjectProperty>(FormsApp());
    editor = NewForm<TFormObject3D>(FormsApp());
  }
  void TearDown() override {
    TObject::Free(editor);
    TObject::Free(property);
    TObject::Free(polygon);
    TObject::Free(add);
    ObjectPanel::TearDown();
  }

 public:
  // Types the text as the last key release of a box would leave it.
  static void Type(TEdit* edit, const std::wstring& text) {
    edit->SetText(text);
    std::uint16_t key = 'X';
    if (edit->OnKeyUp) edit->OnKeyUp(edit, key, TShiftState());
  }
  static void Choose(TComboBox* combo, int index) {
    combo->SetItemIndex(index);
    if (combo->OnChange) combo->OnChange(combo);
  }
  // The next modal dialog runs the steps, then the form's answer: OK pressed (which may keep the
  // dialog open) and, when it stays open, Cancel.
  static void Answer(TForm* form, std::function<void()> steps, TBitBtn* ok, TBitBtn* cancel = nullptr) {
    QTimer::singleShot(0, [form, steps, ok, cancel] {
      if (steps) steps();
      if (ok != nullptr) ok->Click();
      if (cancel != nullptr && form->ModalResult() == mrNone) cancel->Click();
    });
  }
  static void Close(TForm* form, TModalResult result) {
    QTimer::singleShot(0, [form, result] { form->SetModalResult(result); });
  }

 protected:
  TFormObjectAdd* add = nullptr;
  TFormObjectAddPolygon* polygon = nullptr;
  TFormObjectProperty* property = nullptr;
  TFormObject3D* editor = nullptr;
};

}  // namespace op
