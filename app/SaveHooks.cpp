#include "app/SaveHooks.h"

#include "app/childwin.h"
#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/Progress.h"
#include "image/Image32.h"
#include "image/RectGeometry.h"
#include "view/RenderDocument.h"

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

bool ISaveServices::SavePsd(TMDIChild& child, const std::wstring& path, bool& cancelled) {
  // Until the PSD options dialog exists the save takes what the dialog offers first: the
  // document itself (not a merged copy), packed rows, layer colours and screens as they are.
  cancelled = false;
  reru::CMangaEngine* engine = child.Document();
  if (engine == nullptr) return false;
  reru::CImage32 thumbnail;
  reru::NRECT fit;
  reru::FitAspect(112, 112, engine->GetWidth(), engine->GetHeight(), fit);
  const bool haveThumbnail = fit.width > 0 && fit.height > 0 && thumbnail.Resize(fit.width, fit.height);
  if (haveThumbnail) reru::RenderDocument(*engine, thumbnail);
  const reru::TPSDSaveOption option;
  return reru::SavePsd(path, engine, &option, haveThumbnail ? &thumbnail : nullptr, &reru::EncodeJpeg,
                       reru::GetProgressCallback());
}
