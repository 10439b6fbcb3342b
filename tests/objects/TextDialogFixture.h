#pragma once
// The object panel with the text dialog beside it, over a host that lists three installed faces
// (IPA Gothic, its vertical face and IPA Mincho, which the set-up installs), and an in-memory
// store of recent fonts. The dialog is answered from inside its modal run.

#include <functional>
#include <memory>
#include <string>

#include "objects/ObjectTextWin.h"
#include "objects/RecentFonts.h"
#include "objects/text/FontList.h"
#include "tests/objects/ObjectPanelFixture.h"

#include <QTimer>

namespace op {

class TextHost : public ToolHost {
 public:
  const reru::CFontList* FontList() override { return &fonts; }
  reru::CFontList fonts;
};

class TextDialog : public ObjectPanel {
 protected:
  void SetUp() override {
    ObjectPanel::SetUp();
    auto host = std::make_unique<TextHost>();
    textHost_ = host.get();
    for (const wchar_t* face : {L"IPAGothic", L"@IPAGothic", L"IPAMincho"}) {
      reru::TFontRecord record;
      record.faceName = record.fullName = face;
      record.charSet = reru::CFontList::kShiftJisCharSet;
      textHost_->fonts.Add(face, record);
    }
    host_ = textHost_;
    InstallToolWindowHost(std::move(host));
    InstallRecentFonts(nullptr);
    dialog_ = NewForm<TFormObjectText>(FormsApp());
  }
  void TearDown() override {
    TObject::Free(dialog_);
    InstallRecentFonts(nullptr);
    ObjectPanel::TearDown();
  }
  // What the user does while the dialog is shown, then the button that ends it.
  void Answer(std::function<void(TFormObjectText&)> act, TModalResult result) {
    TFormObjectText* dialog = dialog_;
    QTimer::singleShot(0, [dialog, act = std::move(act), result, this] {
      // An answer left over from a dialog that never opened does nothing.
      if (!dialog->Modal()) return;
      ++shown;
      caption = dialog->Caption();
      if (act) act(*dialog);
      if (result == mrOk) {
        dialog->BitBtnOk->Click();
        // A refused OK leaves the dialog open: the test's Cancel ends it.
        if (dialog->Modal() && dialog->ModalResult() == mrNone) {
          refusedOk = true;
          dialog->SetModalResult(mrCancel);
        }
      } else {
        dialog->SetModalResult(result);
      }
    });
  }
  // A text object of the layer with its lines, rendered, at (x, y).
  static reru::CMangaVector* AddText(Doc& d, reru::CMangaLayer* layer, std::vector<std::wstring> lines, int x, int y,
                                     const std::wstring& face = L"IPAGothic") {
    reru::CMangaVector* object = d.engine.InsertVector(layer, layer->GetVectors().Count());
    object->SetText(lines.empty() ? L"" : lines.front());
    reru::CTextBalloon& b = object->GetTextBalloon();
    b.SetFont(face, reru::CFontList::kShiftJisCharSet);
    b.SetCharSize(12);
    b.SetLines(lines);
    object->GetProp().antiAlias = true;
    object->RenderText(b);
    object->SetPosition(x, y);
    return object;
  }

  TextHost* textHost_ = nullptr;
  TFormObjectText* dialog_ = nullptr;
  int shown = 0;
  bool refusedOk = false;
  std::wstring caption;
};

}  // namespace op
