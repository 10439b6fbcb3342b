// The fast row kernels in blocks of eight pixels for processors with AVX2. This file alone is
// built for them (see CMakeLists.txt), so that every helper the kernels inline is built for them
// as well, and the helpers that take bytes apart and put them together (VectorBlocks.h) use its
// shuffles and packs; its vector helpers live in a namespace of their own (TV_VECTOR_BLOCKS),
// and it shares no inline code with the rest of the program.

#define TV_VECTOR_BLOCKS vector_blocks_avx2

#include "image/CompositeFastAvx2.h"

#define TV_ENTRY_LANES Lanes
#define TV_ENTRY_NAME(name) name##Avx2
#include "image/CompositeFastEntries.h"
