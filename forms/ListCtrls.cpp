/*
 * Builds radio groups, list boxes, scroll bars, up-down buttons, tab pages and images on top of Qt
 * widgets. A constructor creates the widget, connects the signals it needs to the control's
 * handlers and hands the widget to AttachWidget; later methods get it back through Widget() and
 * cast it to the type created there. Qt signals changes made by code as well as by the user, so
 * several controls raise settingFromCode_ around their own calls to keep those from the user's
 * handlers.
 */
#include "forms/ListCtrls.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/TypedNumber.h"
#include "image/Image32.h"
#include "forms/FormsQt.h"
#include "forms/StdCtrls.h"

using namespace forms_qt;

// --- TRadioGroup

namespace {
struct RadioGroupWidget : Bound<QGroupBox> {
  using Bound<QGroupBox>::Bound;
  QButtonGroup* buttons = nullptr;
};
}  // namespace

TRadioGroup::TRadioGroup(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new RadioGroupWidget(this);
  w->buttons = new QButtonGroup(w);
  w->buttons->setExclusive(true);
  new QGridLayout(w);
  // This signal comes from user clicks only, so the setChecked calls in Rebuild and SetItemIndex
  // do not lead back here. A click on the item already chosen is no change.
  QObject::connect(w->buttons, &QButtonGroup::idClicked, [this](int id) {
    if (id == itemIndex_) return;
    itemIndex_ = id;
    Click();
  });
  AttachWidget(w);
}

void TRadioGroup::CaptionChanged() {
  static_cast<QGroupBox*>(Widget())->setTitle(MenuText(Caption()));
}

void TRadioGroup::SetItems(const std::vector<UnicodeString>& items) {
  items_ = items;
  // Going from five items to three with item 4 chosen leaves nothing chosen, and no Click is
  // raised.
  if (itemIndex_ >= Count()) itemIndex_ = -1;
  Rebuild();
}

void TRadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  Rebuild();
}

void TRadioGroup::Rebuild() {
  auto* w = static_cast<RadioGroupWidget*>(Widget());
  auto* grid = static_cast<QGridLayout*>(w->layout());
  // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
  // loop.
  for (QAbstractButton* b : w->buttons->buttons()) {
    w->buttons->removeButton(b);
    delete b;
  }
  // Items fill the first column from the top, then the next, as a designer lays them out.
  const int rows = (Count() + columns_ - 1) / columns_;
  for (int i = 0; i < Count(); ++i) {
    auto* b = new QRadioButton(MenuText(items_[static_cast<std::size_t>(i)]), w);
    w->buttons->addButton(b, i);
    // Five items in two columns make three rows, so item 3 goes to row 0 of column 1.
    grid->addWidget(b, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    b->setChecked(i == itemIndex_);
  }
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  auto* w = static_cast<RadioGroupWidget*>(Widget());
  if (index < 0) {
    // An exclusive group cannot uncheck its last button by itself.
    w->buttons->setExclusive(false);
    for (QAbstractButton* b : w->buttons->buttons()) b->setChecked(false);
    w->buttons->setExclusive(true);
  } else if (QAbstractButton* b = w->buttons->button(index)) {
    b->setChecked(true);
  }
  // Unlike the list box, a change from code raises Click here too, after the index and the buttons
  // agree.
  Click();
}

// --- TListBox

TListBox::TListBox(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QListWidget>(this);
  QObject::connect(w, &QListWidget::currentRowChanged, [this](int) {
    if (!settingFromCode_) Click();
  });
  QObject::connect(w, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
    if (OnDblClick) OnDblClick(this);
  });
  AttachWidget(w);
}

