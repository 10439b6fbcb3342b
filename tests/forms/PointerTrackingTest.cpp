#include <gtest/gtest.h>

#include <vector>

#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/PointerMoves.h"

namespace {

struct Move {
  TObject* sender;
  int x;
  int y;
  bool buttons;
};

// A pointer passing over a control with no button held reaches its move handler, whichever
// control it is and however late the handler was set; a control without a handler keeps the move
// from the control it lies on.
TEST(PointerTracking, MovesWithoutAButtonReachTheControlUnderThePointer) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(20, 30, 100, 80);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(150, 30, 120, 100);
  auto* label = new TLabel(&form);
  label->SetParent(panel);
  label->SetCaption(L"covers part of the panel");
  label->AutoSize = false;
  label->SetBounds(0, 0, 60, 40);
  ShowApart(&form);

  std::vector<Move> moves;
  const auto record = [&moves](TObject* s, TShiftState shift, int x, int y) {
    moves.push_back({s, x, y, shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle)});
  };
  // Handlers set after the windows are shown, as forms set them after creating their controls.
  box->OnMouseMove = record;
  panel->OnMouseMove = record;
  form.OnMouseMove = record;

  HoverAt(box, 10, 12);
  HoverAt(box, 40, 50);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].sender, box);
  EXPECT_EQ(moves[0].x, 10);
  EXPECT_EQ(moves[0].y, 12);
  EXPECT_FALSE(moves[0].buttons);
  EXPECT_EQ(moves[1].x, 40);
  EXPECT_EQ(moves[1].y, 50);

  // The form's own area, then the panel beside the label.
  HoverAt(&form, 5, 5);
  HoverAt(panel, 100, 80);
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[2].sender, &form);
  EXPECT_EQ(moves[3].sender, panel);
  EXPECT_EQ(moves[3].x, 100);

  // Over the label (no handler) nobody hears the move: the panel under it does not.
  HoverAt(label, 10, 10);
  EXPECT_EQ(moves.size(), 4u);
  form.Hide();
}

}  // namespace
