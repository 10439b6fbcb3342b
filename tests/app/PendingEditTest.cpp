// A transform or a move of selected pixels still pending on one layer while the user does
// something else: a press in the layer panel, its buttons, blend list, opacity bar and check
// boxes, the Layer commands, another document window, undo and redo by command and by key,
// closing. Each either finishes the pending edit first (asking when it was
// changed) or does nothing; the lifted pixels never go missing, and undoing every step gives back
// the picture as it was opened.

#include "tests/app/StartUpWindowsCleanUp.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/ChildController.h"
#include "app/FormRegistry.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "panels/tools/LayerListView.h"
#include "panels/tools/LayerWin.h"
#include "platform/MessageBox.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"
#include "tests/app/MainFormFixture.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
const std::wstring kDrawn = L"drawn";
const std::wstring kAdded = L"added";

enum class Pending { kFreeUnchanged, kFreeChanged, kMesh, kMove };
enum class Action { kRowPress, kCurrentRowPress, kEyePress, kAddButton, kDeleteButton, kMenuAdd, kMenuDelete,
                    kOtherWindow, kUndo, kRedo, kBlendList, kOpacityBar, kLockBox, kProtectBox };

const char* Name(Pending p) {
  switch (p) {
    case Pending::kFreeUnchanged: return "unchanged free transform";
    case Pending::kFreeChanged: return "changed free transform";
    case Pending::kMesh: return "mesh transform";
    case Pending::kMove: return "floating move";
  }
  return "?";
}

const char* Name(Action a) {
  switch (a) {
    case Action::kRowPress: return "press on the other layer's row";
    case Action::kCurrentRowPress: return "press on the current row";
    case Action::kEyePress: return "press on the current layer's eye";
    case Action::kAddButton: return "add button";
    case Action::kDeleteButton: return "delete button";
    case Action::kMenuAdd: return "Layer > Add";
    case Action::kMenuDelete: return "Layer > Delete";
    case Action::kOtherWindow: return "another document window";
    case Action::kUndo: return "undo";
    case Action::kRedo: return "redo";
    case Action::kBlendList: return "a mode chosen in the blend list";
    case Action::kOpacityBar: return "a drag of the opacity bar";
    case Action::kLockBox: return "a click on Lock";
    case Action::kProtectBox: return "a click on Lock Alpha";
  }
  return "?";
}

// A transform the user changed (a mesh counts as changed from the start) asks; an unchanged one
// is dropped and a floating move is fixed without a word.
bool Asks(Pending p) { return p == Pending::kFreeChanged || p == Pending::kMesh; }

