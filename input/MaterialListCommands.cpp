// SEAM for the material list commands; see MaterialListCommands.h.

#include "input/MaterialListCommands.h"

namespace reru {

uint32_t RunDeleteMaterial(CMangaEvent* /*event*/) { return 0; }

uint32_t RunMaterialUp(CMangaEvent* /*event*/, const char* /*undoName*/) { return 0; }

uint32_t RunMaterialDown(CMangaEvent* /*event*/, const char* /*undoName*/) { return 0; }

} // namespace reru
