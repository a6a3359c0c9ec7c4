// The documents' code is the examples' code: every C++ or CMake block in the
// README and the pages under docs/ is marked with the file (and region) it
// comes from, and every marked block (sprite files too) must read exactly as
// that file does. The examples are compiled and run by other tests, so a
// guide that no longer compiles fails here. Links between the documents
// reach a file and a heading, and every call the quick reference names is
// declared in the installed headers.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Engine.h"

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
  const std::vector<std::string> source = lines(readFile(obtest::sourcePath(file)));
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

// The README and every page under docs/, relative to the source folder.
std::vector<std::string> documents() {
  std::vector<std::string> result = {"README.md"};
  const std::filesystem::path root(obtest::sourcePath(""));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "docs")) {
    if (entry.path().extension() == ".md") {
      result.push_back(std::filesystem::relative(entry.path(), root).string());
    }
  }
  return result;
}

struct Block {
  std::string where;   // document:line of the opening fence
  std::string language;
  std::string source;  // "file" or "file#region"; empty when unmarked
  std::string code;
};

std::vector<Block> codeBlocks(const std::string& document) {
  const std::vector<std::string> readme = lines(readFile(obtest::sourcePath(document)));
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
      Block block{document + ":" + std::to_string(i + 1), line.substr(3), source, ""};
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
  for (const std::string& document : documents()) {
    for (const Block& block : codeBlocks(document)) {
      if (block.source.empty()) {
        EXPECT_TRUE(block.language != "cpp" && block.language != "cmake")
            << block.where << ": a code block with no snippet marker";
        continue;
      }
      const auto hash = block.source.find('#');
      const std::string file = block.source.substr(0, hash);
      const std::string name = hash == std::string::npos ? "" : block.source.substr(hash + 1);
      const std::string expected = snippet(file, name);
      EXPECT_FALSE(expected.empty()) << block.where << ": nothing at " << block.source;
      EXPECT_EQ(block.code, expected) << block.where << " differs from " << block.source;
    }
  }
  EXPECT_FALSE(codeBlocks("README.md").empty());
}

// A heading's anchor as GitHub makes it: lower case, spaces to hyphens,
// punctuation dropped (letters beyond ASCII kept).
std::string anchorOf(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_' || byte >= 0x80) {
      anchor += static_cast<char>(std::tolower(byte));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

std::set<std::string> anchorsIn(const std::string& document) {
  std::set<std::string> anchors;
  bool fenced = false;
  for (const std::string& line : lines(readFile(document))) {
    fenced = line.rfind("```", 0) == 0 ? !fenced : fenced;
    if (!fenced && line.rfind('#', 0) == 0) {
      anchors.insert(anchorOf(trim(line.substr(line.find_first_not_of('#')))));
    }
  }
  return anchors;
}

// Every link from one document to a file of the project reaches a file that
// exists, and a heading of it when it names one.
TEST(ReadmeTest, EveryLink_ReachesItsFileAndHeading) {
  const std::filesystem::path root(obtest::sourcePath(""));
  const std::regex link(R"(\]\(([^)\s]+)\))");
  int links = 0;
  for (const std::string& document : documents()) {
    const std::string text = readFile((root / document).string());
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const std::string target = (*it)[1];
      if (target.find("://") != std::string::npos) {
        continue;
      }
      links++;
      const auto hash = target.find('#');
      const std::string file = target.substr(0, hash);
      const std::filesystem::path path =
          file.empty() ? root / document : (root / document).parent_path() / file;
      EXPECT_TRUE(std::filesystem::exists(path)) << document << ": " << target;
      if (hash != std::string::npos && std::filesystem::exists(path)) {
        EXPECT_EQ(anchorsIn(path.string()).count(target.substr(hash + 1)), 1u) << document << ": " << target;
      }
    }
  }
  EXPECT_GT(links, 0);
}