class PendingEdit : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    reru::GetMangaTool().SetRuler();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    previousFactory_ = InstallChildControllerFactory(nullptr);
    plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      asked_.push_back(r.text);
      if (IsApplyQuestion(r.text)) {
        askedWith_.push_back(form_->ActiveChild());
        if (applyAnswers_.empty()) return static_cast<int>(plat::kMsgCancel);
        const int answer = applyAnswers_.front();
        applyAnswers_.pop_front();
        return answer;
      }
      // Deleting is confirmed; a question to save is answered No.
      return static_cast<int>(r.buttons == plat::MsgButtons::OkCancel ? plat::kMsgOk : plat::kMsgNo);
    });
    form_->SetBounds(0, 0, 1000, 800);
    form_->Show();
    form_->FReady = true;
    ASSERT_NE(FormLayer, nullptr);
    FormLayer->SetBounds(0, 0, 260, 400);
    FormLayer->Show();
    Pump();
  }
  void TearDown() override {
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    InstallChildControllerFactory(previousFactory_);
    FreeStartUpWindows();
    MainFormFixture::TearDown();
    reru::GetMangaTool().Reset();
  }
  std::wstring ApplyText() const { return form_->MessageTextU(28); }
  // "Apply Transform?" and, below it, the document it is about.
  bool IsApplyQuestion(const std::wstring& text) const { return text.starts_with(ApplyText() + L"\n\n"); }
  int ApplyQuestions() const {
    int n = 0;
    for (const std::wstring& text : asked_) n += IsApplyQuestion(text) ? 1 : 0;
    return n;
  }
  // The window manager's activation of a document window as the frame's watch timer hears it: the
  // window starts afresh, its input reset.
  void Activate(TMDIChild* child) {
    if (form_->ActiveChild() != child) {
      child->Show();
      child->SetFocus();
      Pump();
    }
    ASSERT_EQ(form_->ActiveChild(), child);
    form_->TimerWatchTimer(form_);
  }

  // Two 32-bit layers: "drawn" at the bottom with a block inside the selection and a dot outside
  // it, and an empty "added" above it; "drawn" is current, as after making the first layer
  // current again.
  TMDIChild* OpenPicture() {
    TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
    child->SetBounds(0, 0, 600, 450);
    Pump();
    auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
    engine->NewDocument(kWidth, kHeight, reru::CMangaLayer::k32bpp);
    reru::CMangaLayer* drawn = engine->GetLayer(0);
    drawn->SetName(kDrawn);
    for (int y = 20; y < 50; ++y)
      for (int x = 20; x < 60; ++x) drawn->GetTile32().SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 3 + y));
    for (int y = 70; y < 80; ++y)
      for (int x = 150; x < 160; ++x) drawn->GetTile32().SetPixel(x, y, 0xFF2040F0u);
    drawn->Update();
    int at = 0;
    engine->AddLayer32(at, false)->SetName(kAdded);
    engine->SetCurrentLayer(0);
    engine->TakeLayerBackup();
    child->SetEngine(engine.release());
    Pump();
    reru::CImageTile8& mask = child->Document()->GetSelects().ActiveItem()->GetImage();
    for (int y = 10; y < 60; ++y)
      for (int x = 10; x < 70; ++x) mask.SetPixel(x, y, 255);
    opened_.Copy(child->Document()->GetLayer(0)->GetTile32());
    FormLayer->FormResize(FormLayer);
    // The tool windows show the document as after an open, whenever the frame's watch timer
    // heard of its window.
    Activate(child);
    ShellHooks().toolWindows->ShowActiveDocument(child);
    return child;
  }

  void Begin(TMDIChild* child, Pending pending) {
    reru::CMangaViewFloating& floating = *child->View().GetFloating();
    switch (pending) {
      case Pending::kFreeUnchanged: form_->BeginTransform(0); break;
      case Pending::kFreeChanged:
        form_->BeginTransform(0);
        floating.SetMoveX(7);
        floating.SetMoveY(3);
        break;
      case Pending::kMesh: form_->BeginTransform(1); break;
      case Pending::kMove:
        // A move-tool drag of the selected pixels, let go: the move waits to be fixed.
        floating.BeginMove(true, false);
        floating.MoveBy(6, 4);
        child->Event().GetMouse()->moveFloating = 1;
        break;
    }
    ASSERT_TRUE(floating.IsActive() || floating.IsMoving());
    // The pixels are lifted off the layer.
    ASSERT_EQ(child->Document()->GetLayer(0)->GetTile32().GetPixel(30, 30) >> 24, 0u);
  }

  bool StillPending(TMDIChild* child) {
    const reru::CMangaViewFloating& floating = *child->View().GetFloating();
    return floating.IsActive() || floating.IsMoving() || child->Event().GetMouse()->moveFloating != 0;
  }

  // A key pressed and let go where the desktop sends it: the widget with the focus in the frame.
  void Key(int code, Qt::KeyboardModifiers mods) {
    QWidget* top = form_->Window();
    QWidget* focus = top->focusWidget();
    QWidget* target = focus != nullptr ? focus : top;
    QKeyEvent press(QEvent::KeyPress, code, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, mods);
    QApplication::sendEvent(target, &release);
    // The toolkit keeps the modifiers of the last key it delivered: a key without them, off every
    // form, puts them back.
    QWidget elsewhere;
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &plain);
  }

  // Rows run from the top layer down.
  int RowY(int row) const { return FormLayer->Panel->Height() + row * reru::CMangaViewLayer::RowHeight + 20; }
  void Press(int x, int y) {
    FormLayer->FormMouseDown(FormLayer, mbLeft, TShiftState(), x, y);
    FormLayer->FormMouseUp(FormLayer, mbLeft, TShiftState(), x, y);
  }

  void Run(Action action, TMDIChild* child) {
    switch (action) {
      case Action::kRowPress: Press(120, RowY(0)); break;
      case Action::kCurrentRowPress: Press(120, RowY(1)); break;
      case Action::kEyePress: Press(10, RowY(1)); break;
      case Action::kAddButton: FormLayer->SpeedButtonAdd32->OnClick(FormLayer->SpeedButtonAdd32); break;
      case Action::kDeleteButton: FormLayer->SpeedButtonRemove->OnClick(FormLayer->SpeedButtonRemove); break;
      case Action::kMenuAdd: form_->ActionLayerAdd32Execute(form_); break;
      case Action::kMenuDelete: form_->ActionLayerDeleteExecute(form_); break;
      case Action::kOtherWindow: {
        other_ = form_->NewDocumentWindow(L"Untitled");
        auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
        engine->NewDocument(80, 60, reru::CMangaLayer::k32bpp);
        other_->SetEngine(engine.release());
        Activate(other_);
        // The layer panel now works on the other document.
        FormLayer->SpeedButtonAdd32->OnClick(FormLayer->SpeedButtonAdd32);
        EXPECT_EQ(other_->Document()->GetLayers().Count(), 2);
        // A key held as the user went away: coming back starts the window afresh.
        child->Event().GetKeyState()->KeyDown('Z');
        Activate(child);
        EXPECT_TRUE(child->Event().NoKeys()) << "coming back did not reset the window's input";
        break;
      }
      case Action::kUndo: form_->ActionEditUndoExecute(form_); break;
      case Action::kRedo: form_->ActionEditRedoExecute(form_); break;
      case Action::kBlendList:
        FormLayer->ComboBoxBlend->SetItemIndex(kChosenBlend);
        FormLayer->ComboBoxBlend->OnSelect(FormLayer->ComboBoxBlend);

        break;
      case Action::kOpacityBar:
        FormLayer->PaintBoxAlphaMouseDown(FormLayer, mbLeft, TShiftState(), 40, 8);
        FormLayer->PaintBoxAlphaMouseMove(FormLayer, TShiftState(), 30, 8);
        FormLayer->PaintBoxAlphaMouseUp(FormLayer, mbLeft, TShiftState(), 30, 8);
        break;
      // A click toggles the box, and the box runs its command.
      case Action::kLockBox: FormLayer->CheckBoxLock->SetChecked(!FormLayer->CheckBoxLock->Checked()); break;
      case Action::kProtectBox:
        FormLayer->CheckBoxProtect->SetChecked(!FormLayer->CheckBoxProtect->Checked());
        break;
    }
  }
  static constexpr int kChosenBlend = 2;

  // What the action does to the document once it went ahead.
  static bool Ran(Action action, const reru::CMangaEngine& document) {
    switch (action) {
      case Action::kRowPress: return document.GetLayers().ActiveIndex() == 1;
      case Action::kEyePress: return !document.GetLayer(0)->Visible();
      case Action::kAddButton:
      case Action::kMenuAdd: return document.GetLayers().Count() == 3;
      case Action::kDeleteButton:
      case Action::kMenuDelete: return document.GetLayers().Count() == 1;
      case Action::kBlendList:
        return TFormLayer::BlendIndexOf(*document.GetLayer(0)) == kChosenBlend;
      case Action::kOpacityBar: return document.GetLayer(0)->GetAlpha() < 255;
      case Action::kLockBox: return document.GetLayer(0)->Locked();
      case Action::kProtectBox: return document.GetLayer(0)->ProtectAlpha();
      default: return true;
    }
  }
  // Actions that change the document, which a cancelled question must keep from going ahead.
  static bool Structural(Action action) {
    return action != Action::kCurrentRowPress && action != Action::kOtherWindow && action != Action::kUndo &&
           action != Action::kRedo;
  }
  // The layer panel's controls show the current layer as it is.
  static void ExpectPanelShows(const reru::CMangaLayer& layer) {
    EXPECT_EQ(FormLayer->ComboBoxBlend->ItemIndex(), TFormLayer::BlendIndexOf(layer)) << "the blend list";
    EXPECT_EQ(int(FormLayer->opacityBar.GetValue(0)), layer.GetAlpha()) << "the opacity bar";
    EXPECT_EQ(FormLayer->LabelAlphaValue->Caption(), TFormLayer::OpacityText(layer.GetAlpha()));
    EXPECT_EQ(FormLayer->CheckBoxLock->Checked(), layer.Locked()) << "Lock";
    EXPECT_EQ(FormLayer->CheckBoxProtect->Checked(), layer.ProtectAlpha()) << "Lock Alpha";
    EXPECT_EQ(FormLayer->CheckBoxClipping->Checked(), layer.IsClipping()) << "Clipping";
  }

  static const reru::CMangaLayer* Named(const reru::CMangaEngine& document, const std::wstring& name) {
    for (int i = 0; i < document.GetLayers().Count(); ++i)
      if (document.GetLayer(i)->GetName() == name) return document.GetLayer(i);
    return nullptr;
  }
  // Pixels of the layer that differ from the picture as opened; -1 without the layer.
  int Differences(const reru::CMangaLayer* layer) const {
    if (layer == nullptr) return -1;
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += layer->GetTile32().GetPixel(x, y) != opened_.GetPixel(x, y) ? 1 : 0;
    return n;
  }
  static int Ink(const reru::CMangaLayer* layer) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += layer->GetTile32().GetPixel(x, y) >> 24 != 0 ? 1 : 0;
    return n;
  }

  std::vector<std::wstring> asked_;
  // The active document window as each "Apply Transform?" was asked.
  std::vector<TMDIChild*> askedWith_;
  std::deque<int> applyAnswers_;
  reru::CImageTile32 opened_;
  TMDIChild* other_ = nullptr;
  TChildControllerFactory previousFactory_;
};

