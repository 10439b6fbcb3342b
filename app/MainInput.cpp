// The frame's input hooks: keys that must not reach the menu bar, pen and touch pointers, the
// tablet feed, the application losing and regaining the user, key forwarding from the tool
// windows, the first activation and the double click on the empty workspace.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "brush/Tablet.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "foundation/SystemServices.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/PointerInput.h"
#include "platform/TabletInput.h"
#include "platform/qt/KeyMap.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWindow>

namespace {

// An Alt released sooner than this after the window's key time belongs to the menu bar.
constexpr std::uint32_t kAltMenuTapMs = 400;
// Main window messages of the tablet status text.
constexpr int kPenTabletInformation = 24;
constexpr int kPenNotRecognized = 25;

std::int32_t PenId(const QPointingDevice* device) {
  return static_cast<std::int32_t>((device != nullptr ? device->systemId() : 1) & 0xFFFF);
}

// Sees every event of the application before its receiver. Window-bound input (keys, mouse
// buttons) reaches a top-level window's own object first and the widgets after it, so it is
// taken there, once; proximity reaches the application object only. Pens and fingers over a
// document come from its paint box, which holds them from press to release wherever they go.
class InputFilter : public QObject {
 public:
  explicit InputFilter(TMainForm* form) : form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return watched->isWindowType() && Key(static_cast<QKeyEvent*>(event));
      case QEvent::TabletLeaveProximity:
        if (watched == QCoreApplication::instance()) {
          TPointerMessage m;
          m.kind = TPointerMessage::Leave;
          m.type = TPointerMessage::Pen;
          m.id = PenId(static_cast<QTabletEvent*>(event)->pointingDevice());
          form_->HandlePointerMessage(form_->ActiveChild(), m);
        }
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        if (watched->isWindowType()) MouseButton(static_cast<QMouseEvent*>(event));
        return false;
      case QEvent::MouseButtonDblClick:
        if (form_->MdiArea() != nullptr && watched == form_->MdiArea()->viewport() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          form_->FormDblClick(form_);
        }
        return false;
      default:
        return false;
    }
  }

 private:
  bool Key(QKeyEvent* e) {
    // Held keys repeat; only a repeated press can matter (Alt and Space held together).
    if (e->type() == QEvent::KeyRelease && e->isAutoRepeat()) return false;
    const int vk = plat::VirtualKeyFromEvent(*e);
    if (vk == 0) return false;
    return form_->AppKeyMessage(e->type() == QEvent::KeyPress, vk,
                                (e->modifiers() & Qt::AltModifier) != 0);
  }

  void MouseButton(QMouseEvent* e) {
    const bool press = e->type() == QEvent::MouseButtonPress;
    if (e->button() == Qt::LeftButton) {
      form_->LogInputMessage(press ? TMainForm::kMsgLButtonDown : TMainForm::kMsgLButtonUp);
    } else if (e->button() == Qt::RightButton) {
      form_->LogInputMessage(press ? TMainForm::kMsgRButtonDown : TMainForm::kMsgRButtonUp);
    }
  }

  TMainForm* form_;
};

std::wstring Fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return reru::Utf8ToWide(buffer);
}

std::wstring Int(long long v) { return std::to_wstring(v); }

}  // namespace

void TMainForm::InstallInputHooks() {
  if (inputFilter_ == nullptr && QCoreApplication::instance() != nullptr) {
    inputFilter_ = new InputFilter(this);
    QCoreApplication::instance()->installEventFilter(inputFilter_);
    // Pen and touch pointers now reach the frame from any window of the program.
    plat::SetPointerInputAvailable(true);
  }
  if (tabletListener_ == 0) {
    tabletListener_ = plat::AddTabletListener([this](const plat::TabletMessage& m) {
      if (m.kind == plat::TabletMessage::Kind::Packet) {
        LogInputMessage(kMsgTabletPacket);
      } else {
        LogInputMessage(kMsgTabletProximity, m.entering);
      }
      HandleTabletPacket(ActiveChild(), m);
    });
  }
  if (Application != nullptr) {
    Application->OnRestore = [this](TObject*) { AppRestore(); };
    Application->OnDeactivate = [this](TObject*) { AppDeactivate(); };
  }
}

void TMainForm::RemoveInputHooks() {
  if (inputFilter_ != nullptr) {
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::instance()->removeEventFilter(inputFilter_);
    }
    delete inputFilter_;
    inputFilter_ = nullptr;
  }
  if (tabletListener_ != 0) {
    plat::RemoveTabletListener(tabletListener_);
    tabletListener_ = 0;
  }
  if (Application != nullptr && MainForm == this) {
    Application->OnRestore = nullptr;
    Application->OnDeactivate = nullptr;
  }
}

