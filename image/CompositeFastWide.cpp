// The fast row kernels in blocks of sixteen pixels. This file alone is built for 512-bit
// vectors (see CMakeLists.txt), so that every helper the kernels inline is built for them as
// well; its vector helpers live in a namespace of their own (TV_VECTOR_BLOCKS), and it shares
// no inline code with the rest of the program.

#define TV_VECTOR_BLOCKS vector_blocks_wide

#include "image/CompositeFastWide.h"

#define TV_ENTRY_LANES WideLanes
#define TV_ENTRY_NAME(name) name##Wide
#include "image/CompositeFastEntries.h"