struct TCase {
  Pending pending;
  Action action;
  int answer;  // to "Apply Transform?", where it is asked
};

std::ostream& operator<<(std::ostream& out, const TCase& c) {
  const char* answer = c.answer == plat::kMsgYes ? "Yes" : c.answer == plat::kMsgNo ? "No" : "Cancel";
  return out << Name(c.pending) << " + " << Name(c.action) << " (" << answer << ")";
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  for (Pending p : {Pending::kFreeUnchanged, Pending::kFreeChanged, Pending::kMesh, Pending::kMove})
    for (Action a : {Action::kRowPress, Action::kCurrentRowPress, Action::kEyePress, Action::kAddButton,
                     Action::kDeleteButton, Action::kMenuAdd, Action::kMenuDelete, Action::kOtherWindow,
                     Action::kUndo, Action::kRedo, Action::kBlendList, Action::kOpacityBar, Action::kLockBox,
                     Action::kProtectBox}) {
      if (!Asks(p)) {
        cases.push_back({p, a, plat::kMsgNo});
        continue;
      }
      for (int answer : {int(plat::kMsgYes), int(plat::kMsgNo), int(plat::kMsgCancel)}) cases.push_back({p, a, answer});
    }
  return cases;
}

}  // namespace

TEST_F(PendingEdit, EveryActionFinishesThePendingEditFirstOrWaitsAndNoPixelIsLost) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(::testing::PrintToString(c));
    TMDIChild* child = OpenPicture();
    Begin(child, c.pending);
    asked_.clear();
    askedWith_.clear();
    applyAnswers_ = {c.answer};
    Run(c.action, child);
    reru::CMangaEngine& document = *child->Document();

    const bool asks = Asks(c.pending) && c.action != Action::kOtherWindow;
    EXPECT_EQ(ApplyQuestions(), asks ? 1 : 0);
    for (TMDIChild* front : askedWith_) EXPECT_EQ(front, child) << "asked with another window in front";
    if (asks && c.answer == plat::kMsgCancel) {
      // The user went back to the transform: it is still there and the command waited.
      EXPECT_TRUE(child->View().GetFloating()->IsActive());
      if (Structural(c.action)) {
        EXPECT_FALSE(Ran(c.action, document));
      }
      EXPECT_EQ(document.GetLayers().ActiveIndex(), 0);
      // The control that was clicked shows the layer as it is again.
      if (c.action >= Action::kBlendList) ExpectPanelShows(*document.GetLayer(0));
      child->CancelTransform();
    } else if (c.action != Action::kOtherWindow) {
      EXPECT_FALSE(StillPending(child)) << "the edit was finished before the action";
      EXPECT_TRUE(Ran(c.action, document));
      if (c.action >= Action::kBlendList) ExpectPanelShows(*document.GetCurrentLayer());
    }
    // Dropped (No, or an unchanged transform), the layer has its pixels back at once.
    const bool dropped = c.action != Action::kOtherWindow &&
                         (c.pending == Pending::kFreeUnchanged || (asks && c.answer == plat::kMsgNo));
    if (dropped && c.action != Action::kDeleteButton && c.action != Action::kMenuDelete) {
      EXPECT_EQ(Differences(Named(document, kDrawn)), 0);
    }
    // Whatever is left pending is finished as the user would, on the document's own window.
    if (child->View().GetFloating()->IsActive()) child->CancelTransform();
    child->CommitPendingMove();
    EXPECT_FALSE(StillPending(child));
    // Nothing selected went missing: the layer holds as much ink as it was opened with (a
    // transform's resampling may change values, never drop the picture).
    if (const reru::CMangaLayer* drawn = Named(document, kDrawn)) {
      EXPECT_GE(Ink(drawn), c.pending == Pending::kMesh ? 1200 : 1300) << "ink of the layer";
    }
    // Undo back to the start gives the picture as it was opened.
    for (int i = 0; i < 20 && child->UndoStep(false); ++i) {
    }
    EXPECT_EQ(document.GetLayers().Count(), 2);
    EXPECT_EQ(Differences(Named(document, kDrawn)), 0) << "after undoing every step";
    const reru::CMangaLayer* added = Named(document, kAdded);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Ink(added), 0);

    TObject::Free(child);
    if (other_ != nullptr) TObject::Free(other_);
    other_ = nullptr;
    Pump();
  }
}

