#pragma once
// Buttons with pictures: bit buttons (push buttons with a glyph) and flat speed buttons that
// work in groups.

#include "forms/StdCtrls.h"

namespace reru {
class CImage32;
}

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* AOwner);
  // The picture shown beside the caption; a picture without pixels removes it.
  void SetGlyph(const reru::CImage32& glyph);
};

// A speed button. Buttons of the same GroupIndex above 0 on the same parent form a group in
// which one at most is down; pressing a down button raises it only when AllowAllUp is set.
// With GroupIndex 0 the button springs back after each click.
class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  int GroupIndex = 0;
  bool AllowAllUp = false;
  bool Down() const { return down_; }
  // Setting Down from code keeps the group consistent and runs no OnClick.
  void SetDown(bool down);
  void SetFlat(bool flat);
  void SetGlyph(const reru::CImage32& glyph);
  void Click() override;

 protected:
  void CaptionChanged() override;
  bool SynthesizesClick() const override { return false; }

 private:
  void Show(bool down);
  bool down_ = false;
};
