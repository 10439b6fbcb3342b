#pragma once

// Merging layers and gathering them into a folder: "Merge Down", "Merge
// Folder" and "Combine In Folder". Each records one undo step and does
// nothing while a long edit holds the busy flag.

namespace reru {

class IMangaInput;

// The current layer drawn into the one below it, which stays current. Only
// a pair the document model can merge is taken (same folder, neither
// locked, both with pixels, kinds and blend modes that fit); any other
// call changes nothing and records nothing.
void MergeDown(IMangaInput* event);
// The current folder with its members composited into one 32-bit layer in
// its place (a pass-through folder gives a normal layer). Nothing unless the
// current layer is a folder with members and the list has room.
void MergeFolder(IMangaInput* event);
// The selected layers, with the members of selected folders and the
// clipping and mask layers attached to any of them, moved into a new folder
// above the topmost of them; members of a selected folder stay in it. The
// new folder is current, and every folder around it is opened.
void CombineInFolder(IMangaInput* event);

} // namespace reru
