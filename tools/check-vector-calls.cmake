# Checks the rule of image/VectorBlocks.h on built code:
#  - no function that takes or returns a vector of 32 or 64 bytes is left out of line: code built
#    for another instruction set (an AVX2 clone, a file built for AVX2 or AVX-512) passes such a
#    vector in a register where the baseline's copy of the function looks for it in memory;
#  - the objects built for another instruction set define no inline function of a header: the
#    linker keeps one copy of such a function for the whole program, whichever file built it.
#
#   cmake -DNM=<nm> [-DOWN_ISA=<object>,<object>...] -P tools/check-vector-calls.cmake <file>...
#
# Each <file> is a static library or a program; OWN_ISA names the objects (as in the libraries,
# e.g. CompositeFastWide.cpp.o) built for an instruction set of their own. Only an unoptimised
# build tells much, since there every call that is not inlined is a real call: tools/test.sh
# checks one. A symbol names its function's parameters, and a template's also its result; a plain
# function that only returns a vector escapes this check, and the unoptimised tests catch it.

if(NOT NM)
  message(FATAL_ERROR "usage: cmake -DNM=<nm> [-DOWN_ISA=<objects>] -P check-vector-calls.cmake <file>...")
endif()
string(REPLACE "," ";" own_isa "${OWN_ISA}")
find_program(CXXFILT c++filt)

# Bytes per element of the vector types a mangled name may hold (Dv<count>_<element>).
set(bytes_a 1)
set(bytes_h 1)
set(bytes_c 1)
set(bytes_s 2)
set(bytes_t 2)
set(bytes_i 4)
set(bytes_j 4)
set(bytes_f 4)
set(bytes_l 8)
set(bytes_m 8)
set(bytes_x 8)
set(bytes_y 8)
set(bytes_d 8)

function(readable symbol out)
  set(text "${symbol}")
  if(CXXFILT)
    execute_process(COMMAND ${CXXFILT} "${symbol}" OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The files are the arguments after the script's own name.
set(files "")
set(after_script FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(after_script)
    list(APPEND files "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "-P")
    math(EXPR script "${i} + 1")
  elseif(DEFINED script AND i EQUAL script)
    set(after_script TRUE)
  endif()
endforeach()
if(NOT files)
  message(FATAL_ERROR "no library or program to check")
endif()

set(faults 0)
foreach(file IN LISTS files)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} does not exist")
  endif()
  execute_process(COMMAND ${NM} -A --defined-only "${file}" OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${file}")
  endif()

  # Functions (text symbols, local, global or weak) whose names hold a vector type.
  string(REGEX MATCHALL "[^\n]* [TtWw] [^\n]*Dv[0-9]+_[^\n]*" vectors "${listing}")
  foreach(line IN LISTS vectors)
    string(REGEX REPLACE ".* [TtWw] " "" symbol "${line}")
    string(REGEX MATCHALL "Dv[0-9]+_[ahcstijflmxyd]" types "${symbol}")
    foreach(type IN LISTS types)
      string(REGEX REPLACE "Dv([0-9]+)_(.)" "\\1;\\2" parts "${type}")
      list(GET parts 0 count)
      list(GET parts 1 element)
      math(EXPR size "${count} * ${bytes_${element}}")
      if(size GREATER_EQUAL 32)
        string(REGEX REPLACE ":[0-9a-f]+ [TtWw] .*" "" where "${line}")
        readable("${symbol}" text)
        message("${where}: out of line, takes or returns a ${size}-byte vector: ${text}")
        math(EXPR faults "${faults} + 1")
        break()
      endif()
    endforeach()
  endforeach()

  # Inline functions (weak or unique definitions) in the objects built for another instruction set.
  foreach(object IN LISTS own_isa)
    string(REGEX MATCHALL "[^\n]*:${object}:[0-9a-f]+ [WVu] [^\n]*" shared "${listing}")
    foreach(line IN LISTS shared)
      string(REGEX REPLACE ".* [WVu] " "" symbol "${line}")
      readable("${symbol}" text)
      message("${file}:${object}: built for its own instruction set, yet defines inline ${text}")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} function(s) break the rule of image/VectorBlocks.h")
endif()
list(LENGTH files checked)
message(STATUS "No vector crosses a call out of line in ${checked} file(s)")
