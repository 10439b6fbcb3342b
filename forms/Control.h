#pragma once
// TControl: a component with a window on screen. Positions are design pixels; Qt scales its
// device-independent pixels to the screen, so a 96-dpi design keeps its proportions.

#include "forms/Component.h"
#include "forms/Types.h"

class QWidget;
class QEvent;
class QKeyEvent;
class TForm;
class TPopupMenu;

class TControl : public TComponent {
 public:
  ~TControl() override;

  // The control's outer window, and the window its child controls are placed in.
  QWidget* Widget() const;
  virtual QWidget* ClientWidget() const;

  TControl* Parent() const { return parent_; }
  virtual void SetParent(TControl* parent);
  // The form this control is on (the control itself when it is a form).
  TForm* ParentForm() const;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }
  int ClientWidth() const;
  int ClientHeight() const;
  // Sizes the control so that its client area gets this size (a form's menu bar and frame
  // come on top).
  void SetClientSize(int width, int height);

  bool Visible() const;
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const;
  void SetEnabled(bool enabled);

  UnicodeString Caption() const { return caption_; }
  void SetCaption(const UnicodeString& caption);
  UnicodeString Hint() const { return hint_; }
  void SetHint(const UnicodeString& hint);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // The font of the control and of the controls on it that set none of their own; the name
  // goes through the font substitution table ("MS UI Gothic" and the like).
  void SetFont(const UnicodeString& name, int points);

  // Accepts files dropped from the desktop; they arrive through OnDropFiles.
  void SetAcceptFiles(bool accept);

  // imDisable keeps the desktop's input method away while the control has the keyboard.
  void SetImeMode(TImeMode mode);
  TImeMode ImeMode() const { return imeMode_; }

  // Asks for a repaint at the next chance, or at once (unless RepaintMustWait).
  void Invalidate();
  void Repaint();
  // A window the desk shows but has not framed yet: its frame, and so FrameExtraHeight, are a
  // guess until then.
  bool AwaitsFrame() const;
  // True while some control handles a resize of its window (its alignment and OnResize).
  static bool ResizeInProgress();
  // True while a paint event is handled. A repaint asked for then waits for the next paint: a
  // window painted again from inside its own paint gets a new back buffer on a desktop scaled
  // above 100 %, and the paint under way would go on into the one just freed.
  static bool PaintInProgress();
  // Either of the two: a repaint asked for now is only marked.
  static bool RepaintMustWait() { return ResizeInProgress() || PaintInProgress(); }
  void BringToFront();
  void SetFocus();
  bool Focused() const;
  TPoint ScreenToClient(TPoint screen) const;
  TPoint ClientToScreen(TPoint client) const;

  TPopupMenu* PopupMenu = nullptr;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  // Runs for every move over the control, with or without a button held (the hover marks of
  // the panels live on it), and for the moves of a drag that began on the control.
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TDropFilesEvent OnDropFiles;
  // The control had the keyboard and has lost it: to another control, or with its window to
  // another window (a click on a document while a tool window's box had it). Not for a menu that
  // opens over it, after which the keyboard comes back.
  TNotifyEvent OnExit;

  // Every event of the control's windows passes here first; true consumes it.
  virtual bool WidgetEvent(QWidget* source, QEvent* event);
  // Lays out the child controls that have an Align other than alNone.
  void AlignControls();
  // Runs the click: the handler, and whatever the control does on a click.
  virtual void Click();

 protected:
  explicit TControl(TComponent* AOwner);
  // Takes ownership of the control's window. The client window defaults to the same one.
  void AttachWidget(QWidget* widget);
  // The same for a control whose children go into an inner window.
  void AttachWidget(QWidget* outer, QWidget* client);
  // The text shown by the control's window changed.
  virtual void CaptionChanged() {}
  // Runs the key handlers for a key meant for this control; true when a handler took it.
  bool KeyEvent(QKeyEvent* event);
  // Receives what is left of the client area once the aligned children have their places.
  virtual void AlignedRemainder(const TRect& /*rest*/) {}
  // Puts the input-method setting on the control's windows; controls whose windows switch their
  // input method on and off by themselves apply it again after doing so.
  virtual void ApplyImeMode();
  // A plain control turns a press and release of the left button over it into a click;
  // controls whose windows have their own click (buttons) turn that off.
  virtual bool SynthesizesClick() const { return true; }
  // A window placed or sized while the desk had not framed it yet is put where its frame was
  // meant to stand, now that the frame is known (TForm::SettleFramePlaces, FrameMoved).
  void SettleFramePlace();
  // A window shown for the first time goes where its frame is asked to stand now: it settles there
  // once framed, as a window placed after its framing does (SettleFramePlace).
  void SettleFramePlaceOnceFramed();
  // The window's frame moved on the desk (its framing among such moves): a place asked for at its
  // first showing, or kept while it was hidden, is settled now.
  void FrameMoved();
  // The window is about to be hidden. A desk that stops framing a window hands it back with its
  // inside where its frame stood, and the toolkit takes that for the window's place: shown again,
  // it would come up a title bar higher than it was. Its frame's place is kept, and taken again
  // once the desk frames it anew (FrameMoved), unless the window is placed meanwhile.
  void KeepFramePlaceWhileHidden();
  // The window is being shown: a frame's place kept while it was hidden is settled once the desk
  // has framed it.
  void WatchKeptPlace();

 private:
  // The frame goes to the place kept while the window was hidden, now that the desk has framed
  // it again; false while it has not.
  bool SettleKeptPlace();
  struct Impl;
  Impl* impl_;
  TControl* parent_ = nullptr;
  std::vector<TControl*> children_;
  UnicodeString caption_;
  UnicodeString hint_;
  TAlign align_ = alNone;
  TCursor cursor_ = crDefault;
  TColor color_ = clBtnFace;
  TImeMode imeMode_ = imDontCare;
  bool pressed_ = false;
  // The key of the last press that typed into this box, for a release that comes without it.
  std::uint16_t typingKey_ = 0;
  bool visible_ = true;
};
