#pragma once

// The Edit menu's cut, merged copy and paste, and the paste of a picture as
// a new layer (or as an image object on a vector layer) that the layer
// panel's add-from-file uses too. The plain copy is CopySelection.h's.
//
// The clipboard's source record (CMangaSystem) names the document a picture
// came from and where on its canvas: a paste into that same document puts
// the picture back in place, a paste elsewhere at (0, 0). The record changes
// only when a picture was written to the clipboard.

#include <cstdint>
#include <string>

#include "image/ImageTile.h"

namespace reru {

class IMangaInput;

// Why a paste of the clipboard's picture put nothing into the document.
enum class TPasteRefusal {
    kNone,       // pasted, or nothing to paste (no picture on the clipboard, a command running)
    kUnreadable, // the picture is damaged, of a depth no layer holds, or too large to read
    kTooLarge,   // the picture would reach past the largest layer size
    kNoLayer,    // there is no current layer to paste beside
    kListFull,   // no layer or object could be added (the list is full)
};

// Undo names of the paste.
inline constexpr const char* kPaste32Name = "Paste (32bpp)";
inline constexpr const char* kPaste8Name = "Paste (8bpp)";
inline constexpr const char* kPaste1Name = "Paste (1bpp)";

// Moves the selected part of the current 32-, 8- or 1-bit layer to the
// clipboard ("Cut"): the copy keeps what the selection covers (alpha,
// values or bits lose the unselected share), the layer loses it. 0x121
// after a cut, also on a folder or text layer where nothing changes; 0 with
// an empty selection, on a vector layer, or when the clipboard could not be
// written (then nothing is recorded or erased).
uint32_t CutSelection(IMangaInput* event);
// Puts the merged picture of the selected area (the whole canvas without a
// selection) on the clipboard, transparent where nothing is drawn.
void CopyMerged(IMangaInput* event);
// Pastes the clipboard's picture: 0x9A0 when one was read and pasted, else
// 0. A 32-bit picture the program did not put there itself asks "Keep the
// opacity?" (owner: the parent of the question) unless it is opaque
// anyway; any answer but Yes makes it opaque. A picture of another depth, a
// damaged one, or one too large for a layer is refused with nothing
// recorded; `refusal`, when given, then says why (kNone after a paste, or
// when the clipboard holds no picture at all).
uint32_t PasteClipboard(IMangaInput* event, void* owner, TPasteRefusal* refusal = nullptr);
// Whether a 32-bit picture just read from the clipboard asks "Keep the
// opacity?": one another program put there that has some transparency.
// The program's own pictures keep their alpha as it is, and an opaque one
// has nothing to keep. Every paste of a picture (Edit > Paste, a new
// document from the clipboard) asks the same.
bool AsksToKeepOpacity(const CImage32& image);

// The picture as a new layer of its depth above the current one, its
// top-left corner at (x, y) (the layer grows to hold it), or as an image
// object named "Paste" at (x, y) on a vector layer. Nothing happens without
// a current layer, for an empty picture, one reaching past the largest
// layer size, or a full layer or object list. Always 0.
uint32_t PasteImage32AsLayer(IMangaInput* event, const CImage32& image, int x, int y, const std::string& name);
uint32_t PasteImage8AsLayer(IMangaInput* event, const CImage8& image, int x, int y, const std::string& name);
uint32_t PasteImage1AsLayer(IMangaInput* event, const CImage1& image, int x, int y, const std::string& name);
// The same at the clipboard's origin for this document: where the picture was
// cut or copied when that happened in this document, else at (0, 0). Edit >
// Paste and the pictures the layer panel adds from files both come here.
// `refusal`, when given, says why nothing was added (kNone after a paste).
uint32_t PasteImage32(IMangaInput* event, const CImage32& image, const std::string& name,
                      TPasteRefusal* refusal = nullptr);
uint32_t PasteImage8(IMangaInput* event, const CImage8& image, const std::string& name,
                     TPasteRefusal* refusal = nullptr);
uint32_t PasteImage1(IMangaInput* event, const CImage1& image, const std::string& name,
                     TPasteRefusal* refusal = nullptr);
// As above from a tiled picture, read from a file straight into tiles: its
// tiles move into the new layer one by one (the picture is left empty), so a
// large picture is never held twice. On a vector layer the object gets a copy.
uint32_t PasteImage32(IMangaInput* event, CImageTile32& image, const std::string& name,
                      TPasteRefusal* refusal = nullptr);
uint32_t PasteImage8(IMangaInput* event, CImageTile8& image, const std::string& name,
                     TPasteRefusal* refusal = nullptr);
uint32_t PasteImage1(IMangaInput* event, CImageTile1& image, const std::string& name,
                     TPasteRefusal* refusal = nullptr);

} // namespace reru
