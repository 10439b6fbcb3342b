#pragma once

namespace reru {

// Scale of the custom-drawn panels.
double GetUIScale();

// Developer switch: the layer panel shows each layer's index, id, parent id
// and clip facts in front of its name.
void SetDebugLayer(bool on);
bool IsDebugLayer();

} // namespace reru
