// The Lua state of a brush script: bounded memory, bounded steps, and the libraries a script
// may use. Functions here that Lua calls hold no object with a destructor: Lua errors unwind
// them by longjmp.

#include <algorithm>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include <lua.hpp>

#include "brush/ScriptContext.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"

namespace reru {

namespace {

void* ScriptAlloc(void* ud, void* ptr, size_t osize, size_t nsize)
{
    TScriptContext* context = static_cast<TScriptContext*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        context->bytesUsed -= osize < context->bytesUsed ? osize : context->bytesUsed;
        return nullptr;
    }
    if (nsize > osize) {
        const size_t room = context->byteLimit > context->bytesUsed ? context->byteLimit - context->bytesUsed : 0;
        if (nsize - osize > room) {
            context->limitHit = true;
            return nullptr;
        }
    }
    void* block = std::realloc(ptr, nsize);
    if (!block)
        return nsize <= osize ? ptr : nullptr; // Lua relies on shrinking never failing
    context->bytesUsed = context->bytesUsed - osize + nsize;
    return block;
}

void StepHook(lua_State* L, lua_Debug*)
{
    TScriptContext* context = ScriptContextOf(L);
    if (!context)
        return;
    context->stepsLeft -= kScriptHookInterval;
    if (context->stepsLeft > 0 && !context->outOfSteps)
        return;
    context->outOfSteps = true;
    context->limitHit = true;
    // From now on every step fails, so a pcall inside the script cannot catch the error and
    // carry on: the error reaches the host after a few steps at most.
    lua_sethook(L, StepHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", context->ranTooLong.c_str());
}

// The step bound is the host's; a script may not lift or change it.
int RefuseSetHook(lua_State* L) { return luaL_error(L, "debug.sethook is not available to brush scripts"); }

// Lua 5.1 runs precompiled chunks without checking them, and a crafted one can corrupt memory,
// so the loaders a script can reach take source text only.
constexpr char kBinaryRefused[] = "precompiled chunks are not accepted in brush scripts";

int LoadSource(lua_State* L, const char* text, size_t len, const char* chunkName)
{
    if (len > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(L);
        lua_pushstring(L, kBinaryRefused);
        return 2;
    }
    if (luaL_loadbuffer(L, text, len, chunkName) != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

int SafeLoadString(lua_State* L)
{
    size_t len = 0;
    const char* text = luaL_checklstring(L, 1, &len);
    const char* chunkName = luaL_optstring(L, 2, text);
    return LoadSource(L, text, len, chunkName);
}

// load (f [, chunkname]): the pieces f returns, joined, then loaded as source.
int SafeLoad(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 2);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1))
            return luaL_error(L, "reader function must return a string");
        if (lua_objlen(L, -1) == 0) {
            lua_pop(L, 1);
            break;
        }
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    return LoadSource(L, text, len, chunkName);
}

// The file's bytes as a userdata on top of the stack and their count, or false with nil and a
// message. The block is made before the file is opened, so that no error can leave it open.
bool ReadScriptFile(lua_State* L, const char* name, size_t& len)
{
    struct stat st {};
    if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode)) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot open %s", name);
        return false;
    }
    const size_t size = size_t(st.st_size);
    char* bytes = static_cast<char*>(lua_newuserdata(L, size > 0 ? size : 1));
    std::FILE* f = std::fopen(name, "rb");
    if (!f) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot open %s", name);
        return false;
    }
    len = std::fread(bytes, 1, size, f);
    std::fclose(f);
    return true;
}

int SafeLoadFile(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    size_t len = 0;
    if (!ReadScriptFile(L, name, len))
        return 2;
    const char* text = static_cast<const char*>(lua_touserdata(L, -1));
    // A first line starting with '#' is skipped, as the stand-alone interpreter allows.
    if (len > 0 && text[0] == '#') {
        const char* eol = static_cast<const char*>(std::memchr(text, '\n', len));
        const size_t skip = eol ? size_t(eol - text) : len;
        text += skip;
        len -= skip;
    }
    lua_pushfstring(L, "@%s", name);
    const char* chunkName = lua_tostring(L, -1);
    return LoadSource(L, text, len, chunkName);
}

int SafeDoFile(lua_State* L)
{
    const int base = lua_gettop(L);
    if (SafeLoadFile(L) != 1)
        return luaL_error(L, "%s", lua_tostring(L, -1));
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base - 2;
}

