#pragma once
// TForm: a top-level window, a modal dialog, a tool window kept above the main window, the
// multiple-document frame, or a document window inside that frame.

#include <vector>

#include "forms/Control.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class TMainMenu;

class TForm : public TControl {
 public:
  // The style decides the kind of window and cannot change afterwards. A document window
  // (fsMDIChild) needs the application's main form to be an fsMDIForm.
  explicit TForm(TComponent* AOwner, TFormStyle style = fsNormal,
                 TFormBorderStyle border = bsSizeable);
  ~TForm() override;

  void AfterConstruction() override;
  void BeforeDestruction() override;

  TFormStyle FormStyle() const { return style_; }
  TFormBorderStyle BorderStyle() const { return border_; }
  void SetBorderStyle(TFormBorderStyle border);
  // A form without biSystemMenu has no close box, and the desktop's requests to close it (the
  // window menu, Alt+F4) are refused: its own commands close it.
  TBorderIcons BorderIcons() const { return icons_; }
  void SetBorderIcons(TBorderIcons icons);
  TPosition Position = poDesigned;

  void SetVisible(bool visible) override;
  // Asks the form to close: OnCloseQuery, then OnClose with the default action for its kind.
  void Close();
  // Shows the form modally and returns its ModalResult once a control or the handler set it.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result);
  bool Modal() const { return modal_; }
  // Frees the form once the events that are running have finished.
  void Release();
  // The control gets the keyboard back, its text selected, when the form is next activated,
  // after OnActivate: a dialog that refused what a box holds and said why in a message keeps that
  // box for the correction, although the desktop activates the dialog again once the message has
  // gone and its OnActivate would give the keyboard to its first box. Forgotten once applied, when
  // the form is hidden, and when it is left while another control has the keyboard.
  void KeepFocusAtNextActivation(TControl* control);

  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);
  bool Active() const;

  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

  // The document windows of a frame, in the order they were opened.
  TForm* ActiveMDIChild() const;
  int MDIChildCount() const;
  TForm* MDIChildren(int index) const;
  // Cascade keeps each document window's size; Tile shares the workspace out between them.
  void Cascade();
  void Tile();
  void Next();
  // A frame's offset between cascaded document windows: one title bar with its frame.
  int MDICascadeStep() const;
  // The visible part of a frame's document workspace, in its own coordinates.
  TRect MDIClientArea() const;
  // How much taller the window is on the desk than Height() says: the window manager's title bar
  // and borders. Until this window has been framed, that of another framed window of the program
  // (the desk frames them alike); before any, the style's title bar and thin borders.
  int FrameExtraHeight() const;
  // The same across: the borders left and right of the window, as the desk draws them.
  int FrameExtraWidth() const;

  // The desktop shows the window: it is mapped and exposed, so what is painted now reaches the
  // screen. For a while after Show it is not: the desktop maps a new window and asks for its
  // first paint in its own time, through events.
  bool OnScreen() const;

  // Lets the desktop move the window with the mouse, as a drag of its caption would (for a
  // window without one); call it while the left button is held. False when the desktop does not
  // offer it (the window then stays where it is).
  bool StartSystemMove();

  // The form's OnKeyDown and OnKeyUp see the keys of its controls before they do; a handler
  // that sets the key to 0 keeps it from the control.
  bool KeyPreview = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // The top-level Qt window of the form (inside the frame's sub-window for a document window).
  QMainWindow* Window() const;
  QMdiArea* MdiArea() const;

  bool WidgetEvent(QWidget* source, QEvent* event) override;
  // Runs OnCloseQuery (and, for a frame, that of each document window); true allows closing.
  virtual bool CloseQuery();
  // Every form that exists, for looking up a form from its window.
  static const std::vector<TForm*>& AllForms();
  // The windows that a modal form closed a moment ago covered paint themselves again (window
  // system events other than input are handled until the desktop uncovers them, a fifth of a
  // second at most). For a long operation that starts right after such a dialog's OK and holds
  // the event loop: the closed dialog would otherwise stay on the screen until the loop runs.
  static void RepaintUnderClosedModal();
  // Windows placed or sized between being shown and being framed by the desk go where their
  // frames were meant to stand. For a moment when the desk has framed the windows shown so far
  // (the main window's first activation).
  static void SettleFramePlaces();

 protected:
  void CaptionChanged() override;
  void AlignedRemainder(const TRect& rest) override;

 private:
  void ApplyWindowFlags();
  // A tool window on the desk of its own (not a document window inside the frame).
  bool FloatingToolWindow() const;
  // A dialog's width holds its title whole.
  void FitTitle();
  bool HandleClose();
  void MdiActivated(QMdiSubWindow* window);
  // Gives the keyboard to the box KeepFocusAtNextActivation named, once.
  void GiveKeptFocus();

  struct FormImpl;
  FormImpl* f_;
  TFormStyle style_;
  TFormBorderStyle border_;
  TBorderIcons icons_ = TBorderIcons::All();
  TMainMenu* menu_ = nullptr;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool released_ = false;
  bool destroyFired_ = false;
};

// Creates a form and runs its AfterConstruction (OnCreate).
template <class T, class... Args>
T* NewForm(Args&&... args) {
  T* form = new T(std::forward<Args>(args)...);
  form->AfterConstruction();
  return form;
}
