/*
 * Puts glyphs and group behaviour on Qt buttons. TSpeedButton keeps its own down_ flag as the
 * truth and copies it to the checkable tool button through Show, while SetDown and Click apply the
 * group rules. Groups are not stored anywhere: members are found among the widgets sharing a
 * parent.
 */
#include "forms/Buttons.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "image/Image32.h"
#include "forms/FormsQt.h"

using namespace forms_qt;

namespace {
QIcon IconFrom(const reru::CImage32& glyph) {
  const QImage image = ImageFromPicture(glyph);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::SetGlyph(const reru::CImage32& glyph) {
  auto* w = static_cast<QPushButton*>(Widget());
  w->setIcon(IconFrom(glyph));
  // The icon size follows the glyph so that Qt does not scale it to the style's default; an empty
  // glyph leaves the size alone.
  if (glyph.Width() > 0 && glyph.Height() > 0) w->setIconSize(QSize(glyph.Width(), glyph.Height()));
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QToolButton>(this);
  w->setAutoRaise(true);
  w->setCheckable(true);
  w->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QObject::connect(w, &QToolButton::clicked, [this] { Click(); });
  AttachWidget(w);
}

void TSpeedButton::Show(bool down) {
  down_ = down;
  // setChecked does not emit clicked, so this cannot lead back into Click.
  static_cast<QToolButton*>(Widget())->setChecked(down);
}

void TSpeedButton::SetDown(bool down) {
  // A button outside a group cannot stay down.
  if (GroupIndex == 0) down = false;
  Show(down);
  if (!down) return;
  // Raise the other buttons of the group on the same parent.
  QWidget* parentWindow = Widget()->parentWidget();
  if (parentWindow == nullptr) return;
  for (QToolButton* other : parentWindow->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    auto* b = dynamic_cast<Binding*>(other);
    auto* sb = b != nullptr ? dynamic_cast<TSpeedButton*>(b->Owner()) : nullptr;
    if (sb != nullptr && sb != this && sb->GroupIndex == GroupIndex && sb->down_) sb->Show(false);
  }
}

void TSpeedButton::Click() {
  // Qt has already flipped its own check state; the group rules decide instead.
  if (GroupIndex == 0) {
    Show(false);
  } else if (down_) {
    // Clicking the button that is down raises it if AllowAllUp is set; otherwise it is pressed
    // again, undoing Qt's flip.
    Show(!AllowAllUp);
  } else {
    SetDown(true);
  }
  // Called last, so the base class sees the settled state of the group.
  TControl::Click();
}

void TSpeedButton::SetFlat(bool flat) { static_cast<QToolButton*>(Widget())->setAutoRaise(flat); }

void TSpeedButton::SetGlyph(const reru::CImage32& glyph) {
  auto* w = static_cast<QToolButton*>(Widget());
  w->setIcon(IconFrom(glyph));
  if (glyph.Width() > 0 && glyph.Height() > 0) w->setIconSize(QSize(glyph.Width(), glyph.Height()));
}

void TSpeedButton::CaptionChanged() {
  static_cast<QToolButton*>(Widget())->setText(MenuText(Caption()));
}
