#pragma once
// Actions: a command with its caption, state and short-cut, shared by the menu items and
// buttons that show it. OnUpdate brings its state up to date before it is shown or run.

#include <vector>

#include "forms/Component.h"

class TAction;

// A menu item or control that shows an action's state.
class TActionClient {
 public:
  virtual ~TActionClient() = default;
  virtual void ActionChanged(TAction* action) = 0;
  virtual void ActionGone(TAction* action) = 0;
};

class TAction : public TComponent {
 public:
  explicit TAction(TComponent* AOwner);
  ~TAction() override;

  UnicodeString Caption() const { return caption_; }
  void SetCaption(const UnicodeString& v);
  UnicodeString Hint() const { return hint_; }
  void SetHint(const UnicodeString& v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut v);
  // Checking an action of a group above 0 unchecks the others of its list in that group.
  int GroupIndex = 0;
  // A click toggles Checked before OnExecute runs.
  bool AutoCheck = false;
  // Runs also while a long operation handles events (choosing a window, zooming): it starts no
  // operation and opens no dialog on the documents. Every other action is refused then.
  bool FreeDuringOperation = false;

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

  // Updates, then runs OnExecute when the action is enabled; true when it ran.
  bool Execute();
  void Update();

  void AddClient(TActionClient* client);
  void RemoveClient(TActionClient* client);

 private:
  void Changed();
  UnicodeString caption_;
  UnicodeString hint_;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  TShortCut shortCut_ = 0;
  std::vector<TActionClient*> clients_;
};

class TActionList : public TComponent {
 public:
  explicit TActionList(TComponent* AOwner);
  ~TActionList() override;

  // Creates an action owned by the list.
  TAction* Add(const UnicodeString& name);
  int ActionCount() const { return static_cast<int>(actions_.size()); }
  TAction* Actions(int index) const { return actions_.at(static_cast<std::size_t>(index)); }
  // Runs every action's OnUpdate. The list does so by itself a few times a second while
  // the program runs, and the menus before they open.
  void UpdateActions();

 private:
  friend class TAction;
  struct Impl;
  Impl* impl_;
  std::vector<TAction*> actions_;
};