// --- Keys --------------------------------------------------------------------------------------

bool TMainForm::AppKeyMessage(bool press, int vk, bool altHeld) {
  TShellHooks& hooks = ShellHooks();
  // The document window's key table takes the keys held at the end of a command from the
  // keyboard (the Ctrl and Z of an undo); let go where the window does not hear it (the frame has
  // the keyboard after a save, a dialog is up), a key stayed held there for good, and the tools
  // took every later press for one with keys held.
  if (!press) {
    if (TMDIChild* child = ActiveChild()) {
      if (const std::uint32_t mask = hooks.childInput->KeyUpElsewhere(*child, vk)) UpdateForms(mask);
    }
  }
  // While a dialog or message box is up, every key is its own.
  if (QGuiApplication::modalWindow() != nullptr) return false;
  const bool alt = altHeld || vk == plat::kVkMenu || plat::KeyDown(plat::kVkMenu);
  // The 3D editor sees plain key-downs first.
  if (press && !alt && hooks.toolWindows->Object3DHandleKey(vk)) return true;
  TMDIChild* child = ActiveChild();
  if (child == nullptr) return false;
  IChildInput& input = *hooks.childInput;
  if (press) {
    // Alt and Space held together belong to the document (the hand tool), not to a menu.
    const bool space = vk == plat::kVkSpace || plat::KeyDown(plat::kVkSpace);
    if (!alt || !space || (vk != plat::kVkMenu && vk != plat::kVkSpace)) return false;
    // Kept from the windows, so the key state is recorded here.
    plat::SetKeyDown(vk, true);
    input.KeyDown(*child, vk);
    input.UpdateCursor(*child);
    return true;
  }
  if (vk != plat::kVkMenu) return false;
  // A short tap of Alt opens the menu bar; a longer hold (the hand tool's rotation and the
  // like) ends in the document without activating the menu bar.
  if (plat::TickMs() - input.KeyTime(*child) <= kAltMenuTapMs) return false;
  plat::SetKeyDown(plat::kVkMenu, false);
  input.KeyUp(*child, plat::kVkMenu);
  input.UpdateCursor(*child);
  return true;
}

void TMainForm::ForwardKeyDown(int vk) {
  TMDIChild* child = ActiveChild();
  TShellHooks& hooks = ShellHooks();
  if (child == nullptr || hooks.toolWindows->LayerPanelHighlighted()) return;
  IChildInput& input = *hooks.childInput;
  UpdateForms(input.KeyDown(*child, vk));
  input.UpdateCursor(*child);
  input.UpdateCaption(*child);
  hooks.toolWindows->AfterForwardedKey(false);
}

void TMainForm::ForwardKeyUp(int vk) {
  TMDIChild* child = ActiveChild();
  TShellHooks& hooks = ShellHooks();
  if (child == nullptr || hooks.toolWindows->LayerPanelHighlighted()) return;
  IChildInput& input = *hooks.childInput;
  UpdateForms(input.KeyUp(*child, vk));
  input.UpdateCursor(*child);
  input.UpdateCaption(*child);
  hooks.toolWindows->AfterForwardedKey(true);
}

void TMainForm::UpdateAfterCommand() {
  if (!FReady) return;
  TShellHooks& hooks = ShellHooks();
  if (TMDIChild* child = ActiveChild()) {
    hooks.childInput->AfterCommand(*child);
    hooks.childInput->FormResize(*child);
  }
  hooks.toolWindows->RefreshNavigator();
  hooks.childPanels->RefreshUndoButtons();
}

void TMainForm::UpdateAfterLayerChange() {
  TMDIChild* child = ActiveChild();
  if (child == nullptr) return;
  // The window refreshes the layers, the floating display and the panels by the mask it gets.
  child->CancelPendingMove();
  TShellHooks& hooks = ShellHooks();
  hooks.childPanels->RefreshUndoButtons();
  hooks.childPanels->RefreshToolOptions();
}

// --- Pen and touch -----------------------------------------------------------------------------

