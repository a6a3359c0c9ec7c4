// Every input the fuzz targets were seeded with, and every crashing input
// fuzzing ever found (fuzz/crashes/TARGET/), run through its target: each in
// a process of its own, under the sanitizers, and the world left empty.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Targets.h"
#include "support/Engine.h"
#include "world/WorldManager.h"

namespace {

// One file to replay: the target's name, the file's path, and the test name made from both.
struct Input {
  std::string target;
  std::string file;
  std::string name;
};

std::vector<Input> inputs() {
  std::vector<Input> found;
  for (const char* kind : {"crashes", "corpus"}) {
    const std::filesystem::path root = std::filesystem::path(obtest::sourcePath("fuzz")) / kind;
    // A missing folder is skipped, because directory_iterator would throw on it while the tests
    // are still being registered.
    if (!std::filesystem::is_directory(root)) {
      continue;
    }
    for (const auto& target : std::filesystem::directory_iterator(root)) {
      for (const auto& file : std::filesystem::directory_iterator(target.path())) {
        // Kind and target go into the name so that equal file names in different folders still
        // give different tests. GoogleTest accepts only letters, digits and underscores, so
        // "a-1.txt" ends up as "a_1_txt".
        std::string name = std::string(kind) + "_" + target.path().filename().string() + "_" +
                           file.path().filename().string();
        for (char& ch : name) {
          ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
        }
        found.push_back({target.path().filename().string(), file.path().string(), name});
      }
    }
  }
  return found;
}

class ReplayTest : public ::testing::TestWithParam<Input> {};

TEST_P(ReplayTest, RunsCleanAndLeavesNoObjectBehind) {
  const Input& input = GetParam();
  const obfuzz::Target target = obfuzz::targetNamed(input.target);
  // Ends the test on a folder that matches no target, before the null pointer would be called.
  ASSERT_NE(target, nullptr) << "no target " << input.target;
  std::ifstream file(input.file, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  // The copy must outlive the call, as the target gets a bare pointer and size into it.
  const std::string data = bytes.str();
  EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0);
  const ob::SceneGraph& scene_graph = ob::WorldManager::getInstance().getSceneGraph();
  // Both lists are added up, so an object left behind inactive fails the test too.
  EXPECT_EQ(scene_graph.activeObjects().getCount() + scene_graph.inactiveObjects().getCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, ReplayTest, ::testing::ValuesIn(inputs()),
                         [](const ::testing::TestParamInfo<Input>& param) { return param.param.name; });

}  // namespace
