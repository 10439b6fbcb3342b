// Which controls take the keys typed while they have the focus, so that a form reading keys for
// its own commands leaves them alone.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QMainWindow>
#include <QSpinBox>
#include <QWidget>

#include "forms/Form.h"
#include "forms/Memo.h"
#include "forms/StdCtrls.h"
#include "forms/TypingFocus.h"
#include "tests/forms/FormsTestApp.h"

namespace {

// One form holds typing controls beside read-only or plain counterparts; the focus is moved to
// each in turn and TextEntryHasFocus must answer for the one that holds it at that moment.
TEST(TypingFocus, EditsEditableBoxesNumberBoxesAndMemosTakeTheKeysButNotReadOnlyOnesOrButtons) {
  FormsApp();
  TForm form(nullptr);
  // Hands the control back as a TControl*, so callers needing members of the derived class cast to
  // the very type they just created.
  const auto place = [&form](TControl* control) {
    control->SetParent(&form);
    return control;
  };
  auto* edit = static_cast<TEdit*>(place(new TEdit(&form)));
  auto* readOnly = static_cast<TEdit*>(place(new TEdit(&form)));
  readOnly->SetReadOnly(true);
  auto* editable = static_cast<TComboBox*>(place(new TComboBox(&form)));
  editable->SetEditable(true);
  // SetEditable is not called here, so this case rests on a new combo box being a plain list.
  auto* list = static_cast<TComboBox*>(place(new TComboBox(&form)));
  list->AddItem(L"one");
  auto* memo = static_cast<TMemo*>(place(new TMemo(&form)));
  auto* shown = static_cast<TMemo*>(place(new TMemo(&form)));
  shown->SetReadOnly(true);
  auto* button = place(new TButton(&form));
  // Number boxes of the toolkit's own, as a form may hold them.
  auto* spin = new QSpinBox(form.ClientWidget());
  auto* fraction = new QDoubleSpinBox(form.ClientWidget());
  auto* fixedSpin = new QSpinBox(form.ClientWidget());
  fixedSpin->setReadOnly(true);
  form.Show();
  // Holding plain QWidget pointers lets the form's controls and the toolkit's number boxes go
  // through the same checks.
  const struct {
    const char* what;
    QWidget* focus;
    bool typing;
  } cases[] = {
      {"edit", edit->ClientWidget(), true},
      {"read-only edit", readOnly->ClientWidget(), false},
      {"editable combo box", editable->ClientWidget(), true},
      {"list combo box", list->ClientWidget(), false},
      {"memo", memo->ClientWidget(), true},
      {"read-only memo", shown->ClientWidget(), false},
      {"spin box", spin, true},
      {"double spin box", fraction, true},
      {"read-only spin box", fixedSpin, false},
      {"button", button->ClientWidget(), false},
      {"the form itself", form.ClientWidget(), false},
  };
  for (const auto& c : cases) {
    c.focus->setFocus(Qt::OtherFocusReason);
    // Proves the focus arrived before the answer is judged: had the button refused it, the
    // read-only spin box before it would still answer false and the case would pass untested.
    ASSERT_EQ(form.Window()->focusWidget(), c.focus) << c.what;
    EXPECT_EQ(TextEntryHasFocus(form), c.typing) << c.what;
  }
  form.Hide();
}

}  // namespace