void TMainForm::HandlePointerMessage(TMDIChild* child, const TPointerMessage& m) {
  if (!FReady || !FTabletPC.IsReady() || !FConfig.UsesPointerInput()) return;
  TShellHooks& hooks = ShellHooks();
  IDebugLog& log = *hooks.debugLog;
  static const wchar_t* const kTypeNames[] = {L"", L"PT_POINTER", L"PT_TOUCH", L"PT_PEN",
                                              L"PT_MOUSE", L"PT_TOUCHPAD"};
  const int typeIndex = std::clamp(static_cast<int>(m.type), 0, 5);
  if (log.LogMessages()) {
    const int message = m.kind == TPointerMessage::Leave  ? kMsgPointerLeave
                        : m.kind == TPointerMessage::Down ? kMsgPointerDown
                                                          : kMsgPointerUpdate;
    LogMessageBreak(message);
    std::wstring line = message == kMsgPointerLeave  ? L"WM_POINTERLEAVE"
                        : message == kMsgPointerDown ? L"WM_POINTERDOWN"
                                                     : L"WM_POINTERUPDATE";
    line += L" (";
    line += kTypeNames[typeIndex];
    if (message == kMsgPointerLeave) {
      line += L")";
    } else {
      // Screen pixels, the same in hundredths of a millimetre at 96 pixels an inch, the pen
      // pressure of 1024 and the pointer's id.
      const long long x = std::lround(m.screenX);
      const long long y = std::lround(m.screenY);
      line += L"): (" + Int(x) + L"," + Int(y) + L") - (" + Int(x * 2540 / 96) + L"," +
              Int(y * 2540 / 96) + L") - " +
              Int(m.type == TPointerMessage::Pen ? m.pressure : 0) + L"/1024 - [id:" +
              Int(m.id) + L"]";
    }
    log.Line(line);
  }

  reru::CMangaControl& control = *hooks.control;
  if (m.type == TPointerMessage::Pen) {
    if (m.kind == TPointerMessage::Leave) {
      // The mouse and fingers draw again: while these flags stand, the brush takes mouse
      // samples for copies of the pen's and drops them.
      control.pointerPressure = 1.0;
      control.pointerPen = 0;
      control.pointerPenOver = 0;
      FPenViaPointer = false;
      return;
    }
    const double pressure = std::clamp(m.pressure / double(plat::kMaxPointerPressure), 0.0, 1.0);
    control.pointerPen = 1;
    control.pointerPressure = pressure;
    FPenViaPointer = pressure > 0;
    if (child == nullptr) return;
    control.pointerPenOver = 1;
    const QPointF at = child->ClientWidget()->mapFromGlobal(QPointF(m.screenX, m.screenY));
    hooks.childInput->PointerPenSample(*child, at.x(), at.y(), pressure, m.eraser ? -1.0 : 1.0,
                                       m.id);
    return;
  }
  if (m.type != TPointerMessage::Touch || child == nullptr) return;
  // Touch goes to the document controller directly; a contact ends when it is lifted.
  const QPointF at = child->ClientWidget()->mapFromGlobal(QPointF(m.screenX, m.screenY));
  switch (m.kind) {
    case TPointerMessage::Down: hooks.childInput->TouchDown(*child, at.x(), at.y(), m.id); break;
    case TPointerMessage::Update: hooks.childInput->TouchMove(*child, at.x(), at.y(), m.id); break;
    case TPointerMessage::Up:
    case TPointerMessage::Leave: hooks.childInput->TouchUp(*child, at.x(), at.y(), m.id); break;
  }
  log.PointerState();
}

void TMainForm::TabletClientPoint(TMDIChild& child, double& x, double& y, double& pressure,
                                  double& altitude) {
  CTablet* device = FTablet != nullptr ? FTablet->Device() : nullptr;
  if (device == nullptr) {
    x = y = pressure = altitude = 0;
    return;
  }
  const QPointF at = child.ClientWidget()->mapFromGlobal(QPointF(device->GetX(), device->GetY()));
  x = at.x();
  y = at.y();
  pressure = device->GetPressure();
  altitude = device->GetAltitude();
}

void TMainForm::HandleTabletPacket(TMDIChild* child, const plat::TabletMessage& message) {
  if (FTablet == nullptr || !FTablet->IsOpen() || !FConfig.UsesWinTab()) return;
  CTablet* device = FTablet->Device();
  if (device == nullptr) return;
  // The tablet may have heard the message already; reading it twice changes nothing.
  const bool reported = device->HandleMessage(message);
  TShellHooks& hooks = ShellHooks();
  // One toolkit tablet event feeds both the tablet and the pointer pen: where the pointer path
  // is heard, the document takes its samples from there only, or each would be drawn twice.
  const bool pointerHeard = FReady && FTabletPC.IsReady() && FConfig.UsesPointerInput();
  if (reported && child != nullptr && !pointerHeard) {
    double x = 0, y = 0, pressure = 0, altitude = 0;
    TabletClientPoint(*child, x, y, pressure, altitude);
    hooks.childInput->TabletPenSample(*child, x, y, pressure, altitude);
  }
  if (!reported || !FTablet->IsOpen()) return;
  if (child == nullptr) {
    if (device->IsInProximity()) {
      SetStatusText2(MessageTextU(kPenTabletInformation) + L" : " + L" p " +
                     Int(device->GetRawPressure()) + L"/" + Int(device->GetMaxPressure()) +
                     L"   x " + Fixed(device->GetX(), 2) + L"   y " + Fixed(device->GetY(), 2) +
                     L"   alt " + Fixed(device->GetAltitude(), 3));
    } else {
      SetStatusText2(MessageTextU(kPenNotRecognized));
    }
  }
  FollowPenEnd(child, device->GetAltitude());
}

