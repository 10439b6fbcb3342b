/*
 * Holds the state of commands and tells the clients showing them when it changes. The setters end
 * in Changed, which calls each registered client, while a timer in the list polls OnUpdate so that
 * states follow the program. Execute polls once more itself before it decides whether to run.
 */
#include "forms/ActnList.h"

#include "platform/OperationPump.h"

#include <QTimer>
#include <algorithm>

namespace {
// Often enough that enabled states look immediate, rare enough to cost nothing.
constexpr int kUpdateIntervalMs = 250;
}

TAction::TAction(TComponent* AOwner) : TComponent(AOwner) {
  // Registering here also covers actions made without Add; under another kind of owner an action
  // is neither polled by a list nor unchecked by its group.
  if (auto* list = dynamic_cast<TActionList*>(AOwner)) list->actions_.push_back(this);
}

TAction::~TAction() {
  if (auto* list = dynamic_cast<TActionList*>(Owner())) {
    auto& v = list->actions_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  // A copy, since a client may call RemoveClient from ActionGone and change the vector during the
  // loop.
  const auto clients = clients_;
  for (TActionClient* c : clients) c->ActionGone(this);
}

void TAction::SetCaption(const UnicodeString& v) { caption_ = v; Changed(); }
void TAction::SetHint(const UnicodeString& v) { hint_ = v; Changed(); }
void TAction::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  Changed();
}
void TAction::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  Changed();
}
void TAction::SetShortCut(TShortCut v) { shortCut_ = v; Changed(); }

void TAction::SetChecked(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  if (v && GroupIndex > 0) {
    if (auto* list = dynamic_cast<TActionList*>(Owner())) {
      for (TAction* other : list->actions_) {
        if (other != this && other->GroupIndex == GroupIndex && other->checked_) {
          // Cleared directly, so that the other action is notified once and the group logic is not
          // entered again. Unchecking never picks a replacement, so a group can end up with none
          // checked.
          other->checked_ = false;
          other->Changed();
        }
      }
    }
  }
  Changed();
}

bool TAction::Execute() {
  // A long operation's event loop hands over the user's keys and menu choices: only the commands
  // that leave the documents alone (choosing a window, zooming) run inside it.
  if (!FreeDuringOperation && plat::RefusedWhileOperationRuns()) return false;
  // The state from the timer can be an interval old, so it is refreshed before enabled_ is tested.
  Update();
  if (!enabled_) return false;
  if (AutoCheck) SetChecked(!checked_);
  if (OnExecute) OnExecute(this);
  return true;
}

void TAction::Update() {
  if (OnUpdate) OnUpdate(this);
}

void TAction::AddClient(TActionClient* client) {
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) {
    clients_.push_back(client);
  }
}

void TAction::RemoveClient(TActionClient* client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void TAction::Changed() {
  const auto clients = clients_;
  for (TActionClient* c : clients) c->ActionChanged(this);
}

struct TActionList::Impl {
  QTimer timer;
};

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner), impl_(new Impl) {
  impl_->timer.setInterval(kUpdateIntervalMs);
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { UpdateActions(); });
  impl_->timer.start();
}

TActionList::~TActionList() {
  impl_->timer.stop();
  // Has to happen in this body: a dying action casts its owner to TActionList and erases itself
  // from actions_, which no longer works once this destructor has finished.
  DestroyComponents();
  delete impl_;
}

TAction* TActionList::Add(const UnicodeString& name) {
  auto* action = new TAction(this);
  action->Name = name;
  return action;
}

void TActionList::UpdateActions() {
  // A copy, so that an OnUpdate handler adding an action does not invalidate the loop.
  const auto actions = actions_;
  for (TAction* a : actions) a->Update();
}