void TListBox::Clear() {
  // Clearing can change the current row, which Qt signals; the flag keeps that from becoming a
  // Click.
  settingFromCode_ = true;
  static_cast<QListWidget*>(Widget())->clear();
  settingFromCode_ = false;
}
void TListBox::AddItem(const UnicodeString& item) {
  settingFromCode_ = true;
  static_cast<QListWidget*>(Widget())->addItem(ToQ(item));
  settingFromCode_ = false;
}
int TListBox::Count() const { return static_cast<QListWidget*>(Widget())->count(); }
UnicodeString TListBox::Item(int index) const {
  const QListWidgetItem* item = static_cast<QListWidget*>(Widget())->item(index);
  return item != nullptr ? FromQ(item->text()) : UnicodeString();
}
int TListBox::ItemIndex() const { return static_cast<QListWidget*>(Widget())->currentRow(); }
void TListBox::SetItemIndex(int index) {
  settingFromCode_ = true;
  // An index outside the list removes the selection instead of being ignored.
  static_cast<QListWidget*>(Widget())->setCurrentRow(index >= 0 && index < Count() ? index : -1);
  settingFromCode_ = false;
}

// --- TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner, TScrollBarKind kind) : TControl(AOwner) {
  auto* w = new Bound<QScrollBar>(this, kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
  QObject::connect(w, &QScrollBar::valueChanged, [this](int) {
    // OnChange follows a change from SetPosition too, OnScroll does not. SetParams blocks the
    // signal, so it causes neither.
    if (OnChange) OnChange(this);
    if (!settingFromCode_ && OnScroll) OnScroll(this);
  });
  // Qt steps a page click by the page the thumb shows; a large step of its own replaces that
  // step before the new position takes effect (value() still holds the old one here).
  QObject::connect(w, &QAbstractSlider::actionTriggered, [this, w](int action) {
    // With no large step set, Qt's own page step stands.
    if (largeChange_ <= 0) return;
    if (action == QAbstractSlider::SliderPageStepAdd)
      w->setSliderPosition(std::min(w->maximum(), w->value() + largeChange_));
    else if (action == QAbstractSlider::SliderPageStepSub)
      w->setSliderPosition(std::max(w->minimum(), w->value() - largeChange_));
  });
  AttachWidget(w);
}

namespace {
QScrollBar* Bar(const TControl* c) { return static_cast<QScrollBar*>(c->Widget()); }
}  // namespace

int TScrollBar::Min() const { return Bar(this)->minimum(); }
// Undoes the conversion in SetParams: a range of 0 to 100 with a page of 10 is stored with Qt's
// maximum at 91, and 91 + 10 - 1 gives 100 again.
int TScrollBar::Max() const { return Bar(this)->maximum() + std::max(1, Bar(this)->pageStep()) - 1; }
int TScrollBar::Position() const { return Bar(this)->value(); }
int TScrollBar::PageSize() const { return Bar(this)->pageStep(); }

void TScrollBar::SetParams(int position, int min, int max, int pageSize) {
  max = std::max(min, max);
  // A page cannot be larger than the range: for 0 to 9, a page of 50 becomes 10, which leaves 0 as
  // the only position.
  pageSize = std::clamp(pageSize, 0, max - min + 1);
  QScrollBar* bar = Bar(this);
  const QSignalBlocker block(bar);
  bar->setPageStep(std::max(1, pageSize));
  // Qt's maximum is the last position a page can start at.
  bar->setRange(min, std::max(min, max - std::max(1, pageSize) + 1));
  // Qt clamps the value to the range in force, so the new range has to be set first.
  bar->setValue(position);
}

void TScrollBar::SetPosition(int position) {
  settingFromCode_ = true;
  Bar(this)->setValue(position);
  settingFromCode_ = false;
}
void TScrollBar::SetSmallChange(int step) { Bar(this)->setSingleStep(std::max(1, step)); }
void TScrollBar::SetLargeChange(int step) { largeChange_ = std::max(0, step); }

// --- TUpDown