void TMainForm::FollowPenEnd(TMDIChild* child, double altitude) {
  TShellHooks& hooks = ShellHooks();
  const TChildInputState state = child != nullptr ? hooks.childInput->State(*child) : TChildInputState{};
  reru::CMangaTool& tool = reru::GetMangaTool();
  if (FEraserSwitched) {
    if (state.drawing || altitude < 0) return;
    tool.kind = toolBeforeEraser_;
    tool.brushVariant = brushVariantBeforeEraser_;
    hooks.toolWindows->ShowPenEndTool(false);
    FEraserSwitched = false;
    return;
  }
  if (state.dragging || FConfig.TailMode != 1 || altitude >= 0) return;
  toolBeforeEraser_ = tool.kind;
  brushVariantBeforeEraser_ = tool.brushVariant;
  // The selection pen keeps its tool: its brushes already paint the mask.
  if (!hooks.system->SelectPenMode()) tool.SetEraser();
  hooks.toolWindows->ShowPenEndTool(true);
  FEraserSwitched = true;
}

bool TMainForm::ReinitTablet() {
  if (FTablet == nullptr) return false;
  if (TMDIChild* child = ActiveChild(); child != nullptr && ShellHooks().childInput->State(*child).drawing) {
    return false;
  }
  const reru::TCursorHandle previous = reru::SetWaitCursor();
  FTablet->Reopen(FConfig.TabletMode, FConfig.TabletHQ);
  reru::RestoreCursor(previous);
  return true;
}

// --- The debug log -----------------------------------------------------------------------------

void TMainForm::LogMessageBreak(int message) {
  if (message != lastLoggedMessage_) ShellHooks().debugLog->Line(L"");
  lastLoggedMessage_ = message;
}

void TMainForm::LogInputMessage(int message, bool entering) {
  IDebugLog& log = *ShellHooks().debugLog;
  if (!log.LogMessages() || !FReady) return;
  const wchar_t* text = nullptr;
  switch (message) {
    case kMsgTabletPacket: text = L"WT_PACKET"; break;
    case kMsgTabletProximity: text = entering ? L"WT_PROXIMITY (Enter)" : L"WT_PROXIMITY (Leave)"; break;
    case kMsgLButtonDown: text = L"WM_LBUTTONDOWN"; break;
    case kMsgLButtonUp: text = L"WM_LBUTTONUP"; break;
    case kMsgRButtonDown: text = L"WM_RBUTTONDOWN"; break;
    case kMsgRButtonUp: text = L"WM_RBUTTONUP"; break;
    default: return;
  }
  LogMessageBreak(message);
  log.Line(text);
}

// --- The application and the frame -------------------------------------------------------------

void TMainForm::AppRestore() {
  ReinitTablet();
  if (TMDIChild* child = ActiveChild()) ShellHooks().childInput->ResetInput(*child, true);
}

void TMainForm::AppDeactivate() {
  TMDIChild* child = ActiveChild();
  if (child == nullptr) return;
  TShellHooks& hooks = ShellHooks();
  hooks.childPanels->UpdateAfterEdit();
  // Keys released while another program has the keyboard never arrive.
  hooks.childInput->ResetInput(*child, true);
}

void TMainForm::FormActivate(TObject*) {
  if (FFirstActivation) {
    // Marked done before it starts: the work below handles events (the open path's progress
    // window, the recovery question), and an activation among them would start it all again,
    // opening the file once more at every pass.
    FFirstActivation = false;
    OfferWindowBack();
    TShellHooks& hooks = ShellHooks();
    if (reru::GetLanguage() != 0) hooks.frame->TranslateForms();
    if (!FCommandLine.empty()) {
      std::error_code error;
      const std::filesystem::path first(reru::WideToUtf8(FCommandLine.front()));
      if (std::filesystem::is_regular_file(first, error)) OpenFile(FCommandLine.front(), true);
    }
    hooks.frame->RecoverAutoSave();
    VoiceNotice(2);
    FStartUpDone = true;
  }
  // Keys let go while a dialog or another program had the keyboard never reached the document:
  // its key table starts again from the keys held now.
  if (TMDIChild* child = ActiveChild()) ShellHooks().childInput->AfterCommand(*child);
}

void TMainForm::FormDblClick(TObject*) {
  const std::filesystem::path last(reru::WideToUtf8(FConfig.LastOpenFile));
  ShellHooks().frame->OpenWithDialog(reru::Utf8ToWide(last.parent_path().string()));
}
