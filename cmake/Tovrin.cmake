# Shared settings for every target of our own code.

# Bit-identical arithmetic across builds: no fast-math, no fused multiply-add contraction.
add_library(tv_options INTERFACE)
target_compile_options(tv_options INTERFACE
  -fno-fast-math -ffp-contract=off
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>)
# Warnings stop the project's own test build (TV_WERROR, which tools/test.sh turns on), where the
# compiler and its flags are known; another compiler or a packager's flags may find new ones,
# which must not stop their build.
if(TV_WERROR)
  target_compile_options(tv_options INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Werror -Wno-error=deprecated-declarations>)
endif()
target_include_directories(tv_options INTERFACE ${PROJECT_SOURCE_DIR})

# The level of the fast pixel kernels, given file by file: -O3, whose vectoriser takes their
# blocks, except in a Debug build, which builds them at -O0 like everything else. There they can
# be stepped through as written, and every call the optimiser would have inlined stays a call:
# a block of vector lanes crossing one shows at once (image/VectorBlocks.h).
set(TV_KERNEL_LEVEL "$<$<NOT:$<CONFIG:Debug>>:-O3>")

find_package(PkgConfig REQUIRED)

# tv_library(<name> [DEPS <targets>...])
# Builds every .cpp of the calling folder (not its sub-folders) into one static library.
function(tv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC tv_options ${ARG_DEPS})
  else()
    # Header-only until its first source file arrives.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tv_options ${ARG_DEPS})
  endif()
endfunction()

# tv_test(<name> [WINDOWS] [DEPS <targets>...])
# One GoogleTest executable from every .cpp of the calling folder, registered with CTest.
# WINDOWS marks the tests of a folder that shows windows (forms and above): they run once more on
# a desktop scaled to 200 %.
function(tv_test name)
  cmake_parse_arguments(ARG "WINDOWS" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tv_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  # Each test above runs in a process of its own. Once more, all of them in one process, in an
  # order that changes from run to run (the output names the seed, which --gtest_random_seed
  # takes to repeat it): a test that leans on what another left behind in the process fails here.
  # These whole runs are the longest tests by far. A clone has no timings yet, so CTest would
  # start them in the order they were added and leave the longest running alone at the end: the
  # size of an executable's test sources (in kilobytes) stands for its time, which starts the
  # long ones first. Once CTest has timed a run, its own figures take over.
  set(bytes 0)
  foreach(source IN LISTS sources)
    file(SIZE ${source} size)
    math(EXPR bytes "${bytes} + ${size}")
  endforeach()
  math(EXPR cost "${bytes} / 1000 + 1")
  add_test(NAME ${name}.AllInOneProcessShuffled COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}.AllInOneProcessShuffled PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    COST ${cost})
  # Windows on a desktop scaled above 100 % (device pixel ratio 2): layout, pointer and pictures
  # count in interface pixels while the toolkit paints at twice the resolution, into back buffers
  # of its own that a paint within a paint would replace. All the tests in one process, as one
  # more whole run costs less than each in a process of its own.
  if(ARG_WINDOWS)
    add_test(NAME ${name}.AllInOneProcessAtScale2 COMMAND ${name})
    set_tests_properties(${name}.AllInOneProcessAtScale2 PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;LC_ALL=C.UTF-8"
      COST ${cost})
  endif()
endfunction()

# tv_test_optimised(<files>...): test files whose plain reference kernels run over large
# pictures keep the optimisation the other test files go without.
function(tv_test_optimised)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-O2")
endfunction()

# tv_bench(<name> [DEPS <targets>...])
function(tv_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tv_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Dependencies from Debian's packages, found once for every folder.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Boost 1.74 REQUIRED)
# The picture codecs of fileformats/: libpng, libjpeg(-turbo) and libtiff.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(SNAPPY REQUIRED IMPORTED_TARGET snappy)
