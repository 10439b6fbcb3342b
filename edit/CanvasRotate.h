#pragma once

// Turning or mirroring the whole document, and deleting its draft layers.

#include <cstdint>

namespace reru {

class IMangaInput;

// Rotations of RotateCanvas.
inline constexpr int kRotateRight = 0;   // a quarter turn clockwise
inline constexpr int kRotateLeft = 1;    // a quarter turn counter-clockwise
inline constexpr int kRotateMirror = 2;  // left to right
inline constexpr int kRotateUpsideDown = 3;
inline constexpr int kRotate180 = 4;

// Every layer, object and selection mask turned or mirrored with one undo
// step ("Rotate (Right)", ...); a quarter turn swaps the canvas width and
// height. Returns 0xAA0, or 0 for another rotation or while busy.
uint32_t RotateCanvas(IMangaInput* event, int rotation);

// Some layer is a draft and some layer would remain once every draft layer,
// with the members of draft folders, is gone.
bool CanDeleteDraftLayers(IMangaInput* event);
// Every draft layer deleted (a folder with its members), the whole document
// recorded as "Delete Draft", and the topmost remaining layer made current.
// Refused (0) unless CanDeleteDraftLayers holds; else 0xAA0.
uint32_t DeleteDraftLayers(IMangaInput* event);

} // namespace reru
