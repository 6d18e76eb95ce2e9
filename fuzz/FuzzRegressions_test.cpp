// Every input kept under regressions/<target>/ runs through its target: what a fuzzer once found
// (a crash, a hang, a broken round trip) stays found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzTarget.h"

namespace {

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const auto &[name, entry] : fuzzing::Targets())
    names.push_back(name);
  return names;
}

class FuzzRegressions : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressions, EveryKeptInputPasses) {
  const std::filesystem::path folder = std::filesystem::path(ZS_FUZZ_REGRESSIONS) / GetParam();
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  std::vector<std::filesystem::path> inputs;
  for (const auto &item : std::filesystem::directory_iterator(folder))
    if (item.is_regular_file())
      inputs.push_back(item.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "no inputs kept for " << GetParam();
  const fuzzing::Entry entry = fuzzing::Targets().at(GetParam());
  for (const auto &path : inputs) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed check aborts the process, naming the input through the trace above on stderr.
    std::fprintf(stderr, "input %s\n", path.filename().c_str());
    entry(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(TargetNames()),
                         [](const auto &info) { return info.param; });

} // namespace