// Closing a document with a pending edit: a changed transform asks whether to apply it, and once
// applied the document has a change to save; Cancel keeps the window. An unchanged transform is
// dropped without a word; a floating move is fixed and then counts as a change.
TEST_F(PendingEdit, ClosingAsksForAChangedPendingEditAndKeepsThePixels) {
  struct TCloseCase {
    Pending pending;
    int answer;
    bool closes;
    int applyQuestions;
    bool savesAsked;
  };
  const TCloseCase cases[] = {
      {Pending::kFreeUnchanged, plat::kMsgNo, true, 0, false},
      {Pending::kFreeChanged, plat::kMsgYes, true, 1, true},
      {Pending::kFreeChanged, plat::kMsgNo, true, 1, false},
      {Pending::kFreeChanged, plat::kMsgCancel, false, 1, false},
      {Pending::kMesh, plat::kMsgYes, true, 1, true},
      {Pending::kMesh, plat::kMsgCancel, false, 1, false},
      {Pending::kMove, plat::kMsgNo, true, 0, true},
  };
  for (const TCloseCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(TCase{c.pending, Action::kUndo, c.answer}));
    TMDIChild* child = OpenPicture();
    Begin(child, c.pending);
    asked_.clear();
    applyAnswers_ = {c.answer};
    bool canClose = true;
    child->FormCloseQuery(child, canClose);
    EXPECT_EQ(canClose, c.closes);
    EXPECT_EQ(ApplyQuestions(), c.applyQuestions);
    EXPECT_EQ(int(asked_.size()) - ApplyQuestions(), c.savesAsked ? 1 : 0) << "the question to save";
    if (!c.closes) {
      EXPECT_TRUE(child->View().GetFloating()->IsActive());
    }
    if (c.answer == plat::kMsgNo && c.pending != Pending::kMove) {
      EXPECT_EQ(Differences(Named(*child->Document(), kDrawn)), 0);
    }
    if (child->View().GetFloating()->IsActive()) child->CancelTransform();
    TObject::Free(child);
    Pump();
  }
}

