#include "support/screen_golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/cp866.h"

namespace exam::fixtures {

void ExpectGoldenScreen(const ScreenModel& screen, std::string_view name) {
  ExpectGoldenText(DumpScreen(screen), name);
}

void ExpectGoldenText(const std::string& actual, std::string_view name) {
  const std::filesystem::path path =
      std::filesystem::path(EXAM_SOURCE_DIR) / "tests" / "golden" / (std::string(name) + ".txt");
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden screen " << path << "; run with UPDATE_GOLDEN=1\n" << actual;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "golden screen " << path;
}

}  // namespace exam::fixtures
