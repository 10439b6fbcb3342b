#include "panels/tools/PatternPasteRun.h"

#include <memory>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "edit/ProgressFrame.h"
#include "foundation/DebugLog.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/PathParts.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "imaging/MangaSystem.h"
#include "i18n/messages/MessageTables.h"
#include "input/MangaEvent.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/PatternPaste.h"
#include "panels/brush/PatternPreview.h"
#include "panels/brush/TexturePropertyWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

namespace {

const wchar_t* SourceLabel(int depth) {
  switch (depth) {
    case 8: return L"Texture (Src 8): ";
    case 1: return L"Texture (Src 1): ";
    default: return L"Texture (Src 32): ";
  }
}

const reru::CImageTile8* SelectionTiles(reru::CMangaEngine& engine) {
  reru::CMangaSelect* select = engine.GetSelects().ActiveItem();
  return select != nullptr ? &select->GetImage() : nullptr;
}

// OK: the size of the area asked about first when it is large, then the fill and the refresh.
void Fill(TFormTextureProperty& dialog, reru::CMangaEngine& engine, reru::CMangaEvent& event) {
  IToolWindowHost& host = ToolWindowHost();
  const reru::CMangaLayer* layer = engine.GetCurrentLayer();
  if (layer == nullptr) return;
  const reru::TPasteArea area = reru::PasteArea(layer->Width(), layer->Height(), SelectionTiles(engine));
  if (reru::PasteAreaAsks(area)) {
    const std::wstring text = BrushMessageText(9) + L"\n\n" + std::to_wstring(area.width) + L" * " +
                              std::to_wstring(area.height) + L" pixel";
    if (reru::MsgBox(&dialog, text, 1, 1) != 1) return;
  }
  reru::CProgressFrame progress(false);
  reru::CPatternPasteSource& source = dialog.Source();
  const std::uint32_t start = reru::GetTickMs();
  reru::FillWithPattern(&event, source, dialog.Settings(), dialog.originX, dialog.originY,
                        reru::GetProgressCallback());
  host.DebugLog(SourceLabel(source.depth) + std::to_wstring(reru::GetTickMs() - start));
  host.RelayoutAfterResize();
}

// Why the active layer cannot take the paste, or "" when it can (or when the reason is plain to
// see, as with a hidden layer).
std::wstring PasteRefusalText(reru::CMangaEngine& engine) {
  switch (reru::PatternPasteRefusal(&engine)) {
    case reru::TPatternPasteRefusal::kNoPixels: return BrushMessageText(61);
    case reru::TPatternPasteRefusal::kLocked: return reru::GetMessageText(63);
    default: return {};
  }
}

}  // namespace

void PreviewPatternPaste(bool fast, bool setOrigin) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* engine = host.Document();
  reru::CMangaView* view = engine != nullptr ? host.View() : nullptr;
  TFormTextureProperty* dialog = FormTextureProperty;
  if (view == nullptr || dialog == nullptr) return;
  if (setOrigin) reru::PasteOriginOf(*view, dialog->originX, dialog->originY);
  reru::TPatternPreviewTimes times;
  reru::DrawPatternPastePreview(*view, dialog->Source(), dialog->Settings(), dialog->originX, dialog->originY,
                                dialog->CheckBoxSelect->Checked(), fast, host.System().GetDither(), &times);
  const std::uint32_t viewStart = reru::GetTickMs();
  host.ClearAndRedraw();
  const std::uint32_t viewTime = reru::GetTickMs() - viewStart;
  reru::DebugLog().ShowFilterTimes(static_cast<int>(times.work), static_cast<int>(times.filter),
                                   static_cast<int>(viewTime));
}

void PastePattern(std::wstring path) {
  TFormTextureProperty* dialog = FormTextureProperty;
  if (dialog == nullptr || path.empty()) return;
  IToolWindowHost& host = ToolWindowHost();
  // The wait cursor from the click until the dialog has its pattern.
  auto wait = std::make_unique<reru::CWaitCursorScope>();
  dialog->OnPreview = [](bool fast) { PreviewPatternPaste(fast, false); };

  reru::CMangaEngine* engine = host.Document();
  reru::CMangaView* view = engine != nullptr ? host.View() : nullptr;
  reru::CMangaEvent* event = engine != nullptr ? host.Event() : nullptr;
  const bool child = view != nullptr && event != nullptr;
  const std::wstring reason = child ? PasteRefusalText(*engine) : std::wstring();

  // Reading a page-sized pattern takes a while: the dialog shows at once, with Paste off and the
  // reason a layer cannot take the paste, and gets its pattern once it is on screen.
  dialog->BitBtnOk->SetEnabled(false);
  dialog->StatusBar->SetSimpleText(reason);
  if (path != dialog->Source().cachedPath) dialog->BlankPicture();
  bool loaded = true;
  bool prepared = false;
  dialog->PrepareAfterShowing([&] {
    loaded = dialog->PreparePasteSource(path);
    if (!loaded) {
      dialog->SetModalResult(mrCancel);
      return;
    }
    if (child) PreviewPatternPaste(false, true);
    dialog->BitBtnOk->SetEnabled(child && reru::PasteTargetUsable(engine));
    dialog->LabelHue->SetEnabled(dialog->Source().depth == 32);
    dialog->UpdateLabels();
    dialog->StatusBar->SetSimpleText(reason.empty() ? dialog->StatusText() : reason + L"   " + dialog->StatusText());
    dialog->Repaint();
    if (dialog->BitBtnOk->Enabled()) dialog->BitBtnOk->SetFocus();
    prepared = true;
    wait.reset();
  });

  const TModalResult result = dialog->ShowModal();
  dialog->DropPreparation();
  wait.reset();
  if (!loaded) {
    // The source in use stays, but pasting it in place of the pattern that was chosen would put
    // the wrong pattern on the page: say so instead.
    reru::MsgBox(nullptr, BrushMessageText(20) + L"\n\n" + reru::GetFileNamePart(path), 2, 0);
    return;
  }
  if (result == mrOk && prepared && child && reru::PasteTargetUsable(engine)) Fill(*dialog, *engine, *event);

  if (child) {
    if (reru::CMangaViewFilter* filter = view->GetFilter()) filter->End();
    host.ClearAndRedraw();
  }
  if (FormBrush != nullptr) {
    if (FormBrush->patternView) FormBrush->patternView->UpdatePreview();
    FormBrush->Redraw();
  }
}
