#pragma once

// The layer panel's and Layer menu's commands on the layer list: adding a
// layer of any kind, duplicating and deleting the current or the selected
// layers, the clipping, protect-alpha and lock flags, the opacity, and the
// conversion of the current layer to another pixel depth. Each records one
// undo step before it changes the document and does nothing while a long
// edit holds the busy flag.

#include <cstdint>

namespace reru {

class CObjects3DList;
class IMangaInput;

// Kind codes of AddLayer.
inline constexpr int kAddFolder = 0;
inline constexpr int kAdd1bpp = 1;
inline constexpr int kAdd8bpp = 8;
inline constexpr int kAdd32bpp = 32;
inline constexpr int kAdd64bpp = 64;
inline constexpr int kAddVector = -1;
inline constexpr int kAddText = -2;
inline constexpr int kAdd3D = -3;
inline constexpr int kAddMask = -4;
inline constexpr int kAddStencil = -5;

// A new layer of the kind above the current one (inside the current layer
// when it is an open folder), current afterwards, "Layer Add (...)". It is
// clipping when the layer directly above the current one is a clipping
// layer that is not a folder. A 3D layer is a vector layer holding one 3D
// guide "3D" of 640 x 480 centred on the canvas point under the view's
// centre. Nothing for an unknown code or a full list.
void AddLayer(IMangaInput* event, int kind);

// What a new 3D guide starts with: a stage plane 364 x 273 ("Stage", grey,
// 4 x 3 divisions) and a green 100 x 100 x 100 box ("Box1"), both on the
// ground, the box active.
void AddStage3D(CObjects3DList& list);

// When the result fits in the list: the current layer (one selected) or
// the selected layers with their folders' members, duplicated.
void DuplicateLayerCommand(IMangaInput* event);
// The current layer above itself as "Copy of <name>" ("Layer (Duplicate)"),
// or a folder with its members ("Folder (Duplicate)", the whole document
// recorded).
void DuplicateLayer(IMangaInput* event);
void DuplicateSelectedLayers(IMangaInput* event);

// Unless it would delete every layer or the current layer or one of its
// folders is locked: the current layer (one selected) or the selected
// layers with their folders' members.
void DeleteLayerCommand(IMangaInput* event);
// A layer alone as "Layer (Delete)", a folder with its members as
// "Layer (Deletes)". Nothing when that would leave no layer.
void DeleteCurrentLayer(IMangaInput* event);
void DeleteSelectedLayers(IMangaInput* event);

// Each sets the flag opposite to the current layer's on the current layer,
// or on every selected layer ("Clipping2", ...); the clipping of a selected
// layer inside a closed folder is left as it is.
void ToggleClipping(IMangaInput* event);
void ToggleProtectAlpha(IMangaInput* event);
void ToggleLocked(IMangaInput* event);
// The opacity (clamped to 0 .. 255) of the current or every selected layer.
void SetLayerOpacity(IMangaInput* event, int opacity);

// The current layer's pixels converted to 1, 8 or 32 bits ("Layer (to
// 1bpp)", ...). toDensity (8 bits from 1 bit) paints the layer colour's
// darkness and makes the colour black. Only kinds with pixels to convert
// are taken: 8 and 32 bits to 1, 1 and 32 bits to 8, 1 and 8 bits and text
// to 32; the layer's own depth records a step that changes nothing.
void ConvertLayerTo1(IMangaInput* event);
void ConvertLayerTo8(IMangaInput* event, bool toDensity);
void ConvertLayerTo32(IMangaInput* event);

} // namespace reru
