#pragma once
// Why a picture was not put into the document, as the main message table says it: the same four
// refusals of the paste of a picture, worded for where the picture came from.

#include "edit/ClipboardCommands.h"

// Edit > Paste takes the clipboard's picture; a file's picture is added from the layer panel or
// dropped on a window.
enum class TPictureOrigin { kClipboard, kFile };

// The main table's row that explains the refusal, or -1 when there is nothing to say (the picture
// went in, or there was none).
int PictureRefusalRow(reru::TPasteRefusal refusal, TPictureOrigin origin);
