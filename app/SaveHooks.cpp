/*
 * Prepares and writes PSD files for the document save, renders their thumbnail and supplies the
 * default answer for the export options. SavePsd describes the document in a TPsdOptionsState,
 * lets PsdOptions change it, and then either passes the document itself to the PSD writer or has
 * it flattened into a temporary one-layer document first. Each optional choice counts only when
 * its enabled flag is set too, so a tick on a disabled control has no effect.
 */
#include "app/SaveHooks.h"

#include "app/childwin.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/PSDOption.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/psd/PsdFile.h"
#include "fileformats/psd/PsdLayerMasks.h"
#include "foundation/MessageTable.h"
#include "foundation/Progress.h"
#include "i18n/messages/MessageTables.h"
#include "image/Image32.h"
#include "image/RectGeometry.h"
#include "view/RenderDocument.h"

// Answers at once with the given state. The static position carries the quality between calls:
// after a call with jpegEnabled and quality 90, a call without jpegEnabled gets 90 back, and 80 if
// there was none before.
bool ISaveServices::ExportOptions(TExportDialogState& state) {
  // The dialog keeps its track bar between uses; a quality passed in replaces it.
  static int position = 80;
  if (state.jpegEnabled) {
    position = state.jpegQuality;
  } else {
    state.jpegQuality = position;
  }
  return true;
}

namespace {

// The merged picture as a document of one layer, written in place of the document.
bool SaveMergedPsd(reru::CMangaEngine& engine, const std::wstring& path, const TPsdOptionsState& state,
                   reru::TPSDSaveOption option, const reru::CImage32* thumbnail) {
  // `option` is a copy, so the change to noAlpha below stays out of the caller's options.
  reru::TRasterInfo info;
  info.monoColor = state.colorEnabled && state.color;
  info.noHalftone = state.halftoneEnabled && state.halftone;
  info.skipText = state.ignoreText;
  info.background = engine.IsTransBG() ? 0u : engine.BgColor();
  const reru::TProgressFunc progress = reru::GetProgressCallback();
  reru::CMangaEngine merged(engine.GetAlign(), engine.GetSystem());
  if (state.bppIndex == 0) {
    reru::CImageTile32 flat;
    if (!flat.Resize(engine.GetWidth(), engine.GetHeight())) return false;
    if (!engine.GetRaster()->Flatten32(flat, info, 0, engine.GetHeight(), progress)) return false;
    // The alpha channel is dropped only when the flattened picture has no transparency at all.
    option.noAlpha = !flat.HasTransparency();
    merged.NewFromTile32(flat);
  } else {
    reru::CImageTile8 flat;
    if (!flat.Resize(engine.GetWidth(), engine.GetHeight())) return false;
    if (!engine.GetRaster()->Flatten8(flat, info, 0, engine.GetHeight(), progress)) return false;
    merged.NewFromTile8(flat);
    // The ink holds the page's background already; on an opaque page it lies on opaque white,
    // which a grey file shows. On a transparent page it keeps its transparency in a layered file.
    if (!engine.IsTransBG()) {
      merged.SetCheckerBG(false);
      merged.BgColor() = 0xFFFFFFFFu;
    }
  }
  // The temporary document does not take these from its source by itself; without the copies the
  // file would lose the page's resolution and colour management settings.
  merged.SetDpi(engine.GetDpi());
  merged.GetCMS()->CopyFrom(*engine.GetCMS());
  return reru::SavePsd(path, &merged, &option, thumbnail, &reru::EncodeJpeg, progress);
}

// The mask layers a layered file does not keep as mask layers, for the dialog to name.
std::wstring UnkeptMaskText(const reru::CMangaEngine& engine) {
  const std::vector<reru::TPsdUnkeptMask> unkept = reru::PsdUnkeptMasks(engine);
  if (unkept.empty()) return {};
  std::wstring text = PSDOptionMessageText(10);
  for (const reru::TPsdUnkeptMask& u : unkept) {
    const reru::CMangaLayer* layer = engine.GetLayer(u.index);
    // The argument has to be set before ReplaceMessageArgs fills it into the line, and again for
    // each layer. A reason with the value 2 uses message 13.
    reru::SetMessageArg(0, layer != nullptr ? layer->GetName() : std::wstring());
    std::wstring line = PSDOptionMessageText(11 + int(u.reason));
    reru::ReplaceMessageArgs(line);
    text += L"\n" + line;
  }
  return text;
}

}  // namespace

bool RenderSaveThumbnail(reru::CMangaEngine& document, reru::CImage32& thumbnail) {
  reru::NRECT fit;
  // Fits the page's proportions into the square: a 2000 x 1000 page gives 112 x 56. A side that
  // comes out as zero is refused below.
  reru::FitAspect(112, 112, document.GetWidth(), document.GetHeight(), fit);
  if (fit.width <= 0 || fit.height <= 0 || !thumbnail.Resize(fit.width, fit.height)) return false;
  reru::RenderDocument(document, thumbnail);
  return true;
}

// Returns false with `cancelled` set only when the options dialog is declined; a missing document
// or a failed write leaves it clear.
bool ISaveServices::SavePsd(TMDIChild& child, const std::wstring& path, bool& cancelled) {
  cancelled = false;
  reru::CMangaEngine* engine = child.Document();
  if (engine == nullptr) return false;
  TPsdOptionsState state;
  state.colorEnabled = engine->HasColouredMonoLayers();
  state.combineEnabled = engine->GetLayers().Count() > 1;
  state.halftoneEnabled = engine->UsesHalftone();
  // Preselects the depth for merging: 32-bit documents start at colour, all others at grey.
  state.bppIndex = engine->RequiredDepth() == 32 ? 0 : 1;
  state.unkept = UnkeptMaskText(*engine);
  if (!PsdOptions(state)) {
    cancelled = true;
    return false;
  }
  // Starts after the dialog, so a declined save opens no progress operation that would need
  // ending.
  reru::BeginProgress(false);
  reru::CImage32 thumbnail;
  // A thumbnail that cannot be made does not stop the save; the writer then gets null instead.
  const bool haveThumbnail = RenderSaveThumbnail(*engine, thumbnail);
  reru::TPSDSaveOption option;
  option.compress = state.compress;
  bool saved = false;
  // A document with a single layer takes the other branch even if combine is ticked.
  if (state.combineEnabled && state.combine) {
    saved = SaveMergedPsd(*engine, path, state, option, haveThumbnail ? &thumbnail : nullptr);
  } else {
    option.forceBlackWhite = state.colorEnabled && state.color;
    option.ignoreHalftone = state.halftoneEnabled && state.halftone;
    saved = reru::SavePsd(path, engine, &option, haveThumbnail ? &thumbnail : nullptr, &reru::EncodeJpeg,
                          reru::GetProgressCallback());
  }
  // Early failures inside SaveMergedPsd return to here as well, so the operation begun above is
  // ended on both branches.
  reru::EndProgress();
  return saved;
}