// Ctrl+Z and Ctrl+Y as the desktop delivers them to the frame go by the same rule as the undo
// window's buttons: the pending edit is finished first, asking where it was changed, and then the
// step is taken; Cancel keeps the transform and takes no step.
TEST_F(PendingEdit, UndoAndRedoKeysFinishThePendingEditFirst) {
  ASSERT_EQ(form_->FindAction(L"ActionEditUndo")->ShortCut(), ShortCut('Z', TShiftState(ssCtrl)));
  ASSERT_EQ(form_->FindAction(L"ActionEditRedo")->ShortCut(), ShortCut('Y', TShiftState(ssCtrl)));
  for (bool redo : {false, true}) {
    for (const TCase& c : Cases()) {
      if (c.action != Action::kUndo) continue;
      SCOPED_TRACE(std::string(redo ? "Ctrl+Y" : "Ctrl+Z") + " over a " + Name(c.pending) + " (answer " +
                   std::to_string(c.answer) + ")");
      TMDIChild* child = OpenPicture();
      reru::CMangaEngine& document = *child->Document();
      // A step of the empty layer's opacity to take back or, taken back, to take again.
      reru::CMangaLayer* added = document.GetLayer(1);
      child->Event().GetUndo()->PushLayerProp(1, added->GetProp(), "Opacity");
      added->SetAlpha(100);
      if (redo) {
        ASSERT_TRUE(child->UndoStep(false));
      }
      const int alphaBefore = added->GetAlpha();
      Begin(child, c.pending);
      asked_.clear();
      applyAnswers_ = {c.answer};
      Key(redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);

      const bool asks = Asks(c.pending);
      EXPECT_EQ(ApplyQuestions(), asks ? 1 : 0);
      if (asks && c.answer == plat::kMsgCancel) {
        EXPECT_TRUE(child->View().GetFloating()->IsActive()) << "the transform went on Cancel";
        EXPECT_EQ(added->GetAlpha(), alphaBefore) << "a step was taken on Cancel";
        child->CancelTransform();
      } else {
        EXPECT_FALSE(StillPending(child)) << "the key did not finish the pending edit";
        // Putting a move down, or applying a transform, is a step of its own.
        const bool ownStep = c.pending == Pending::kMove || (asks && c.answer == plat::kMsgYes);
        if (!redo) {
          // That step is the one taken back; otherwise the opacity's is.
          EXPECT_EQ(Differences(Named(document, kDrawn)), 0);
          EXPECT_EQ(added->GetAlpha(), ownStep ? 100 : 255);
        } else {
          // A new step leaves nothing to take again; otherwise the opacity's step is taken again.
          EXPECT_EQ(added->GetAlpha(), ownStep ? 255 : 100);
        }
      }
      TObject::Free(child);
      Pump();
    }
  }
}

