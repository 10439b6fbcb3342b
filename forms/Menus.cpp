/*
 * Keeps a tree of menu items whose state lives in their own fields, and copies it to Qt actions,
 * menus and menu bars. Setters and action notifications change the fields and then call Sync,
 * which pushes them to the item's QAction; Insert and Remove change the tree and rebuild the
 * parent's menu. The root item of a main menu passes such changes on to its bars. A chosen entry
 * comes back through the QAction's trigger to Click, which runs the attached action or the item's
 * own handler.
 */
#include "forms/Menus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "forms/FormsQt.h"
#include "platform/OperationPump.h"
#include "platform/qt/KeyMap.h"

using namespace forms_qt;

namespace {

// The low byte is the virtual key and the modifiers are separate flags; zero or a key without a Qt
// counterpart gives an empty sequence.
QKeySequence ToKeySequence(TShortCut s) {
  if (s == 0) return {};
  const int key = plat::QtKeyFromVirtualKey(static_cast<std::uint16_t>(s & 0xFF));
  if (key == 0) return {};
  Qt::KeyboardModifiers mods;
  if (s & scShift) mods |= Qt::ShiftModifier;
  if (s & scCtrl) mods |= Qt::ControlModifier;
  if (s & scAlt) mods |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

}  // namespace

UnicodeString ShortCutToText(TShortCut shortCut) {
  return FromQ(ToKeySequence(shortCut).toString(QKeySequence::PortableText));
}

struct TMenuItem::Impl {
  QAction* action = nullptr;
  // Held weakly: if the menu is deleted elsewhere, this turns null and QtMenu builds a new one.
  QPointer<QMenu> menu;
};

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), impl_(new Impl) {
  impl_->action = new QAction;
  QObject::connect(impl_->action, &QAction::triggered, [this] {
    // Qt flips a checkable action by itself; the item's own state decides instead.
    impl_->action->setChecked(checked_);
    Click();
  });
}

TMenuItem::~TMenuItem() {
  if (action_ != nullptr) action_->RemoveClient(this);
  if (parent_ != nullptr) parent_->Remove(this);
  // Children are detached, not deleted; clearing their parent keeps their destructors from calling
  // Remove on a freed item.
  for (TMenuItem* child : items_) child->parent_ = nullptr;
  delete impl_->menu.data();
  delete impl_->action;
  delete impl_;
}

QAction* TMenuItem::QtAction() const { return impl_->action; }

QMenu* TMenuItem::QtMenu() {
  if (!impl_->menu) {
    impl_->menu = new QMenu;
    impl_->action->setMenu(impl_->menu.data());
    QObject::connect(impl_->menu.data(), &QMenu::aboutToShow, [this] {
      if (OnClick) OnClick(this);
      // Runs after OnClick, so items the handler adds get their actions updated too.
      for (TMenuItem* child : items_) {
        if (child->action_ != nullptr) child->action_->Update();
      }
    });
    RebuildMenu();
  }
  return impl_->menu.data();
}

void TMenuItem::RebuildMenu() {
  if (OnChildrenChanged) OnChildrenChanged();
  if (!impl_->menu) return;
  impl_->menu->clear();
  for (TMenuItem* child : items_) {
    // A separator is a fresh action owned by the menu, so the child's visibility has to be copied
    // to it by hand.
    if (child->IsLine()) {
      QAction* line = impl_->menu->addSeparator();
      line->setVisible(child->visible_);
    } else {
      impl_->menu->addAction(child->QtAction());
    }
  }
}

TShortCut TMenuItem::ShownShortCut() const {
  if (!OwnState) return shortCut_;
  return shortCut_ != 0 ? shortCut_ : actionShortCut_;
}

void TMenuItem::Sync() {
  QAction* a = impl_->action;
  a->setSeparator(IsLine());
  if (OwnState) {
    // Text after a tab is the menu's key column; no Qt short-cut is made.
    QString text = MenuText(caption_);
    if (const TShortCut key = ShownShortCut(); key != 0) {
      text += '\t' + ToKeySequence(key).toString(QKeySequence::NativeText);
    }
    a->setText(text);
    a->setShortcut({});
  } else {
    a->setText(MenuText(caption_));
    a->setShortcut(ToKeySequence(shortCut_));
  }
  a->setCheckable(checked_ || AutoCheck || RadioItem);
  a->setChecked(checked_);
  a->setEnabled(enabled_);
  a->setVisible(visible_);
  a->setToolTip(ToQ(Hint));
  // The parent's menu holds its own separator instead of this item's action, so a changed line
  // shows only after a rebuild.
  if (parent_ != nullptr && IsLine()) parent_->RebuildMenu();
}

