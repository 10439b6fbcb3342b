/*
 * Supplies the English message for an id from a fixed table, which GetMessageText reads when the
 * language is 1. An entry's position is its id; the numbers at the line ends are only comments, so
 * inserting or removing a text in the middle shifts all later ids and breaks their match with the
 * Japanese and Chinese texts. Some words occur under two ids, such as "Range" at 25 and 47 or
 * "Mask" at 30 and 122, and both entries have to stay. Entries 4, 100 and 101 carry "%0", which
 * the lookup replaces by argument 0.
 */
#include "foundation/MessageTexts.h"

namespace reru {
namespace {

// Texts ending in a blank or in ", " are joined to further text by their callers.
const wchar_t* const kEnglish[] = {
    L"Keep the opacity?",                                             // 0
    L"Initialize the window position?",                               // 1
    L"Editing...",                                                    // 2
    L"key is being pressed.",                                         // 3
    L"Copy of %0",                                                    // 4
    L"Copy of",                                                       // 5
    L"Change Canvas Size",                                            // 6
    L"Change Image Size",                                             // 7
    L"Scale Layer Size",                                              // 8
    L"Fill",                                                          // 9
    L"Select",                                                        // 10
    L"Rect",                                                          // 11
    L"Rect (Round)",                                                  // 12
    L"Ellipse",                                                       // 13
    L"Polygon",                                                       // 14
    L"Line",                                                          // 15
    L"Bucket",                                                        // 16
    L"Stroke",                                                        // 17
    L"Image",                                                         // 18
    L"Frame",                                                         // 19
    L"Frame Rect",                                                    // 20
    L"Comic Guide",                                                   // 21
    L"3D Perspective",                                                // 22
    L"Position",                                                      // 23
    L"Paste",                                                         // 24
    L"Range",                                                         // 25
    L"Size",                                                          // 26
    L"deg",                                                           // 27
    L"Layer",                                                         // 28
    L"Folder",                                                        // 29
    L"Mask",                                                          // 30
    L"Stencil",                                                       // 31
    L"The font used in the document does not exist in the program.  If you edit it, the font "
    L"style may corrupt. Do you want to proceed?",                    // 32
    L"Expand Selection",                                              // 33
    L"Contract Selection",                                            // 34
    L"Gaussian Blur to Selection",                                    // 35
    L"Draw Selection Outline ",                                       // 36
    L"Expand Image Area",                                             // 37
    L"Contract Image Area",                                           // 38
    L"Proceed to expand?",                                            // 39
    L"Delete Cropped Area?",                                          // 40
    L"Width",                                                         // 41
    L"Vertex",                                                        // 42
    L"Text",                                                          // 43
    L"Text (AA)",                                                     // 44
    L"Binarization Setting",                                          // 45
    L"Move Distance",                                                 // 46
    L"Range",                                                         // 47
    L"Distance",                                                      // 48
    L"Angle",                                                         // 49
    L"deg",                                                           // 50
    L"Merged RGB Color",                                              // 51
    L"32bpp Layer RGB/A",                                             // 52
    L"8bpp Layer Density",                                            // 53
    L"1bpp Layer Density",                                            // 54
    L"Select a layer by clicking on a visible pixel",                 // 55
    L"Add with holding down Shift, Delete with holding down Ctrl",    // 56
    L"[While Displaying the Rotation] Release the rotation display by double-click. ",  // 57
    L"Reset the brush size by releasing a button without dragging",   // 58
    L"Restrict the move direction by holding down the Shift key.  Partial move within the "
    L"selected area, Copy with the Ctrl key.",                        // 59
    L"Press Enter to fix. Press Esc to cancel",                       // 60
    L"Draw a straight line by holding down Shift, Change a brush size by holding down Ctrl, "
    L"Alt, and drag",                                                 // 61
    L"Obtain the reference source by Alt+Click",                      // 62
    L"Cannot edit because the layer is locked",                       // 63
    L"Text can be added to a vector layer.",                          // 64
    L"Split tool is available for a vector layer.",                   // 65
    L"Determine a vanishing point with 4-point click",                // 66
    L"Create ellipse snap by Ctrl + drag",                            // 67
    L"Rotate every 15 degrees by holding down the Ctrl key.",         // 68
    L"Move snap vertex by Ctrl + drag",                               // 69
    L"[Edge Pen] Draw with an edge by holding down the Ctrl key.",    // 70
    L"[Edge Pen] Opaque brush enables you to draw with an edge.",     // 71
    L"Ctrl+Click to set base point",                                  // 72
    L"Restrict the move direction with the Shift key",                // 73
    L"[Protection] An area filled with black is protected. (Temporarily invalid with the Ctrl "
    L"key)",                                                          // 74
    L"Move Horizontally/Perpendicularly by holding down Shift",       // 75
    L"Add a vertex with the Shift key, Delete a vertex with the Ctrl key, Adjust a thickness "
    L"with Ctrl+Alt+drag right/left",                                 // 76
    L"Click between vertexes to add a vertex",                        // 77
    L"Click a vertex to delete",                                      // 78
    L"Drag to transform a line",                                      // 79
    L"Drag a vertex to adjust a thickness ",                          // 80
    L"Cannot to control an object while displaying the rotation.",    // 81
    L"Drag to split, Split without margin with the Ctrl key, Free angle with the Shift key",  // 82
    L"Click to ZoomIn, ",                                             // 83
    L"Click to ZoomOut, ",                                            // 84
    L"Upper/Lower drag to ZoomIn/Out",                                // 85
    L"Left/Right drag to ZoomIn/Out",                                 // 86
    L"Parallel",                                                      // 87
    L"Crisscross",                                                    // 88
    L"3D Perspective",                                                // 89
    L"Radial",                                                        // 90
    L"Circle",                                                        // 91
    L"Curve",                                                         // 92
    L"Vanishing Point",                                               // 93
    L"Grid",                                                          // 94
    L"Ruler (cm)",                                                    // 95
    L"Ruler (mm)",                                                    // 96
    L"Edit Text Object",                                              // 97
    L"Add Text Object",                                               // 98
    L"Edit Text Objects",                                             // 99
    L"Remaining %0 seconds",                                          // 100
    L"%0 seconds elapsed",                                            // 101
    L"Through",                                                       // 102
    L"Normal",                                                        // 103
    L"Multiply",                                                      // 104
    L"Add/Emission",                                                  // 105
    L"Invert",                                                        // 106
    L"Divide",                                                        // 107
    L"Overlay",                                                       // 108
    L"Screen",                                                        // 109
    L"Lighten",                                                       // 110
    L"Darken",                                                        // 111
    L"Difference",                                                    // 112
    L"Exclusion",                                                     // 113
    L"Dodge",                                                         // 114
    L"Burn",                                                          // 115
    L"Soft Light",                                                    // 116
    L"Hard Light",                                                    // 117
    L"Hue",                                                           // 118
    L"Saturation",                                                    // 119
    L"Color",                                                         // 120
    L"Luminosity",                                                    // 121
    L"Mask",                                                          // 122
    L"Stencil",                                                       // 123
};
// Stops the build when the number of entries is not 124. Long texts such as id 32 are two adjacent
// literals that the compiler joins into one entry: a comma between them would make 125 entries,
// and a comma missing after an entry would merge it with the next and make 123. The count says
// nothing about order, so two swapped texts, or one dropped and another added, still compile and
// show under the wrong ids.
static_assert(sizeof kEnglish / sizeof kEnglish[0] == kMessageCount);

}  // namespace

const wchar_t* EnglishMessage(int id) {
  // The range is tested before the table is indexed: 123 returns the last text, while -1 and 124
  // return an empty one. The result is never null, which GetMessageText relies on when it reads
  // the first character; an empty text there leaves the Japanese one in place. The pointer refers
  // to a string literal that lives as long as the program, so callers neither free it nor write
  // through it. Placeholders are still unfilled at this point.
  return (id >= 0 && id < kMessageCount) ? kEnglish[id] : L"";
}

}  // namespace reru