// Closing the program with a changed transform in two documents: each question comes with its
// own document in front and names it, the window behind first; Cancel at the second keeps the
// program open with that transform still there.
TEST_F(PendingEdit, ClosingTheProgramAsksAboutEachDocumentWithItInFront) {
  TMDIChild* first = OpenPicture();
  first->Document()->SetName(L"/tmp/first page.tvp");
  Begin(first, Pending::kFreeChanged);
  TMDIChild* second = OpenPicture();
  second->Document()->SetName(L"/tmp/second page.tvp");
  Begin(second, Pending::kFreeChanged);
  ASSERT_EQ(form_->ActiveChild(), second);
  asked_.clear();
  askedWith_.clear();
  applyAnswers_ = {plat::kMsgNo, plat::kMsgCancel};

  EXPECT_FALSE(form_->CloseQuery());
  ASSERT_EQ(ApplyQuestions(), 2);
  EXPECT_EQ(askedWith_, (std::vector<TMDIChild*>{first, second}));
  std::vector<std::wstring> questions;
  for (const std::wstring& text : asked_)
    if (IsApplyQuestion(text)) questions.push_back(text);
  EXPECT_EQ(questions[0], ApplyText() + L"\n\n/tmp/first page.tvp");
  EXPECT_EQ(questions[1], ApplyText() + L"\n\n/tmp/second page.tvp");
  // Answered No, the first document has its pixels back; the second keeps its transform.
  EXPECT_FALSE(first->View().GetFloating()->IsActive());
  EXPECT_EQ(Differences(Named(*first->Document(), kDrawn)), 0);
  EXPECT_TRUE(second->View().GetFloating()->IsActive());
  EXPECT_EQ(form_->MDIChildCount(), 2);
  second->CancelTransform();
}

