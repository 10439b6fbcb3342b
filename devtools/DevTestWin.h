#pragma once
// TFormDevTest: the developer test window. Each of its twelve buttons draws a test picture of
// one engine drawing path (lines, circles, texture mapping, mipmaps, rotation, curves) into the
// window's own picture and shows it below the buttons, or measures something (a long pen stroke
// through a private engine set, the memory the process can hold) and shows the result in the
// caption. It changes no document; "Stroke" leaves multithreading switched on for the process.

#include <cstdint>

#include "devtools/BenchContext.h"
#include "image/ImageViewWin32.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormDevTest : public TForm {
 public:
  static constexpr int kClientWidth = 800;
  static constexpr int kClientHeight = 800;
  // Where the picture is shown: below the buttons, at the first button's left.
  static constexpr int kViewLeft = 8;
  static constexpr int kViewTop = 100;

  explicit TFormDevTest(TComponent* Owner);
  ~TFormDevTest() override;

  TButton* ButtonLine = nullptr;
  TButton* ButtonCircle = nullptr;
  TButton* ButtonStroke = nullptr;
  TButton* ButtonLine2 = nullptr;
  TButton* ButtonMipmap = nullptr;
  TButton* ButtonLeakPossible = nullptr;
  TButton* ButtonLeakRough = nullptr;
  TButton* ButtonTexmap = nullptr;
  TButton* ButtonTexmap2 = nullptr;
  TButton* ButtonRot = nullptr;
  TButton* ButtonCurve = nullptr;
  TButton* ButtonBltRot32 = nullptr;
  // Shows the picture; it is not redrawn by a repaint, only by the next test.
  TPaintBox* PaintBoxView = nullptr;

  // The picture the tests draw into, the client area's size.
  reru::CImageViewWin32& View() { return view_; }
  // The memory the two memory tests count (tests script one).
  reru::IBenchAllocator* Allocator = &reru::SystemBenchAllocator();
  // The page side of "Stroke" (the arc and brush scale along; tests shrink it).
  int StrokeSide = 3000;

  void FormCreate(TObject* Sender);
  void FormResize(TObject* Sender);
  void ButtonLineClick(TObject* Sender);
  void ButtonCircleClick(TObject* Sender);
  void ButtonStrokeClick(TObject* Sender);
  void ButtonLine2Click(TObject* Sender);
  void ButtonMipmapClick(TObject* Sender);
  void ButtonLeakPossibleClick(TObject* Sender);
  void ButtonLeakRoughClick(TObject* Sender);
  void ButtonTexmapClick(TObject* Sender);
  void ButtonTexmap2Click(TObject* Sender);
  void ButtonRotClick(TObject* Sender);
  void ButtonCurveClick(TObject* Sender);
  void ButtonBltRot32Click(TObject* Sender);

 private:
  TButton* MakeButton(const wchar_t* name, const wchar_t* caption, int column, int row);
  void ShowView();

  reru::CImageViewWin32 view_{kClientWidth, kClientHeight};
};

extern TFormDevTest* FormDevTest;
