// The README's code is the examples' code: every C++ or CMake block in it is
// marked with the file (and region) it comes from, and every marked block
// (sprite files too) must read exactly as that file does. The examples are compiled and run by other tests, so a guide
// that no longer compiles fails here.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) {
    result.push_back(line);
  }
  return result;
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The lines between "[name]" and "[/name]" comment lines, without the
// indentation they share; the whole file without a name.
std::string snippet(const std::string& file, const std::string& name) {
  const std::vector<std::string> source = lines(readFile(std::string(ORBANE_SOURCE_DIR) + "/" + file));
  if (name.empty()) {
    std::string text;
    for (const std::string& line : source) {
      text += line + "\n";
    }
    return text;
  }
  std::vector<std::string> region;
  bool inside = false;
  for (const std::string& line : source) {
    if (trim(line) == "// [" + name + "]" || trim(line) == "# [" + name + "]") {
      inside = true;
    } else if (trim(line) == "// [/" + name + "]" || trim(line) == "# [/" + name + "]") {
      inside = false;
    } else if (inside) {
      region.push_back(line);
    }
  }
  std::size_t indent = std::string::npos;
  for (const std::string& line : region) {
    if (!trim(line).empty()) {
      indent = std::min(indent, line.find_first_not_of(' '));
    }
  }
  std::string text;
  for (const std::string& line : region) {
    text += (line.size() > indent ? line.substr(indent) : trim(line)) + "\n";
  }
  return text;
}

struct Block {
  int line;            // of the opening fence, from 1
  std::string language;
  std::string source;  // "file" or "file#region"; empty when unmarked
  std::string code;
};

std::vector<Block> codeBlocks() {
  const std::vector<std::string> readme = lines(readFile(std::string(ORBANE_SOURCE_DIR) + "/README.md"));
  const std::string marker = "<!-- snippet: ";
  std::vector<Block> blocks;
  std::string source;
  for (std::size_t i = 0; i < readme.size(); i++) {
    const std::string& line = readme[i];
    if (line.rfind(marker, 0) == 0) {
      source = line.substr(marker.size(), line.find(" -->") - marker.size());
      continue;
    }
    if (line.rfind("```", 0) == 0) {
      Block block{static_cast<int>(i) + 1, line.substr(3), source, ""};
      for (i++; i < readme.size() && readme[i] != "```"; i++) {
        block.code += readme[i] + "\n";
      }
      blocks.push_back(block);
    }
    if (!trim(line).empty()) {
      source.clear();
    }
  }
  return blocks;
}

TEST(ReadmeTest, EveryCodeBlock_ComesFromAnExample) {
  const std::vector<Block> blocks = codeBlocks();
  ASSERT_FALSE(blocks.empty());
  for (const Block& block : blocks) {
    if (block.source.empty()) {
      EXPECT_TRUE(block.language != "cpp" && block.language != "cmake")
          << "README.md:" << block.line << ": a code block with no snippet marker";
      continue;
    }
    const auto hash = block.source.find('#');
    const std::string file = block.source.substr(0, hash);
    const std::string name = hash == std::string::npos ? "" : block.source.substr(hash + 1);
    const std::string expected = snippet(file, name);
    EXPECT_FALSE(expected.empty()) << "README.md:" << block.line << ": nothing at " << block.source;
    EXPECT_EQ(block.code, expected) << "README.md:" << block.line << " differs from " << block.source;
  }
}

}  // namespace
