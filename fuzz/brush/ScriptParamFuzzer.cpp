// The script parameter query over arbitrary script files: the bytes become the script of a
// brush, whose parameter, use_base and default_size functions are asked as the brush palette and
// the brush file reader ask them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "brush/BrushInfo.h"
#include "brush/ScriptParameters.h"
#include "foundation/TextConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/tv-script-fuzz-" + std::to_string(::getpid()) + ".lua";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    reru::CBrushInfo info;
    info.SetScript();
    info.scriptFile = reru::Utf8ToWide(path);
    reru::ReadScriptParameters(info, true);
    return 0;
}
