#pragma once

namespace reru {

class CMangaSystem;
class CMangaTool;

// What a press of tool bar button 0 .. 25 does: the button's tool becomes
// current, and the global select pen mode is on exactly while the selection
// pen is the tool, so that brushes paint the selection mask. False, with
// nothing changed, for an index outside the bar.
bool SelectToolButton(CMangaTool& tool, CMangaSystem& system, int index);

} // namespace reru
