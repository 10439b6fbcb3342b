// The script host: a Lua state per stroke, the calls of the script's main, last and query
// functions, and the protection around them.
//
// Lua reports errors by longjmp. Every call into Lua that can raise runs inside lua_cpcall, in
// small C-style functions that hold no object with a destructor; the C++ side only sees the
// outcome in a plain record. Every protected call is bounded by the step hook of the state, and
// the state's memory by its allocator (ScriptState.cpp).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <string>

#include <lua.hpp>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "brush/ScriptContext.h"
#include "brush/ScriptGlobals.h"
#include "foundation/FileRead.h"
#include "foundation/TextConvert.h"
#include "image/Geometry.h"

namespace reru {

namespace {

// One protected call as the C++ side describes it and reads its outcome. Plain data only:
// it lives across calls that may unwind by longjmp.
struct TScriptCall {
    // What to run: a chunk of source text, or the global function of that name.
    const char* source = nullptr;
    const char* function = nullptr;
    bool onlyIfFunction = false; // a global that is not a function is left uncalled
    int argCount = 0;
    double args[3] = {};
    int resultCount = 0;
    // Receives the error text, or the first result when it is text (textOfFirst).
    std::string* text = nullptr;
    bool textOfFirst = false;

    // Outcome.
    int status = 0; // 0, or the Lua error status
    bool called = false;
    int types[4] = {};
    double numbers[4] = {};
    bool booleans[4] = {};
};

// The text of the value at idx into out. Numbers turn into text, which may allocate, so only
// inside protected code.
void CopyText(lua_State* L, int idx, std::string* out)
{
    if (!out)
        return;
    const int type = lua_type(L, idx);
    size_t len = 0;
    const char* s = nullptr;
    if (type == LUA_TSTRING || type == LUA_TNUMBER)
        s = lua_tolstring(L, idx, &len);
    try {
        if (s)
            out->assign(s, len);
        else
            out->assign(std::string("(error object is a ") + lua_typename(L, type) + " value)");
    } catch (...) {
        // Out of memory for the text: the call's status still tells what happened.
    }
}

int RunProtected(lua_State* L)
{
    TScriptCall* c = static_cast<TScriptCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    if (c->source) {
        int status = luaL_loadstring(L, c->source);
        if (status == 0)
            status = lua_pcall(L, 0, LUA_MULTRET, 0);
        c->called = true;
        if (status != 0) {
            c->status = status;
            CopyText(L, -1, c->text);
        }
        lua_settop(L, 0);
        return 0;
    }
    lua_getfield(L, LUA_GLOBALSINDEX, c->function);
    if (c->onlyIfFunction && !lua_isfunction(L, -1)) {
        lua_settop(L, 0);
        return 0;
    }
    for (int i = 0; i < c->argCount; ++i)
        lua_pushnumber(L, c->args[i]);
    c->called = true;
    const int status = lua_pcall(L, c->argCount, c->resultCount, 0);
    if (status != 0) {
        c->status = status;
        CopyText(L, -1, c->text);
        lua_settop(L, 0);
        return 0;
    }
    const int n = std::min(c->resultCount, 4);
    for (int i = 0; i < n; ++i) {
        const int idx = i - c->resultCount;
        c->types[i] = lua_type(L, idx);
        c->numbers[i] = lua_tonumber(L, idx);
        c->booleans[i] = lua_toboolean(L, idx) != 0;
    }
    if (c->textOfFirst && n > 0)
        CopyText(L, -c->resultCount, c->text);
    lua_settop(L, 0);
    return 0;
}

// Runs the call with a fresh step budget; false on any error, whose text is in call.text.
bool Run(lua_State* L, TScriptCall& call)
{
    ResetScriptSteps(L);
    const int status = lua_cpcall(L, RunProtected, &call);
    if (status != 0) {
        // An error outside the script's own call (a global lookup through a faulty metatable,
        // or no memory): its message is on the stack. Only text is read here, which cannot
        // raise.
        call.status = status;
        if (call.text) {
            size_t len = 0;
            const char* s = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &len) : nullptr;
            try {
                if (s)
                    call.text->assign(s, len);
                else
                    call.text->assign("not enough memory");
            } catch (...) {
            }
        }
        lua_settop(L, 0);
    }
    // A script stopped by a bound fails silently otherwise: the user sees a brush that draws
    // nothing. Once per state, so a stroke's dabs after the first stopped one add nothing.
    TScriptContext* context = ScriptContextOf(L);
    if (context && context->limitHit && !context->limitReported) {
        context->limitReported = true;
        ReportScriptLimit(context->brushName, context->scriptKey);
    }
    return call.status == 0;
}

// lua_tointeger's reading of a result: toward zero, held within 32 bits.
int32_t ResultInt(double v)
{
    if (!(v == v))
        return 0;
    v = std::trunc(v);
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

double Clamped(double v, double lo, double hi)
{
    if (!(v == v))
        return lo;
    return std::clamp(v, lo, hi);
}

} // namespace

void CMangaBrush::CloseScript()
{
    if (luaState) {
        TScriptContext* context = ScriptContextOf(luaState);
        lua_close(luaState);
        luaState = nullptr;
        delete context;
    }
    scriptReady = 0;
    scratch32.reset();
    scratch8.reset();
    scratch1.reset();
}

void CMangaBrush::OpenScript(CBrushStroke& stroke)
{
    CloseScript();
    scriptDrawMode = 0;
    width = 1.0;
    widthMax = 1.0;
    widthMin = 0.5;
    opacity = 1.0;
    const CBrushInfo* info = stroke.GetBrushInfo();
    if (info)
        std::copy(std::begin(info->property.values), std::end(info->property.values), paramValues);
    scriptReady = 0;
    errorMessage.clear();

    // Scratch images as large as the layer, for shapes that reach the layer through a mask,
    // protect-alpha or erasing.
    int layerW = 0, layerH = 0;
    const auto make32 = [&](int w, int h) {
        scratch32 = std::make_unique<CImageTile32>();
        scratch32->Resize(w, h);
    };
    const auto make8 = [&](int w, int h) {
        scratch8 = std::make_unique<CImageTile8>();
        scratch8->Resize(w, h);
    };
    if (targetBits == 32 && target32.layer) {
        layerW = target32.layer->Width();
        layerH = target32.layer->Height();
        if (target32.mask || keepAlpha || eraseMode)
            make32(layerW, layerH);
        make8(layerW, layerH);
    } else if (targetBits == 8 && target8.layer) {
        layerW = target8.layer->Width();
        layerH = target8.layer->Height();
        make8(layerW, layerH);
    } else if (targetBits == 1 && target1.layer) {
        layerW = target1.layer->Width();
        layerH = target1.layer->Height();
        if (target1.mask || eraseMode) {
            scratch1 = std::make_unique<CImageTile1>();
            scratch1->Resize(layerW, layerH);
        }
        make8(layerW, layerH);
    }
    scriptCells.Init(std::max(layerW, 1), std::max(layerH, 1), 128);
    scriptCells.Clear();

    TScriptContext* context = new (std::nothrow) TScriptContext;
    lua_State* L = context ? NewScriptState(context) : nullptr;
    if (!L) {
        delete context;
        errorMessage = "not enough memory";
        return;
    }
    context->brush = this;
    if (info)
        context->brushName = info->name;
    // A test's failure is shown by its caller with the error text, which says which bound
    // stopped the script; a notice of its own would tell the user the same thing twice.
    context->limitReported = testingScript_;
    luaState = L;
    if (OpenScriptLibraries(L) != 0) {
        if (lua_type(L, -1) == LUA_TSTRING)
            errorMessage = lua_tostring(L, -1);
        else
            errorMessage = "not enough memory";
        lua_settop(L, 0);
        return;
    }

    const std::wstring path = info ? ScriptFilePath(info->scriptFile) : std::wstring();
    if (path.empty())
        return;
    CFileRead file;
    std::string source;
    // A missing or empty file is an empty script.
    if (file.Read(path) && file.m_buffer)
        source.assign(reinterpret_cast<const char*>(file.m_buffer), size_t(file.m_size));
    context->scriptKey = std::hash<std::string>{}(source);
    TScriptCall call;
    call.source = source.c_str();
    call.text = &errorMessage;
    if (Run(L, call))
        scriptReady = 1;
}

void CMangaBrush::DrawScript(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn)
{
    if (kind != BrushScript || !dab.stroke || !dab.settings)
        return;
    dab.ownRect = 1;
    if (!firstDab && stepRatio < 0.01)
        return;
    CBrushStroke& stroke = *dab.stroke;
    const TBrushStrokeParam& settings = *dab.settings;
    const double f = t - std::trunc(t);
    double x = 0.0, y = 0.0, p = 0.0, len = 0.0;
    if (!stroke.Interpolate(index, f, x, y, p, len))
        return;
    if (firstDab)
        OpenScript(stroke);
    if (!scriptReady)
        return;

    const double t2 = t + 0.01;
    const double f2 = t2 - std::trunc(t2);
    double x2 = x, y2 = y, p2 = 0.0;
    stroke.Interpolate(f2 < f ? index + 1 : index, f2, x2, y2, p2, len);
    direction = CVector2<double>(x2 - x, y2 - y);
    direction.Normalize();
    normal = CVector2<double>(-direction.y, direction.x);

    const CBrushInfo* info = stroke.GetBrushInfo();
    scriptForeColor = settings.foreColor;
    scriptBackColor = settings.backColor;
    opacity = info ? info->alpha : 1.0;
    scriptAntiAlias = settings.antiAlias;
    scriptOriginX = originX;
    scriptOriginY = originY;
    width = 2.0 * dab.radius;
    widthMax = 2.0 * dab.radiusMax;
    widthMin = 2.0 * dab.radiusMin;
    scriptRect.Clear();
    drawn = 1;

    TScriptCall call;
    call.function = "main";
    call.argCount = 3;
    call.args[0] = x;
    call.args[1] = y;
    call.args[2] = p;
    call.resultCount = 1;
    call.text = &errorMessage;
    Run(luaState, call);
    if (ScriptContextOf(luaState)->outOfSteps)
        scriptReady = 0;

    if (firstDab && scriptRect.IsZero())
        scriptRect.Set(TruncToInt(x), TruncToInt(y), 1, 1);
    dab.ownDirty.Union(scriptRect);
}

void CMangaBrush::FinishScript(CBrushStroke& stroke, const TBrushStrokeParam& settings, double x, double y, double p)
{
    if (firstDab)
        OpenScript(stroke);
    const CBrushInfo* info = stroke.GetBrushInfo();
    if (info) {
        width = info->CurrentWidth(1.0);
        widthMax = width;
        widthMin = info->CurrentWidth(0.0);
        opacity = info->alpha;
    }
    if (!scriptReady || !luaState)
        return;
    // An error in last leaves the stroke's error text alone.
    std::string ignored;
    TScriptCall call;
    call.function = "last";
    call.onlyIfFunction = true;
    call.argCount = 3;
    call.args[0] = x;
    call.args[1] = y;
    call.args[2] = p;
    call.resultCount = 1;
    call.text = &ignored;
    Run(luaState, call);
    if (ScriptContextOf(luaState)->outOfSteps)
        scriptReady = 0;
    if (scriptDrawMode == 1 && info && !scriptRect.IsZero())
        CompositeStroke(*info, settings, scriptRect);
}

bool CMangaBrush::TestScript(CBrushStroke& stroke)
{
    testingScript_ = true;
    OpenScript(stroke);
    testingScript_ = false;
    bool ok = scriptReady != 0;
    if (ok) {
        TScriptCall call;
        call.function = "main";
        call.argCount = 3;
        call.args[0] = 0.0;
        call.args[1] = 0.0;
        call.args[2] = 1.0;
        call.resultCount = 1;
        call.text = &errorMessage;
        ok = Run(luaState, call);
    }
    // A script that caught the error of a bound and went on passes, and nobody else would say
    // that it was stopped.
    const TScriptContext* context = luaState ? ScriptContextOf(luaState) : nullptr;
    if (ok && context && context->limitHit)
        ReportScriptLimit(context->brushName, context->scriptKey);
    CloseScript();
    return ok;
}

bool CMangaBrush::GetScriptParam(CBrushStroke& stroke, int index, std::wstring& name, int32_t& min, int32_t& max,
                                 int32_t& def)
{
    if (index < 0 || index > 9)
        return false;
    OpenScript(stroke);
    bool ok = false;
    if (scriptReady) {
        const std::string function = "param" + std::to_string(index + 1);
        std::string text;
        TScriptCall call;
        call.function = function.c_str();
        call.resultCount = 4;
        call.text = &text;
        call.textOfFirst = true;
        if (Run(luaState, call)) {
            ok = true;
            name = call.types[0] == LUA_TSTRING || call.types[0] == LUA_TNUMBER ? Utf8ToWide(text) : std::wstring();
            min = ResultInt(call.numbers[1]);
            max = ResultInt(call.numbers[2]);
            def = ResultInt(call.numbers[3]);
            if (max < min)
                std::swap(min, max);
            min = std::max(min, 0);
            max = std::min(max, 100);
        }
    }
    CloseScript();
    return ok;
}

bool CMangaBrush::GetScriptUseBase(CBrushStroke& stroke, uint8_t& flag)
{
    OpenScript(stroke);
    bool ok = false;
    if (scriptReady) {
        std::string text;
        TScriptCall call;
        call.function = "use_base";
        call.resultCount = 1;
        call.text = &text;
        if (Run(luaState, call)) {
            ok = true;
            flag = call.booleans[0] ? 1 : 0;
        }
    }
    CloseScript();
    return ok;
}

bool CMangaBrush::GetScriptDefaultSize(CBrushStroke& stroke, double& size, double& ratio)
{
    OpenScript(stroke);
    bool ok = false;
    if (scriptReady) {
        std::string text;
        TScriptCall call;
        call.function = "default_size";
        call.resultCount = 2;
        call.text = &text;
        if (Run(luaState, call)) {
            ok = true;
            size = Clamped(call.numbers[0], CBrushInfo::kMinSize, CBrushInfo::kMaxSize);
            ratio = Clamped(call.numbers[1], 0.0, 1.0);
        }
    }
    CloseScript();
    return ok;
}

} // namespace reru