TUpDown::TUpDown(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QWidget>(this);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(w);
  up->setArrowType(Qt::UpArrow);
  // While the button is held, Qt repeats clicked, and each repeat is a full step with its own
  // OnChangePosition.
  up->setAutoRepeat(true);
  auto* down = new QToolButton(w);
  down->setArrowType(Qt::DownArrow);
  down->setAutoRepeat(true);
  layout->addWidget(up);
  layout->addWidget(down);
  QObject::connect(up, &QToolButton::clicked, [this] { StepUp(); });
  QObject::connect(down, &QToolButton::clicked, [this] { StepDown(); });
  w->resize(17, 21);
  AttachWidget(w);
}

bool ParseTypedWhole(const UnicodeString& text, int& value) { return reru::ReadTypedWholeSaturated(text, value); }

// Min and Max may stand in either order; std::clamp needs the lower bound first.
int TUpDown::Clamped(int value) const { return std::clamp(value, std::min(Min, Max), std::max(Min, Max)); }

bool TUpDown::TypedPosition(int& position) const {
  int typed = 0;
  if (associate_ == nullptr || !ParseTypedWhole(associate_->Text(), typed)) return false;
  // A number outside the range still counts, as the nearest bound: with a range of 1 to 10, a
  // typed 25 reads as 10 while the box keeps its text.
  position = Clamped(typed);
  return true;
}

int TUpDown::Position() const {
  // Read when asked, as the range may have changed since the number was typed.
  int typed = 0;
  return TypedPosition(typed) ? typed : position_;
}

void TUpDown::SetPosition(int position) {
  position_ = Clamped(position);
  if (associate_ != nullptr) associate_->SetText(std::to_wstring(position_));
}

void TUpDown::SetAssociate(TEdit* edit) {
  associate_ = edit;
  if (edit != nullptr) {
    // A number within the range becomes the position as it is typed, so that text that then
    // stops being a number (a letter after it, the box emptied) falls back to it.
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    // Using the up-down's widget as context ends the connection when that widget goes. A box
    // associated earlier stays connected, and the comparison with associate_ makes its changes
    // count for nothing.
    QObject::connect(line, &QLineEdit::textChanged, Widget(), [this, edit](const QString& text) {
      int typed = 0;
      // Numbers outside the range are passed over while typing: with a range of 10 to 50, typing
      // 25 ignores the 2 and then keeps 25.
      if (associate_ == edit && ParseTypedWhole(FromQ(text), typed) && typed == Clamped(typed)) position_ = typed;
    });
  }
  // Brings the new box in line with the current position, replacing what it held.
  SetPosition(position_);
}

void TUpDown::StepUp() {
  // Starts from the typed number, already clamped. With a range of 0 to 10 and 25 in the box,
  // before is 10; a step up stays at 10, so the box is rewritten but OnChangePosition is not
  // called.
  const int before = Position();
  SetPosition(before + Increment);
  if (position_ != before && OnChangePosition) OnChangePosition(this);
}

void TUpDown::StepDown() {
  const int before = Position();
  SetPosition(before - Increment);
  if (position_ != before && OnChangePosition) OnChangePosition(this);
}

// --- TPageControl and TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TControl(AOwner) {
  AttachWidget(new Bound<QWidget>(this));
}

void TTabSheet::SetPageControl(TPageControl* pages) {
  if (pages_ == pages) return;
  auto* tabs = pages != nullptr ? static_cast<QTabWidget*>(pages->Widget()) : nullptr;
  if (pages_ != nullptr) {
    auto* old = static_cast<QTabWidget*>(pages_->Widget());
    // removeTab takes the page out without deleting it, so the sheet's widget can move to another
    // page control. If it was the current page, the old control's OnChange may run here, while
    // pages_ still names that control.
    old->removeTab(old->indexOf(Widget()));
  }
  pages_ = pages;
  if (tabs != nullptr) {
    // The first tab added becomes the current one, which Qt would signal; blocking it keeps
    // OnChange quiet.
    const QSignalBlocker block(tabs);
    tabs->addTab(Widget(), MenuText(Caption()));
  }
}

