#pragma once

#include <cstddef>
#include <cstdint>

// Each fuzz target as a plain function, so the same code runs under
// libFuzzer (fuzz/, clang) and over the saved inputs in a normal test
// (tests/fuzz, any compiler). Each returns 0; a fault is a crash, an abort
// or a sanitizer report.
int fuzzImageHeader(const std::uint8_t* data, std::size_t size);
int fuzzImageDecode(const std::uint8_t* data, std::size_t size);
int fuzzBreedTable(const std::uint8_t* data, std::size_t size);
int fuzzModelTables(const std::uint8_t* data, std::size_t size);
int fuzzLanguageModelAnswer(const std::uint8_t* data, std::size_t size);
int fuzzSettingsValues(const std::uint8_t* data, std::size_t size);
int fuzzResumeReport(const std::uint8_t* data, std::size_t size);
int fuzzXmpSidecar(const std::uint8_t* data, std::size_t size);

// Defines libFuzzer's entry point for one target when built as a fuzzer.
#ifdef WOOFSY_FUZZ_ENTRY
#define WOOFSY_FUZZ_MAIN(function)                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    return function(data, size);                                                         \
  }
#else
#define WOOFSY_FUZZ_MAIN(function)
#endif
