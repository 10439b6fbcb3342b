#pragma once

// Brush scripts for the tests: each source is written to a file of its own in a private
// temporary folder, and a script brush is pointed at it.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <lua.hpp>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"

namespace scripttest {

// A folder removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> serial{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tv-script-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes the bytes to the named file and returns its full path.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path p = path_ / name;
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return p;
    }

private:
    std::filesystem::path path_;
};

// A script brush reading the given source, with its stroke.
struct ScriptBrush {
    TempFolder folder;
    reru::CBrushInfo info;
    reru::CBrushStroke stroke;

    explicit ScriptBrush(const std::string& source, const std::string& fileName = "script.lua")
    {
        info.SetScript();
        info.scriptFile = folder.Write(fileName, source).wstring();
        stroke.SetBrushInfo(&info);
    }
};

// A global of the renderer's running script, read without calling into the script.
inline double GlobalNumber(const reru::CMangaBrush& brush, const char* name)
{
    lua_State* L = brush.luaState;
    if (!L)
        return -999999.0;
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    const double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -999999.0;
    lua_pop(L, 1);
    return v;
}

inline std::string GlobalString(const reru::CMangaBrush& brush, const char* name)
{
    lua_State* L = brush.luaState;
    if (!L)
        return "(no state)";
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    const char* s = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    std::string text = s ? s : "(not a string)";
    lua_pop(L, 1);
    return text;
}

} // namespace scripttest

namespace scripttest {

// Runs a script's main once as the first dab of a stroke from (x, y) to (x + 10, y) on a
// renderer whose target the caller has bound. The script stays open for reading its globals.
struct ScriptRun {
    ScriptBrush script;
    reru::TBrushStrokeParam settings;
    reru::TBrushDab dab;

    explicit ScriptRun(const std::string& source) : script(source)
    {
        dab.stroke = &script.stroke;
        dab.settings = &settings;
    }

    uint8_t Main(reru::CMangaBrush& brush, double x = 10.0, double y = 10.0, double pressure = 1.0)
    {
        reru::TStrokePoint a, b;
        a.x = x;
        a.y = y;
        a.pressure = pressure;
        b = a;
        b.x = x + 10.0;
        script.stroke.GetPoints().assign({a, b});
        brush.SetKind(reru::BrushScript);
        brush.firstDab = 1;
        uint8_t drawn = 0;
        brush.DrawScript(dab, 0, 1.0, 0.0, drawn);
        return drawn;
    }
};

} // namespace scripttest
