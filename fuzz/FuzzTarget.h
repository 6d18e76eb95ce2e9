#pragma once
// One fuzz target is one function over a byte string. Built for libFuzzer (ZS_FUZZ_MAIN names
// the target of the program) it is the fuzzer's entry; in the test build every target registers
// itself, and the regression test feeds it the inputs the fuzzers found.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace fuzzing {

using Entry = void (*)(const uint8_t *data, size_t size);

inline std::map<std::string, Entry> &Targets() {
  static std::map<std::string, Entry> targets;
  return targets;
}

struct Registrar {
  Registrar(const char *name, Entry entry) { Targets()[name] = entry; }
};

// A broken promise: the fuzzer reports the input, the regression test fails on it.
[[noreturn]] inline void Fail(const char *what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Check(bool ok, const char *what) {
  if (!ok)
    Fail(what);
}

inline std::string_view Bytes(const uint8_t *data, size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

} // namespace fuzzing

#define ZS_FUZZ_CONCAT2(a, b) a##b
#define ZS_FUZZ_CONCAT(a, b) ZS_FUZZ_CONCAT2(a, b)

#if defined(ZS_FUZZ_MAIN)
#define ZS_FUZZ_TARGET(name)                                                                       \
  static void name##Entry(const uint8_t *data, size_t size);                                       \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {                        \
    name##Entry(data, size);                                                                       \
    return 0;                                                                                      \
  }                                                                                                \
  static void name##Entry(const uint8_t *data, size_t size)
#else
#define ZS_FUZZ_TARGET(name)                                                                       \
  static void name##Entry(const uint8_t *data, size_t size);                                       \
  static ::fuzzing::Registrar name##Registrar(#name, name##Entry);                                 \
  static void name##Entry(const uint8_t *data, size_t size)
#endif
