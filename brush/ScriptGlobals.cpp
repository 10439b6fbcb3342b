#include "brush/ScriptGlobals.h"

namespace reru {

TScriptGlobals& ScriptGlobals()
{
    static TScriptGlobals globals;
    return globals;
}

} // namespace reru
