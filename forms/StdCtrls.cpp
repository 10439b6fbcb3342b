/*
 * Backs each standard control with a Qt widget: the constructor makes the widget and hands it to
 * AttachWidget, and the other methods reach it again through Q. Text, checked state and selection
 * live in the widget and are read from it on demand. Going the other way, the widget's signals are
 * turned into Click, OnChange or OnSelect. The combo box raises settingFromCode_ around its own
 * changes, which keeps its signal handlers quiet meanwhile.
 */
#include "forms/StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "forms/Form.h"
#include "forms/FormsQt.h"

using namespace forms_qt;

namespace {
// The cast is unchecked: W must be the widget class that the control's constructor attached, or a
// base of it.
template <class W>
W* Q(const TControl* c) {
  return static_cast<W*>(c->Widget());
}
}  // namespace

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
  AttachWidget(new Bound<QLabel>(this));
}
void TLabel::SetFontColor(TColor color) {
  fontColor_ = color;
  QLabel* label = Q<QLabel>(this);
  // palette() is read into a copy, so the colour takes effect only once the copy is set back; the
  // fonts below work the same way.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ColorToQt(color));
  label->setPalette(palette);
}

void TLabel::SetFontBold(bool bold) {
  QLabel* label = Q<QLabel>(this);
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
  // Bold text is usually wider, so the label is measured again or its end could be cut off.
  if (AutoSize) label->adjustSize();
}

void TLabel::SetFontUnderline(bool underline) {
  QLabel* label = Q<QLabel>(this);
  QFont font = label->font();
  font.setUnderline(underline);
  label->setFont(font);
  if (AutoSize) label->adjustSize();
}

void TLabel::CaptionChanged() {
  // A label has no key of its own: its "&" marks vanish and "&&" shows one ampersand.
  QString text;
  const QString caption = ToQ(Caption());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // The length is tested first, so a lone "&" at the very end is dropped without reading past
      // the text.
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        text += '&';
        // Steps over the second mark of the pair: "&&&&" gives two ampersands, where without this
        // step it would give three.
        ++i;
      }
      continue;
    }
    text += caption[i];
  }
  Q<QLabel>(this)->setText(text);
  if (AutoSize) Q<QLabel>(this)->adjustSize();
}

TButton::TButton(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QPushButton>(this);
  // In a dialog Qt would otherwise make a focused button the default one; this leaves the choice
  // to SetDefault.
  w->setAutoDefault(false);
  QObject::connect(w, &QPushButton::clicked, [this] { Click(); });
  AttachWidget(w);
}

TButton::~TButton() {
  // Takes the button off the action's clients, so that the action is not left pointing at a
  // destroyed button.
  if (action_ != nullptr) action_->RemoveClient(this);
}

void TButton::CaptionChanged() { Q<QPushButton>(this)->setText(MenuText(Caption())); }
void TButton::SetDefault(bool value) { Q<QPushButton>(this)->setDefault(value); }
bool TButton::Default() const { return Q<QPushButton>(this)->isDefault(); }

// Leaves the old action before joining the new one, then copies the new one's state at once. Null
// only detaches: the caption, hint and states last copied stay.
void TButton::SetAction(TAction* action) {
  if (action_ != nullptr) action_->RemoveClient(this);
  action_ = action;
  if (action_ != nullptr) {
    action_->AddClient(this);
    ActionChanged(action_);
  }
}

void TButton::ActionChanged(TAction* action) {
  SetCaption(action->Caption());
  SetHint(action->Hint());
  SetEnabled(action->Enabled());
  SetVisible(action->Visible());
}

void TButton::ActionGone(TAction* action) {
  // Only the pointer is dropped, so neither the destructor nor SetAction calls the departed action
  // again.
  if (action_ == action) action_ = nullptr;
}

void TButton::Click() {
  bool canClick = true;
  if (OnClickQuery) OnClickQuery(this, canClick);
  if (!canClick) return;
  if (action_ != nullptr) {
    action_->Execute();
  } else {
    TControl::Click();
  }
  // Read after the action or handler has run, so a ModalResult set there counts for this same
  // click.
  if (ModalResult != mrNone) {
    if (TForm* form = ParentForm()) form->SetModalResult(ModalResult);
  }
}

TCheckBox::TCheckBox(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QCheckBox>(this);
  // toggled comes with a change of state from the user or from code; setting the state it already
  // has runs nothing.
  QObject::connect(w, &QCheckBox::toggled, [this](bool) { Click(); });
  AttachWidget(w);
}
bool TCheckBox::Checked() const { return Q<QCheckBox>(this)->isChecked(); }
void TCheckBox::SetChecked(bool checked) { Q<QCheckBox>(this)->setChecked(checked); }
void TCheckBox::CaptionChanged() { Q<QCheckBox>(this)->setText(MenuText(Caption())); }