void TMenuItem::SetCaption(const UnicodeString& caption) {
  caption_ = caption;
  Sync();
}
void TMenuItem::SetShortCut(TShortCut shortCut) {
  shortCut_ = shortCut;
  Sync();
}
void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Sync();
}
void TMenuItem::SetVisible(bool visible) {
  visible_ = visible;
  Sync();
}

void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  // Checking a radio item unchecks its siblings with the same GroupIndex; radio items of another
  // group keep their check. Unchecking leaves the siblings alone, so a group may have none
  // checked.
  if (checked && RadioItem && parent_ != nullptr) {
    for (TMenuItem* other : parent_->items_) {
      if (other != this && other->RadioItem && other->GroupIndex == GroupIndex && other->checked_) {
        other->checked_ = false;
        other->Sync();
      }
    }
  }
  Sync();
}

void TMenuItem::SetAction(TAction* action) {
  if (action_ != nullptr) action_->RemoveClient(this);
  action_ = action;
  if (action_ != nullptr) {
    action_->AddClient(this);
    ActionChanged(action_);
  }
}

void TMenuItem::ActionChanged(TAction* action) {
  if (!OwnCaption) caption_ = action->Caption();
  Hint = action->Hint();
  // With OwnState the item keeps its own enabled, checked and visible values and takes just the
  // short cut.
  if (OwnState) {
    actionShortCut_ = action->ShortCut();
    Sync();
    return;
  }
  enabled_ = action->Enabled();
  checked_ = action->Checked();
  visible_ = action->Visible();
  shortCut_ = action->ShortCut();
  if (action->AutoCheck) AutoCheck = true;
  Sync();
}

void TMenuItem::ActionGone(TAction* action) {
  // Forgetting the action keeps the destructor from calling RemoveClient on it later.
  if (action_ == action) action_ = nullptr;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item == nullptr || item == this) return;
  // Detach before clamping: moving an item to index 3 within its own list of three leaves two, so
  // the index becomes 2, the new end.
  if (item->parent_ != nullptr) item->parent_->Remove(item);
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  item->Sync();
  QtMenu();
  RebuildMenu();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  RebuildMenu();
}

void TMenuItem::Click() {
  if (!enabled_) return;
  if (action_ != nullptr) {
    action_->Execute();
    return;
  }
  // As for actions: inside a long operation's event loop only the items that leave the documents
  // alone run.
  if (!FreeDuringOperation && plat::RefusedWhileOperationRuns()) return;
  // The check flips first, so OnClick sees the new state.
  if (AutoCheck) SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(this)) {}

struct TMainMenu::Impl {
  std::vector<QPointer<QMenuBar>> bars;
};

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner), impl_(new Impl) {
  Items()->OnChildrenChanged = [this] { FillBars(); };
}

TMainMenu::~TMainMenu() {
  // The root item is still alive here, and a later change to it would otherwise reach FillBars
  // after impl_ is freed.
  Items()->OnChildrenChanged = nullptr;
  delete impl_;
}

void TMainMenu::FillBars() {
  TMenuItem* root = Items();
  auto& bars = impl_->bars;
  // Bars destroyed elsewhere have left null pointers; drop them before the loop dereferences.
  bars.erase(std::remove_if(bars.begin(), bars.end(), [](const QPointer<QMenuBar>& b) { return b.isNull(); }),
             bars.end());
  for (const QPointer<QMenuBar>& bar : bars) {
    bar->clear();
    for (int i = 0; i < root->Count(); ++i) {
      TMenuItem* item = root->Items(i);
      if (item->Count() > 0) item->QtMenu();
      bar->addAction(item->QtAction());
    }
  }
}

QMenuBar* TMainMenu::CreateMenuBar() {
  // Has no parent: the caller takes ownership, and the list just watches it.
  auto* bar = new QMenuBar;
  impl_->bars.emplace_back(bar);
  FillBars();
  return bar;
}

namespace {
TPopupMenuScript& PopupScript() {
  static TPopupMenuScript script;
  return script;
}
}  // namespace

void SetPopupMenuScript(TPopupMenuScript script) { PopupScript() = std::move(script); }

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup(this);
  for (int i = 0; i < Items()->Count(); ++i) {
    if (TAction* a = Items()->Items(i)->Action()) a->Update();
  }
  if (PopupScript()) {
    // A script stands in for showing the menu; null means nothing was chosen.
    if (TMenuItem* chosen = PopupScript()(this, x, y)) chosen->Click();
    return;
  }
  // The chosen item runs through its action's trigger.
  Items()->QtMenu()->exec(QPoint(x, y));
}
