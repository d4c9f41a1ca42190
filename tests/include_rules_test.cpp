// The layout kept by the build: every folder of src/ and tools/ that builds
// something says in its CMakeLists.txt which folders its files may include,
// on one line:
//
//   # May include: pc_facts platform <stdint.h>
//
// A word names a folder under src/ (its headers, not those of its
// subfolders), `folder/*` a folder and everything under it, `folder/x.h` one
// header; a file may always include the headers of its own folder. Words in
// angle brackets list the only system headers the folder may include (a
// freestanding folder lists <stdint.h>); with none, any system header is
// allowed. Here each include of each file is held to its folder's line, and
// the folders, joined by their includes, must draw no cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = CELLVIEW_SOURCE_DIR;

struct Rule {
    std::set<std::string> folders; // exact folders under src/
    std::set<std::string> trees;   // folders with everything under them
    std::set<std::string> headers; // single headers, as included
    std::set<std::string> system;  // the only <headers> allowed, if any
    bool rule_found = false;
};

struct Include {
    std::string file; // relative to the source root
    int line;
    std::string name;
    bool system;
};

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Rule rule_of(const fs::path& cmake_lists)
{
    Rule rule;
    std::istringstream in(read(cmake_lists));
    static const std::regex line_pattern(R"(^#\s*May include:(.*)$)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (!std::regex_match(line, match, line_pattern)) continue;
        rule.rule_found = true;
        std::string words = match[1];
        std::replace(words.begin(), words.end(), ',', ' ');
        std::istringstream word_stream(words);
        std::string word;
        while (word_stream >> word) {
            if (word.front() == '<' && word.back() == '>')
                rule.system.insert(word.substr(1, word.size() - 2));
            else if (word.size() > 2 && word.compare(word.size() - 2, 2, "/*") == 0)
                rule.trees.insert(word.substr(0, word.size() - 2));
            else if (word.find('.') != std::string::npos)
                rule.headers.insert(word);
            else
                rule.folders.insert(word);
        }
    }
    return rule;
}

bool is_source(const fs::path& path)
{
    const std::string ending = path.extension().string();
    return ending == ".cpp" || ending == ".h" || ending == ".S";
}

// The folders that build something: those with a CMakeLists.txt and
// sources of their own.
std::vector<fs::path> built_folders()
{
    std::vector<fs::path> folders;
    for (const char* top : {"src", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(SOURCE_ROOT / top)) {
            if (!entry.is_directory() || !fs::exists(entry.path() / "CMakeLists.txt")) continue;
            bool has_sources = false;
            for (const auto& file : fs::directory_iterator(entry.path()))
                has_sources = has_sources || (file.is_regular_file() && is_source(file.path()));
            if (has_sources) folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::vector<Include> includes_of(const fs::path& folder)
{
    static const std::regex include_pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::vector<fs::path> files;
    for (const auto& file : fs::directory_iterator(folder))
        if (file.is_regular_file() && is_source(file.path())) files.push_back(file.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::istringstream in(read(file));
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, include_pattern)) continue;
            includes.push_back({fs::relative(file, SOURCE_ROOT).string(), number, match[2], match[1] == "<"});
        }
    }
    return includes;
}

// The folder under src/ an include names: a bare name is the including
// folder's own header.
std::string folder_of(const std::string& name, const std::string& own)
{
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? own : name.substr(0, slash);
}

// The folder as its includes name it: src/pc is "pc", tools/mzexe is
// "tools/mzexe".
std::string include_name(const fs::path& folder)
{
    const std::string relative = fs::relative(folder, SOURCE_ROOT).generic_string();
    return relative.rfind("src/", 0) == 0 ? relative.substr(4) : relative;
}

bool allowed(const Rule& rule, const Include& include, const std::string& own)
{
    if (include.system) return rule.system.empty() || rule.system.count(include.name) != 0;
    const std::string folder = folder_of(include.name, own);
    if (folder == own || rule.folders.count(folder) != 0 || rule.headers.count(include.name) != 0)
        return true;
    for (const std::string& tree : rule.trees)
        if (folder == tree || folder.rfind(tree + "/", 0) == 0) return true;
    return false;
}

TEST(IncludeRules, EveryFolderThatBuildsSaysWhatItMayInclude)
{
    const std::vector<fs::path> folders = built_folders();
    ASSERT_FALSE(folders.empty());
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(include_name(folder));
        EXPECT_TRUE(rule_of(folder / "CMakeLists.txt").rule_found)
            << "its CMakeLists.txt has no \"# May include:\" line";
    }
}

TEST(IncludeRules, EveryIncludeIsOneItsFolderMayMake)
{
    for (const fs::path& folder : built_folders()) {
        const Rule rule = rule_of(folder / "CMakeLists.txt");
        const std::string own = include_name(folder);
        for (const Include& include : includes_of(folder)) {
            const char open = include.system ? '<' : '"';
            const char close = include.system ? '>' : '"';
            EXPECT_TRUE(allowed(rule, include, own))
                << include.file << ":" << include.line << ": " << open << include.name << close
                << " is not among what " << own << "/CMakeLists.txt says it may include";
        }
    }
}

// Folders joined by their includes, then a depth-first search for a way
// back to a folder already on the path.
TEST(IncludeRules, TheFoldersDrawNoCycle)
{
    std::map<std::string, std::set<std::string>> edges;
    for (const fs::path& folder : built_folders()) {
        const std::string own = include_name(folder);
        for (const Include& include : includes_of(folder)) {
            if (include.system) continue;
            const std::string to = folder_of(include.name, own);
            if (to != own) edges[own].insert(to);
        }
    }
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::vector<std::string> path;
    std::vector<std::string> cycles;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : edges[folder]) {
            if (state[next] == 1) {
                std::string cycle;
                for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
                    cycle += *at + " -> ";
                cycles.push_back(cycle + next);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, _] : edges)
        if (state[folder] == 0) visit(folder);
    for (const std::string& cycle : cycles)
        ADD_FAILURE() << "the includes run in a circle: " << cycle;
}

} // namespace
