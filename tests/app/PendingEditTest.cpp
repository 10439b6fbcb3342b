// A transform or a move of selected pixels still pending on one layer while the user does
// something else: a press in the layer panel, its buttons, the Layer commands, another document
// window, undo, redo, closing. Each either finishes the pending edit first (asking when it was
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
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "panels/tools/LayerListView.h"
#include "panels/tools/LayerWin.h"
#include "platform/MessageBox.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"
#include "tests/app/MainFormFixture.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
const std::wstring kDrawn = L"drawn";
const std::wstring kAdded = L"added";

enum class Pending { kFreeUnchanged, kFreeChanged, kMesh, kMove };
enum class Action { kRowPress, kCurrentRowPress, kEyePress, kAddButton, kDeleteButton, kMenuAdd, kMenuDelete,
                    kOtherWindow, kUndo, kRedo };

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
      if (r.text == ApplyText()) {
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
  int ApplyQuestions() const {
    int n = 0;
    for (const std::wstring& text : asked_) n += text == ApplyText() ? 1 : 0;
    return n;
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
        other_->Show();
        other_->SetFocus();
        Pump();
        ASSERT_EQ(form_->ActiveChild(), other_);
        // The layer panel now works on the other document.
        FormLayer->SpeedButtonAdd32->OnClick(FormLayer->SpeedButtonAdd32);
        EXPECT_EQ(other_->Document()->GetLayers().Count(), 2);
        child->Show();
        child->SetFocus();
        Pump();
        ASSERT_EQ(form_->ActiveChild(), child);
        break;
      }
      case Action::kUndo: form_->ActionEditUndoExecute(form_); break;
      case Action::kRedo: form_->ActionEditRedoExecute(form_); break;
    }
  }

  // What the action does to the document once it went ahead.
  static bool Ran(Action action, const reru::CMangaEngine& document) {
    switch (action) {
      case Action::kRowPress: return document.GetLayers().ActiveIndex() == 1;
      case Action::kEyePress: return !document.GetLayer(0)->Visible();
      case Action::kAddButton:
      case Action::kMenuAdd: return document.GetLayers().Count() == 3;
      case Action::kDeleteButton:
      case Action::kMenuDelete: return document.GetLayers().Count() == 1;
      default: return true;
    }
  }
  static bool Structural(Action action) {
    return action == Action::kRowPress || action == Action::kEyePress || action == Action::kAddButton ||
           action == Action::kMenuAdd || action == Action::kDeleteButton || action == Action::kMenuDelete;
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
                     Action::kUndo, Action::kRedo}) {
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
    applyAnswers_ = {c.answer};
    Run(c.action, child);
    reru::CMangaEngine& document = *child->Document();

    const bool asks = Asks(c.pending) && c.action != Action::kOtherWindow;
    EXPECT_EQ(ApplyQuestions(), asks ? 1 : 0);
    if (asks && c.answer == plat::kMsgCancel) {
      // The user went back to the transform: it is still there and the command waited.
      EXPECT_TRUE(child->View().GetFloating()->IsActive());
      if (Structural(c.action)) {
        EXPECT_FALSE(Ran(c.action, document));
      }
      EXPECT_EQ(document.GetLayers().ActiveIndex(), 0);
      child->CancelTransform();
    } else if (c.action != Action::kOtherWindow) {
      EXPECT_FALSE(StillPending(child)) << "the edit was finished before the action";
      EXPECT_TRUE(Ran(c.action, document));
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
