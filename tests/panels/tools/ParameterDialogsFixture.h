#pragma once
// The small parameter dialogs of a test: English captions, a recording tool-window host with a
// settings store of its own, and a document of a chosen size and resolution that can be put in
// front of them.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/MessageTable.h"
#include "forms/Form.h"
#include "tests/panels/tools/ToolWindowsFixture.h"
#include "tests/forms/FormsTestApp.h"

namespace pd {

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    auto host = std::make_unique<tw::Host>();
    host_ = host.get();
    InstallToolWindowHost(std::move(host));
  }
  void TearDown() override {
    for (TForm* form : forms_) TObject::Free(form);
    Pump();
    InstallToolWindowHost(nullptr);
    reru::SetLanguage(language_);
  }
  // A dialog freed with the test.
  template <class T>
  T* Make() {
    T* form = NewForm<T>(FormsApp());
    forms_.push_back(form);
    return form;
  }
  // A document of one 32-bit layer in front of the dialogs.
  reru::CMangaEngine& OpenDocument(int width, int height, int dpi) {
    host_->document = std::make_unique<tw::Document>(host_->control);
    reru::CMangaEngine& engine = host_->document->engine;
    engine.NewDocument(width, height, 2);
    engine.SetDpi(dpi);
    return engine;
  }

  tw::Host* host_ = nullptr;
  std::vector<TForm*> forms_;
  int language_ = 0;
};

// A key release in an edit, after its text was typed.
template <class TForm, class THandler>
void KeyUp(TForm* form, THandler handler) {
  std::uint16_t key = 0;
  (form->*handler)(form, key, TShiftState());
}

}  // namespace pd