TRadioButton::TRadioButton(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QRadioButton>(this);
  QObject::connect(w, &QRadioButton::toggled, [this](bool on) {
    // Choosing one button also unchecks another, and both send toggled; only the one switched on
    // counts as clicked.
    if (on) Click();
  });
  AttachWidget(w);
}
bool TRadioButton::Checked() const { return Q<QRadioButton>(this)->isChecked(); }
void TRadioButton::SetChecked(bool checked) { Q<QRadioButton>(this)->setChecked(checked); }
void TRadioButton::CaptionChanged() { Q<QRadioButton>(this)->setText(MenuText(Caption())); }

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QLineEdit>(this);
  // textChanged also reports setText, but not when the text set equals the present one.
  QObject::connect(w, &QLineEdit::textChanged, [this](const QString&) {
    if (OnChange) OnChange(this);
  });
  AttachWidget(w);
}
UnicodeString TEdit::Text() const { return FromQ(Q<QLineEdit>(this)->text()); }
void TEdit::SetText(const UnicodeString& text) { Q<QLineEdit>(this)->setText(ToQ(text)); }
void TEdit::SelectAll() { Q<QLineEdit>(this)->selectAll(); }
bool TEdit::ReadOnly() const { return Q<QLineEdit>(this)->isReadOnly(); }
void TEdit::SetReadOnly(bool value) {
  Q<QLineEdit>(this)->setReadOnly(value);
  // Must follow setReadOnly, which sets the input-method attribute itself and would undo an
  // imDisable when the edit becomes writable.
  ApplyImeMode();
}
void TEdit::ApplyImeMode() {
  // A line edit switches its input method on and off with its read-only state.
  QLineEdit* edit = Q<QLineEdit>(this);
  edit->setAttribute(Qt::WA_InputMethodEnabled, ImeMode() != imDisable && !edit->isReadOnly());
}

TComboBox::TComboBox(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QComboBox>(this);
  // A user's choice of a different item sends this signal and then activated, so OnChange runs
  // before OnSelect; choosing the item already shown sends activated alone.
  QObject::connect(w, &QComboBox::currentIndexChanged, [this](int) {
    if (!settingFromCode_ && OnChange) OnChange(this);
  });
  QObject::connect(w, &QComboBox::activated, [this](int) {
    if (!settingFromCode_ && OnSelect) OnSelect(this);
  });
  AttachWidget(w);
}
void TComboBox::SetEditable(bool editable) {
  QComboBox* box = Q<QComboBox>(this);
  box->setEditable(editable);
  // The new line edit (or its absence) brings its own input-method state.
  ApplyImeMode();
  // The completer belongs to the line edit, which exists only while the box is editable, so it is
  // removed after setEditable has made one.
  if (!editable) return;
  // Typed text stays as typed: no completion from the items, and Enter adds no item.
  box->setCompleter(nullptr);
  box->setInsertPolicy(QComboBox::NoInsert);
}
UnicodeString TComboBox::Text() const { return FromQ(Q<QComboBox>(this)->currentText()); }
void TComboBox::SetText(const UnicodeString& text) {
  settingFromCode_ = true;
  QComboBox* box = Q<QComboBox>(this);
  if (box->isEditable()) {
    // Only the shown text changes; ItemIndex stays as it was, even if the text matches another
    // item.
    box->setEditText(ToQ(text));
  } else {
    // findText gives -1 when no item matches exactly, case included, which leaves nothing
    // selected.
    box->setCurrentIndex(box->findText(ToQ(text)));
  }
  settingFromCode_ = false;
}
void TComboBox::SelectAll() {
  if (QLineEdit* edit = Q<QComboBox>(this)->lineEdit()) edit->selectAll();
}
UnicodeString TComboBox::SelectedText() const {
  const QLineEdit* edit = Q<QComboBox>(this)->lineEdit();
  return edit != nullptr ? FromQ(edit->selectedText()) : UnicodeString();
}
void TComboBox::ApplyImeMode() {
  QComboBox* box = Q<QComboBox>(this);
  const bool on = ImeMode() != imDisable && box->isEditable();
  box->setAttribute(Qt::WA_InputMethodEnabled, on);
  // The line edit is a widget of its own that takes the typing, so it needs the same setting as
  // the box.
  if (QLineEdit* edit = box->lineEdit()) edit->setAttribute(Qt::WA_InputMethodEnabled, on);
}
void TComboBox::SetMaxVisibleItems(int rows) { Q<QComboBox>(this)->setMaxVisibleItems(rows); }
void TComboBox::Clear() {
  settingFromCode_ = true;
  Q<QComboBox>(this)->clear();
  settingFromCode_ = false;
}
void TComboBox::AddItem(const UnicodeString& item) {
  // The first item added to an empty box becomes the current one, which would otherwise run
  // OnChange.
  settingFromCode_ = true;
  Q<QComboBox>(this)->addItem(ToQ(item));
  settingFromCode_ = false;
}
int TComboBox::Count() const { return Q<QComboBox>(this)->count(); }
// An index out of range gives an empty text.
UnicodeString TComboBox::Item(int index) const { return FromQ(Q<QComboBox>(this)->itemText(index)); }
int TComboBox::ItemIndex() const { return Q<QComboBox>(this)->currentIndex(); }
void TComboBox::SetItemIndex(int index) {
  settingFromCode_ = true;
  // An index out of range clears the selection: with three items, 2 selects the last and 3 becomes
  // -1.
  Q<QComboBox>(this)->setCurrentIndex(index >= 0 && index < Count() ? index : -1);
  settingFromCode_ = false;
}

TGroupBox::TGroupBox(TComponent* AOwner) : TControl(AOwner) {
  AttachWidget(new Bound<QGroupBox>(this));
}
void TGroupBox::CaptionChanged() { Q<QGroupBox>(this)->setTitle(MenuText(Caption())); }
