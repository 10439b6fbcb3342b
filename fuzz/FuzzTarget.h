#pragma once
// A fuzz harness is one function over one input, written once and used twice. Built for
// libFuzzer (TV_FUZZER defined), the file that names it with TV_FUZZ_TARGET becomes the target's
// entry point and a broken expectation stops the run with the input kept. Built into a unit
// test, every harness registers under its name, so that the test can feed it the damaged samples
// kept in the repository and report a broken expectation as a test failure.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace tvfuzz {

using Harness = void (*)(const std::uint8_t* data, std::size_t size);
using FailureHandler = void (*)(const char* file, int line, const char* expectation);

inline void AbortOnFailure(const char* file, int line, const char* expectation) {
  std::fprintf(stderr, "%s:%d: expectation broken: %s\n", file, line, expectation);
  std::abort();
}

// Where broken expectations go; tests install their own.
inline FailureHandler& OnFailure() {
  static FailureHandler handler = AbortOnFailure;
  return handler;
}

inline std::map<std::string, Harness>& Harnesses() {
  static std::map<std::string, Harness> harnesses;
  return harnesses;
}

inline bool Register(const char* name, Harness harness) {
  Harnesses()[name] = harness;
  return true;
}

}  // namespace tvfuzz

#define TV_FUZZ_CHECK(condition)                                      \
  do {                                                                \
    if (!(condition)) ::tvfuzz::OnFailure()(__FILE__, __LINE__, #condition); \
  } while (0)

#ifdef TV_FUZZER
#define TV_FUZZ_TARGET(name)                                                          \
  static void name(const std::uint8_t* data, std::size_t size);                       \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    name(data, size);                                                                 \
    return 0;                                                                         \
  }                                                                                   \
  static void name(const std::uint8_t* data, std::size_t size)
#else
#define TV_FUZZ_TARGET(name)                                                                  \
  static void name(const std::uint8_t* data, std::size_t size);                               \
  [[maybe_unused]] static const bool name##Registered = ::tvfuzz::Register(#name, name);     \
  static void name(const std::uint8_t* data, std::size_t size)
#endif
