#pragma once

// The material list commands the material bar's cells run: delete the
// selected material, move it one place toward the end or the start of the
// list. Each returns the panel refresh mask.
//
// SEAM: the commands themselves belong to the editing side's material list
// (delete with its undo step, the order moves "Upper" and "Lower"), which is
// not in this branch yet. Until it is, these do nothing and return 0; when
// it lands, each becomes one call of the matching command with mask 0x221.

#include <cstdint>

namespace reru {

class CMangaEvent;

uint32_t RunDeleteMaterial(CMangaEvent* event);
uint32_t RunMaterialUp(CMangaEvent* event, const char* undoName);
uint32_t RunMaterialDown(CMangaEvent* event, const char* undoName);

} // namespace reru