void TTabSheet::CaptionChanged() {
  // Before the sheet joins a page control there is no tab to rename; SetPageControl reads the
  // caption when it adds one.
  if (pages_ == nullptr) return;
  auto* tabs = static_cast<QTabWidget*>(pages_->Widget());
  tabs->setTabText(tabs->indexOf(Widget()), MenuText(Caption()));
}

TPageControl::TPageControl(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QTabWidget>(this);
  QObject::connect(w, &QTabWidget::currentChanged, [this](int) {
    if (!settingFromCode_ && OnChange) OnChange(this);
  });
  AttachWidget(w);
}

TPageControl::~TPageControl() {
  // The sheets go after this part of the control, each taking its tab with it; the page changes
  // that causes are no user's choice and must not reach the handler or these members.
  if (auto* tabs = static_cast<QTabWidget*>(Widget())) QObject::disconnect(tabs, &QTabWidget::currentChanged, nullptr, nullptr);
}

QWidget* TPageControl::ClientWidget() const {
  // Controls placed on the page control itself go on its current page.
  auto* tabs = static_cast<QTabWidget*>(Widget());
  // Without pages there is no current widget, and the tab widget itself stands in.
  return tabs->currentWidget() != nullptr ? tabs->currentWidget() : tabs;
}

int TPageControl::PageCount() const { return static_cast<QTabWidget*>(Widget())->count(); }

TTabSheet* TPageControl::Pages(int index) const {
  QWidget* page = static_cast<QTabWidget*>(Widget())->widget(index);
  // The page is a Bound widget, so its Binding leads back to the sheet. The result is null for an
  // index outside the pages, for a page whose link was cut and for one that is not a TTabSheet.
  auto* b = dynamic_cast<Binding*>(page);
  return b != nullptr ? dynamic_cast<TTabSheet*>(b->Owner()) : nullptr;
}

int TPageControl::ActivePageIndex() const { return static_cast<QTabWidget*>(Widget())->currentIndex(); }
// Without pages the index is -1, for which Pages returns null.
TTabSheet* TPageControl::ActivePage() const { return Pages(ActivePageIndex()); }

void TPageControl::SetActivePageIndex(int index) {
  // An index outside the pages leaves the current page as it is.
  if (index < 0 || index >= PageCount()) return;
  settingFromCode_ = true;
  static_cast<QTabWidget*>(Widget())->setCurrentIndex(index);
  settingFromCode_ = false;
}

// --- TImage

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QLabel>(this);
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  AttachWidget(w);
}

void TImage::SetPicture(const reru::CImage32& picture) {
  const QImage image = ImageFromPicture(picture);
  // A picture without pixels clears what was shown.
  static_cast<QLabel*>(Widget())->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

bool TImage::LoadPicture(const std::string& resource) {
  const QPixmap pixmap(QString::fromStdString(resource));
  // Set even when loading failed, so a false result also means the former picture is gone.
  static_cast<QLabel*>(Widget())->setPixmap(pixmap);
  return !pixmap.isNull();
}

bool TImage::HasPicture() const {
  return !static_cast<QLabel*>(Widget())->pixmap().isNull();
}

bool TImage::GetPicture(reru::CImage32& picture) const {
  const QPixmap pixmap = static_cast<QLabel*>(Widget())->pixmap();
  if (pixmap.isNull()) return false;
  // Straight-alpha 32-bit pixels are the layout ImageFromPicture reads, so the rows can be copied
  // back as whole words.
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  if (!picture.Resize(image.width(), image.height()) || picture.Width() != image.width() ||
      picture.Height() != image.height()) {
    return false;
  }
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    // Copied row by row, as the two pictures may pad their rows differently.
    std::copy(row, row + image.width(), picture.PixelAtUnchecked(0, y));
  }
  return true;
}

// Stretching fills the whole label and does not keep the picture's proportions.
void TImage::SetStretch(bool stretch) { static_cast<QLabel*>(Widget())->setScaledContents(stretch); }
