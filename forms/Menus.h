#pragma once
// Main and popup menus. Captions mark their accelerator with "&"; a caption of "-" is a
// separator. Short-cuts are TShortCut values (virtual key plus modifier bits).

#include <vector>

#include "forms/ActnList.h"
#include "forms/Component.h"

class QAction;
class QMenu;
class QMenuBar;

class TMenuItem : public TComponent, public TActionClient {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  UnicodeString Caption() const { return caption_; }
  void SetCaption(const UnicodeString& caption);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Radio items of one GroupIndex under the same parent uncheck each other.
  bool RadioItem = false;
  int GroupIndex = 0;
  // A click toggles Checked.
  bool AutoCheck = false;
  // An item without an action that runs also while a long operation handles events (it starts no
  // operation and opens no dialog); an item with an action follows its action.
  bool FreeDuringOperation = false;
  UnicodeString Hint;

  // The action whose caption, state, short-cut and command this item shows and runs.
  TAction* Action() const { return action_; }
  // An item with its own state takes only the caption, hint and key of its action: it is
  // enabled, checked and shown as its own handlers say (refreshed when its menu opens), and it
  // only shows the key (its own ShortCut if set, else the action's), leaving the key to the
  // program's own dispatch, so that a disabled item never holds a key back from its action.
  bool OwnState = false;
  // The item keeps the caption it was given, whatever its action's caption.
  bool OwnCaption = false;
  // The key shown beside the caption.
  TShortCut ShownShortCut() const;
  void SetAction(TAction* action);

  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  TMenuItem* Parent() const { return parent_; }
  bool IsLine() const { return caption_ == L"-"; }

  // Runs the item's action, or OnClick.
  void Click();
  // Also runs, for an item with children, each time its drop-down opens (before it shows).
  TNotifyEvent OnClick;

  QAction* QtAction() const;
  // The drop-down of an item that has children; created on first use.
  QMenu* QtMenu();

  void ActionChanged(TAction* action) override;
  void ActionGone(TAction* action) override;

  // Runs whenever the item's list of children changes (a main menu rebuilds its bar).
  std::function<void()> OnChildrenChanged;

 private:
  void Sync();
  void RebuildMenu();
  struct Impl;
  Impl* impl_;
  UnicodeString caption_;
  TShortCut shortCut_ = 0;
  TShortCut actionShortCut_ = 0;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  TAction* action_ = nullptr;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
};

// The root of a menu: its Items are the top-level entries.
class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  TMenuItem* Items() const { return items_; }

 private:
  TMenuItem* items_;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
  // A menu bar showing the items, for the form that uses this menu (which owns the bar). It
  // follows later changes of the top-level items.
  QMenuBar* CreateMenuBar();

 private:
  void FillBars();
  struct Impl;
  Impl* impl_;
};

class TPopupMenu : public TMenu {
 public:
  using TMenu::TMenu;
  // Shows the menu at a screen position and runs the item the user chose; returns once the
  // menu has closed.
  void Popup(int x, int y);
  TNotifyEvent OnPopup;
};

// Replaces the shown popup menus by a function that names the item to choose, or null for
// none (tests); an empty function brings the menus back.
using TPopupMenuScript = std::function<TMenuItem*(TPopupMenu* menu, int x, int y)>;
void SetPopupMenuScript(TPopupMenuScript script);

// The Qt key sequence text of a short-cut, e.g. "Ctrl+Shift+S"; empty for 0.
UnicodeString ShortCutToText(TShortCut shortCut);