// A move of a folder's selection put down by Enter, the document saved and the move taken back by
// Ctrl+Z, with the keyboard where the save leaves it (the document saved) or with the frame: the
// next drag in the selection lifts and moves it again. The undo takes Ctrl and Z, held at its end,
// into the document window's key table from the keyboard; their release, gone to the frame, was
// never heard there: every later press of the move tool counted as one with keys held and did
// nothing until Ctrl was tapped or the tool chosen again.
TEST_F(PendingEdit, AMovePutDownSavedAndUndoneLeavesTheNextDragInTheSelectionToMoveIt) {
  const struct {
    const char* what;
    bool toFrame;
  } cases[] = {{"the keyboard where the save leaves it", false}, {"the keyboard with the frame", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMDIChild* child = OpenPicture();
    reru::CMangaEngine& document = *child->Document();
    // Both layers in a folder, the folder current.
    document.SetCurrentLayer(1);
    int at = 0;
    reru::CMangaLayer* folder = document.AddFolder(at, false);
    ASSERT_NE(folder, nullptr);
    document.GetLayer(0)->SetParentId(folder->GetId());
    document.GetLayer(1)->SetParentId(folder->GetId());
    document.SetCurrentLayer(2);
    ASSERT_TRUE(document.GetCurrentLayer()->IsFolder());
    reru::GetMangaTool().SetMove();
    const reru::CMangaViewFloating& floating = *child->View().GetFloating();
    // A left-button drag on the canvas from (30, 30) to (40, 36), inside the selection.
    const auto drag = [child] {
      const reru::NPOINT from = child->View().CanvasToScreen(30, 30), to = child->View().CanvasToScreen(40, 36);
      child->FormMouseDown(child, mbLeft, TShiftState(), int(from.x), int(from.y));
      for (int i = 1; i <= 4; ++i)
        child->FormMouseMove(child, TShiftState() << ssLeft, int(from.x + (to.x - from.x) * i / 4),
                             int(from.y + (to.y - from.y) * i / 4));
      child->FormMouseUp(child, mbLeft, TShiftState(), int(to.x), int(to.y));
    };
    drag();
    ASSERT_TRUE(floating.IsMoving()) << "the first drag lifted nothing";
    Key(Qt::Key_Return, Qt::NoModifier);
    ASSERT_FALSE(StillPending(child)) << "Enter did not put the move down";
    ASSERT_GT(Differences(Named(document, kDrawn)), 0);
    bool cancelled = false;
    ASSERT_TRUE(child->SaveDocument(form_->FAutoSaveBackupFolder + L"moved.tvp", L".tvp", cancelled, false));
    // Ctrl+Z as the desktop sends it to the frame's window: Ctrl goes down, Z goes down and up, Ctrl
    // goes up; each reaches the widget with the keyboard.
    if (c.toFrame) {
      form_->Window()->setFocus(Qt::OtherFocusReason);
      Pump();
      QWidget* focus = QApplication::focusWidget();
      ASSERT_TRUE(focus == nullptr || (focus != child->Window() && !child->Window()->isAncestorOf(focus)))
          << "the keyboard stayed with the document window";
    }
    QWindow* frame = form_->Window()->windowHandle();
    ASSERT_NE(frame, nullptr);
    QTest::keyPress(frame, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(frame, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyRelease(frame, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyRelease(frame, Qt::Key_Control, Qt::NoModifier);
    ASSERT_EQ(Differences(Named(document, kDrawn)), 0) << "Ctrl+Z did not take the move back";
    EXPECT_TRUE(child->Event().NoKeys()) << "keys let go count as held in the document window";
    drag();
    EXPECT_TRUE(floating.IsMoving()) << "the drag after the undo lifted nothing";
    EXPECT_EQ(child->Event().GetMouse()->moveFloating, 1);
    child->CancelPendingMove();
    EXPECT_EQ(Differences(Named(document, kDrawn)), 0);
    TObject::Free(child);
    Pump();
  }
}
