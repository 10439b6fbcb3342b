#pragma once

// What a brush script's Lua state carries besides Lua itself: the renderer it draws on, the
// memory it may take and the steps it may run. The record is the state's allocator data, so
// every function called from the script finds its own renderer through the state it is called
// on; two scripts running at once on different renderers never draw on each other's.

#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace reru {

class CMangaBrush;

struct TScriptContext {
    CMangaBrush* brush = nullptr;
    size_t bytesUsed = 0;
    size_t byteLimit = 0;
    // Virtual-machine steps left to the protected call that runs now.
    int64_t stepsLeft = 0;
    // Set when a call ran out of steps: the rest of the stroke runs no more script.
    bool outOfSteps = false;
    // Set when the script ran into a bound (memory, string.rep, a refused pattern function,
    // steps); the host then reports the brush, once for this state.
    bool limitHit = false;
    bool limitReported = false;
    // The brush the script belongs to, as the report names it, and a key of its script text.
    std::wstring brushName;
    size_t scriptKey = 0;
    // The error an endless script stops with, in the interface's language (UTF-8). Made with the
    // state: the step hook that raises it may hold no object with a destructor.
    std::string ranTooLong;
};

// Memory one script may hold, and steps one protected call may run: far beyond what a dab of a
// real brush needs (its state, a few tables of points), small enough that an endless loop stops
// within about a second and that no allocation pattern can hold the program for long.
inline constexpr size_t kScriptByteLimit = size_t(32) << 20;
// The longest string string.rep may make.
inline constexpr size_t kScriptStringLimit = size_t(1) << 20;
inline constexpr int64_t kScriptStepBudget = 50'000'000;
// How often the step hook looks at the budget.
inline constexpr int kScriptHookInterval = 1000;

// A new state whose allocator is bounded by the context's limit and which counts steps
// against its budget; null when even that cannot be had. The context must outlive the state.
lua_State* NewScriptState(TScriptContext* context);
TScriptContext* ScriptContextOf(lua_State* L);
// The renderer a script function draws on; null for a state this host did not make.
CMangaBrush* ScriptBrushOf(lua_State* L);
// Gives the next protected call its full step budget.
void ResetScriptSteps(lua_State* L);
// Records that the script of the state ran into one of its bounds (see limitHit).
void MarkScriptLimit(lua_State* L);

// The drawing a script asks for (points of flattened curves, polygon edges met on every scan
// line, pixels a shape covers) is paid from the same steps as its own code: otherwise one call
// of bs_fill over a million curves that cross the layer holds a dab for minutes while the script
// itself runs only a few thousand steps. A step of drawing is priced so that a dab's whole budget
// spent on drawing takes a fraction of what it takes spent on script: a brush needs its dabs drawn
// in milliseconds, and far less than the budget, to keep up with the pen.
inline constexpr int64_t kScriptStepsPerPoint = 64;
inline constexpr int64_t kScriptEdgeTestsPerStep = 1;
inline constexpr int64_t kScriptPixelsPerStep = 1;
// Moving, turning, scaling or measuring a figure goes over each of its points (four a path
// segment), each costing about what a step of the script's own does; a figure may hold a million
// of them.
inline constexpr int64_t kScriptStepsPerFigurePoint = 1;
// The most points one fill may flatten its curves into (32 MiB of them), whatever the steps.
inline constexpr int64_t kScriptFillPointLimit = int64_t(1) << 21;
// The steps left to the running call; unbounded for a state this host did not make (a renderer
// driven without a script, as the tests do).
int64_t ScriptStepsLeft(lua_State* L);
// Pays for drawing; false when it costs more than is left, in which case nothing is paid, the
// caller draws nothing, and the call stops at its next step as if it had run out of steps.
bool SpendScriptSteps(lua_State* L, int64_t steps);

// Opens the libraries scripts may use (base, math, string with bounded repetition and plain
// find but no patterns, table, debug without the means to change hooks) and registers the
// script functions. Runs in protected mode on the given state; returns 0 or a Lua error status
// with the message on top of the stack.
int OpenScriptLibraries(lua_State* L);
// Registers the sixty script functions as globals (ScriptFunctions.cpp). Only from protected
// code: registering allocates.
void RegisterScriptFunctions(lua_State* L);

} // namespace reru
