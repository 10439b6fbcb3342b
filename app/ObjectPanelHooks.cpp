/*
 * Links the object panel and the main window in both directions. Towards the panel, two stateless
 * adapters give it the open documents, their redraw and layout, the levels dialog and the recent
 * fonts, looking up MainForm at each call. Towards the menu and commands, the default hook methods
 * pass object commands to FormObject and do nothing while it is null.
 */
#include "app/ObjectPanelHooks.h"

#include <memory>

#include "app/CommandHooks.h"
#include "app/MenuHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "filters/FilterLevelWin.h"
#include "input/MangaEvent.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"
#include "objects/RecentFonts.h"

namespace {

class TAppObjectPanelHost : public IObjectPanelHost {
 public:
  std::vector<TObjectDocument> Documents() override {
    std::vector<TObjectDocument> documents;
    if (MainForm == nullptr) return documents;
    for (int i = 0; i < MainForm->MDIChildCount(); ++i) {
      auto* child = dynamic_cast<TMDIChild*>(MainForm->MDIChildren(i));
      // The cast gives null for a child that is no document window; a window without a document
      // yet is skipped too.
      if (child == nullptr || child->Document() == nullptr) continue;
      documents.push_back({child->Document(), child->Event().GetUndo()});
    }
    return documents;
  }
  void RedrawDocument(reru::CMangaEngine& document) override {
    if (MainForm == nullptr) return;
    for (int i = 0; i < MainForm->MDIChildCount(); ++i) {
      auto* child = dynamic_cast<TMDIChild*>(MainForm->MDIChildren(i));
      // Matches by address and does not stop at the first hit, so a second window on the same
      // document would be redrawn as well.
      if (child != nullptr && child->Document() == &document) child->ClearAndRedraw();
    }
  }
  void LayoutDocument() override {
    // Takes the active window, as the call names no document.
    TMDIChild* child = MainForm != nullptr ? MainForm->ActiveChild() : nullptr;
    if (child != nullptr) child->FormResize(child);
  }
  // The raster information rows open the levels dialog on the combined (0) or the red, green and
  // blue (1) histogram.
  void OpenLevels(int channel) override { RunFilterLevel(channel); }
  // EditObject stays the default: filled by the object dialogs.
};

// The ten recent faces of the main settings ("RecentFont" 1 to 10 of "MainWindow").
class TAppRecentFonts : public IRecentFonts {
 public:
  TRecentFontSlots Slots() override {
    TRecentFontSlots faces;
    if (MainForm == nullptr) return faces;
    // Bounded by both constants, as the two arrays are sized separately; slots past the shorter
    // one keep their default.
    for (int i = 0; i < kRecentFontCount && i < CMainConfig::kRecentFontCount; ++i)
      faces[std::size_t(i)] = MainForm->FConfig.RecentFont[std::size_t(i)];
    return faces;
  }
  void SetSlots(const TRecentFontSlots& faces) override {
    // Without the main window there is nowhere to keep the list, so it is dropped.
    if (MainForm == nullptr) return;
    for (int i = 0; i < kRecentFontCount && i < CMainConfig::kRecentFontCount; ++i)
      MainForm->FConfig.RecentFont[std::size_t(i)] = faces[std::size_t(i)];
  }
};

}  // namespace

void IMenuWindows::CopyObjects() {
  if (FormObject != nullptr) FormObject->CopyObjects();
}

void IMenuWindows::CutObjects() {
  if (FormObject != nullptr) FormObject->CutObjects();
}

void IMenuWindows::PasteObjects() {
  if (FormObject != nullptr) FormObject->PasteObjects();
}

void IMenuWindows::RefreshCutMarks() {
  if (FormObject != nullptr) FormObject->MarkCutObjects();
}

// The null test comes first, so the panel is asked only when it exists.
bool IMenuWindows::HasObjectRecord() { return FormObject != nullptr && FormObject->CanPasteObjects(); }

// The document window passed in is ignored: the panel decides which objects are deleted.
void ICommandServices::DeleteSelectedObjects(TMDIChild&) {
  if (FormObject != nullptr) FormObject->DeleteObjects();
}

void InstallObjectPanelHooks() {
  // Ownership passes to the installers. MainForm may still be null here, because the adapters test
  // it only when called.
  InstallObjectPanelHost(std::make_unique<TAppObjectPanelHost>());
  InstallRecentFonts(std::make_unique<TAppRecentFonts>());
}