// The installed headers by their class's name.
std::map<std::string, std::string> installedHeaders() {
  std::map<std::string, std::string> headers;
  const std::string installed = obtest::buildPath(ORBANE_INSTALLED_INCLUDE);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(installed)) {
    if (entry.path().extension() == ".h") {
      headers[entry.path().stem().string()] = readFile(entry.path().string());
    }
  }
  return headers;
}

// Every identifier of these texts.
std::set<std::string> identifiers(const std::map<std::string, std::string>& headers) {
  std::set<std::string> names;
  for (const auto& [name, text] : headers) {
    std::string word;
    for (const char c : text + " ") {
      if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_') {
        word += c;
      } else if (!word.empty()) {
        names.insert(word);
        word.clear();
      }
    }
  }
  return names;
}

// Whether the class's header, or one of the classes it derives from,
// declares a member function of this name.
bool declaresMember(const std::map<std::string, std::string>& headers, const std::string& owner,
                    const std::string& member) {
  const auto header = headers.find(owner);
  if (header == headers.end()) {
    return false;
  }
  if (std::regex_search(header->second, std::regex("\\b" + member + "\\s*\\("))) {
    return true;
  }
  std::smatch base;
  return std::regex_search(header->second, base, std::regex("class " + owner + R"( : public (\w+))")) &&
         declaresMember(headers, base[1], member);
}

// Every Class::member, every constant and every free function the quick
// reference names in code is declared in the installed headers; a member in
// its class's own header or a base class's. Every configuration key is one
// the engine reads.
TEST(QuickReferenceTest, EveryNameIsInTheInstalledHeaders) {
  const std::map<std::string, std::string> headers = installedHeaders();
  const std::set<std::string> declared = identifiers(headers);
  ASSERT_FALSE(headers.empty());
  const std::string reference = readFile(obtest::sourcePath("docs/quick-reference.md"));
  const std::string config = readFile(obtest::sourcePath("engine/core/Config.cpp"));
  const std::regex code("`([^`]+)`");
  const std::regex member(R"(\b([A-Z][A-Za-z]+)::(\w+))");
  const std::regex constant(R"(\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b|\b[A-Z]{4,}\b)");
  const std::regex function(R"((?:^|[^:\w])([a-z][A-Za-z]+)[(<])");
  const std::regex key(R"(^[a-z]+(?:_[a-z]+)*$)");
  int names = 0;
  for (std::sregex_iterator it(reference.begin(), reference.end(), code), end; it != end; ++it) {
    // Quoted text is an example's, not a name.
    const std::string span = std::regex_replace((*it)[1].str(), std::regex(R"("[^"]*")"), "\"\"");
    for (std::sregex_iterator m(span.begin(), span.end(), member); m != end; ++m, ++names) {
      EXPECT_TRUE(declaresMember(headers, (*m)[1], (*m)[2])) << span << ": no " << m->str();
    }
    for (std::sregex_iterator c(span.begin(), span.end(), constant); c != end; ++c, ++names) {
      if (c->str().rfind("ORBANE_", 0) != 0) {
        EXPECT_EQ(declared.count(c->str()), 1u) << span << ": " << c->str();
      }
    }
    for (std::sregex_iterator f(span.begin(), span.end(), function); f != end; ++f, ++names) {
      EXPECT_EQ(declared.count((*f)[1]), 1u) << span << ": " << (*f)[1];
    }
  }
  // The keys' table: its first column, key by key.
  const std::string keys = reference.substr(reference.find("## Configuration keys"));
  for (const std::string& line : lines(keys)) {
    if (line.rfind("| `", 0) != 0) {
      continue;
    }
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (std::sregex_iterator k(cell.begin(), cell.end(), code); k != std::sregex_iterator(); ++k, ++names) {
      EXPECT_TRUE(std::regex_match((*k)[1].str(), key)) << cell;
      EXPECT_NE(config.find("{\"" + (*k)[1].str() + "\","), std::string::npos) << "no key " << (*k)[1];
    }
  }
  EXPECT_GT(names, 50);  // the patterns still find the names
}

}  // namespace
