/*
 * Registers the functions that make the canvas view, input handler and tool control; a static flag
 * turns repeated calls into no-ops. Views and handlers have a single owner, while controls are
 * shared.
 */
#include "app/DocumentFactories.h"

#include <memory>

#include "document/LumbraManager.h"
#include "document/MangaInputInterface.h"
#include "document/MangaViewInterface.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

void InstallDocumentFactories() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  reru::InstallMangaViewFactory([] { return std::make_unique<reru::CMangaView>(); });
  reru::InstallMangaInputFactory([] { return std::make_unique<reru::CMangaEvent>(); });
  reru::InstallMangaControlFactory([] { return std::make_shared<reru::CMangaControl>(); });
}