// The string library's functions that run unbounded inside one call, where the step hook
// cannot stop them: repetition builds any length at once, and Lua's pattern matcher backtracks
// without limit. Scripts get a repetition held to kScriptStringLimit, a find that matches plain
// text in linear time, and no pattern matching.
int BoundedRep(lua_State* L)
{
    size_t len = 0;
    const char* text = luaL_checklstring(L, 1, &len);
    const lua_Integer n = luaL_checkinteger(L, 2);
    if (n <= 0 || len == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    if (uint64_t(n) > kScriptStringLimit / len) {
        MarkScriptLimit(L);
        return luaL_error(L, "string.rep: the result would exceed the memory a brush script may use");
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (lua_Integer i = 0; i < n; ++i)
        luaL_addlstring(&b, text, len);
    luaL_pushresult(&b);
    return 1;
}

// string.find (s, text [, init]): where `text` first occurs in `s` from `init` on, as plain text
// (Knuth-Morris-Pratt, so the time is linear in both lengths); a fourth argument is ignored.
int PlainFind(lua_State* L)
{
    size_t n = 0, m = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    const char* p = luaL_checklstring(L, 2, &m);
    lua_Integer init = luaL_optinteger(L, 3, 1);
    if (init < 0)
        init += lua_Integer(n) + 1;
    size_t from = init <= 1 ? 0 : size_t(init - 1);
    if (from > n) {
        lua_pushnil(L);
        return 1;
    }
    if (m == 0) {
        lua_pushinteger(L, lua_Integer(from + 1));
        lua_pushinteger(L, lua_Integer(from));
        return 2;
    }
    // The failure table lives in a userdata, which Lua frees whatever happens.
    auto* fail = static_cast<size_t*>(lua_newuserdata(L, m * sizeof(size_t)));
    fail[0] = 0;
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && p[i] != p[k])
            k = fail[k - 1];
        if (p[i] == p[k])
            ++k;
        fail[i] = k;
    }
    for (size_t i = from, k = 0; i < n; ++i) {
        while (k > 0 && s[i] != p[k])
            k = fail[k - 1];
        if (s[i] == p[k])
            ++k;
        if (k == m) {
            lua_pushinteger(L, lua_Integer(i + 2 - m));
            lua_pushinteger(L, lua_Integer(i + 1));
            return 2;
        }
    }
    lua_pushnil(L);
    return 1;
}

int RefusePatterns(lua_State* L)
{
    MarkScriptLimit(L);
    return luaL_error(L, "string patterns are not available to brush scripts");
}

void BoundStringLibrary(lua_State* L)
{
    lua_getglobal(L, LUA_STRLIBNAME);
    static const luaL_Reg kBounded[] = {
        {"rep", BoundedRep},
        {"find", PlainFind},
        {"match", RefusePatterns},
        {"gmatch", RefusePatterns},
        {"gsub", RefusePatterns},
    };
    for (const luaL_Reg& r : kBounded) {
        lua_pushcfunction(L, r.func);
        lua_setfield(L, -2, r.name);
    }
    lua_pop(L, 1);
}

int OpenLibrariesProtected(lua_State* L)
{
    struct TLibrary {
        const char* name;
        lua_CFunction open;
    };
    static const TLibrary kLibraries[] = {
        {"", luaopen_base},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const TLibrary& lib : kLibraries) {
        lua_pushcfunction(L, lib.open);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    BoundStringLibrary(L);
    lua_getglobal(L, LUA_DBLIBNAME);
    lua_pushcfunction(L, RefuseSetHook);
    lua_setfield(L, -2, "sethook");
    lua_pop(L, 1);
    static const luaL_Reg kLoaders[] = {
        {"loadstring", SafeLoadString},
        {"load", SafeLoad},
        {"loadfile", SafeLoadFile},
        {"dofile", SafeDoFile},
    };
    for (const luaL_Reg& r : kLoaders) {
        lua_pushcfunction(L, r.func);
        lua_setglobal(L, r.name);
    }
    RegisterScriptFunctions(L);
    return 0;
}

} // namespace

lua_State* NewScriptState(TScriptContext* context)
{
    context->bytesUsed = 0;
    context->byteLimit = kScriptByteLimit;
    context->stepsLeft = kScriptStepBudget;
    context->outOfSteps = false;
    context->limitHit = false;
    context->limitReported = false;
    context->ranTooLong = WideToUtf8(BrushMessageText(kBrushMsgScriptRanTooLong));
    lua_State* L = lua_newstate(ScriptAlloc, context);
    if (L)
        lua_sethook(L, StepHook, LUA_MASKCOUNT, kScriptHookInterval);
    return L;
}

TScriptContext* ScriptContextOf(lua_State* L)
{
    if (!L)
        return nullptr;
    void* ud = nullptr;
    if (lua_getallocf(L, &ud) != ScriptAlloc)
        return nullptr;
    return static_cast<TScriptContext*>(ud);
}

CMangaBrush* ScriptBrushOf(lua_State* L)
{
    TScriptContext* context = ScriptContextOf(L);
    return context ? context->brush : nullptr;
}

void ResetScriptSteps(lua_State* L)
{
    TScriptContext* context = ScriptContextOf(L);
    if (!context)
        return;
    context->stepsLeft = kScriptStepBudget;
    lua_sethook(L, StepHook, LUA_MASKCOUNT, kScriptHookInterval);
}

void MarkScriptLimit(lua_State* L)
{
    if (TScriptContext* context = ScriptContextOf(L))
        context->limitHit = true;
}

int64_t ScriptStepsLeft(lua_State* L)
{
    const TScriptContext* context = ScriptContextOf(L);
    if (!context)
        return std::numeric_limits<int64_t>::max();
    return context->outOfSteps ? 0 : std::max<int64_t>(context->stepsLeft, 0);
}

bool SpendScriptSteps(lua_State* L, int64_t steps)
{
    TScriptContext* context = ScriptContextOf(L);
    if (!context)
        return true;
    if (!context->outOfSteps && steps >= 0 && steps < context->stepsLeft) {
        context->stepsLeft -= steps;
        return true;
    }
    context->stepsLeft = 0;
    context->outOfSteps = true;
    context->limitHit = true;
    // The hook raises the error at the script's next step; raising it here would unwind through
    // the drawing code's C++ frames.
    lua_sethook(L, StepHook, LUA_MASKCOUNT, 1);
    return false;
}

int OpenScriptLibraries(lua_State* L) { return lua_cpcall(L, OpenLibrariesProtected, nullptr); }

} // namespace reru
