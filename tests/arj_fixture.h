// ARJ archives made in a test by Debian's `arj` itself, from names and
// contents, so that the reader is held to what ARJ really writes. The
// files are written to a folder of their own, packed with the options
// given (-m0 to -m4, -g for a password, -v for volumes) and the archive
// read back.
#pragma once

#include "command_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

using Members = std::vector<std::pair<std::string, std::string>>;

inline bool arj_is_installed()
{
    return std::system("command -v arj >/dev/null 2>&1") == 0;
}

// What a test says when it is skipped for want of `arj`.
constexpr const char* NO_ARJ = "Debian's arj is not installed (make test installs it)";

// An archive of `members` made by `arj a OPTIONS`, and any further volumes
// it wrote (.a01, .a02, ...) after it; empty when arj failed.
inline std::vector<std::vector<uint8_t>> arj_volumes_of(const Members& members, const std::string& options)
{
    namespace fs = std::filesystem;
    std::string folder_template = (fs::temp_directory_path() / "cellview-arj-XXXXXX").string();
    if (mkdtemp(folder_template.data()) == nullptr) return {};
    const fs::path folder = folder_template;
    std::string names;
    for (const auto& [name, contents] : members) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << contents;
        names += " " + shell_quoted(name);
    }
    const CommandRun run = run_command("sh", {"-c", "cd " + shell_quoted(folder.string()) + " && arj a -y " +
                                                        options + " pack.arj" + names + " >arj.log 2>&1"});
    std::vector<std::vector<uint8_t>> volumes;
    if (run.status == 0) {
        for (int volume = 0;; ++volume) {
            std::string name = "pack.arj";
            if (volume > 0) name = std::string("pack.a") + (volume < 10 ? "0" : "") + std::to_string(volume);
            if (!fs::exists(folder / name)) break;
            const std::string bytes = read_file(folder / name);
            volumes.emplace_back(bytes.begin(), bytes.end());
        }
    }
    fs::remove_all(folder);
    return volumes;
}

// The one archive `arj a OPTIONS` makes of `members`; empty when it failed.
inline std::vector<uint8_t> arj_of(const Members& members, const std::string& options)
{
    std::vector<std::vector<uint8_t>> volumes = arj_volumes_of(members, options);
    return volumes.empty() ? std::vector<uint8_t>() : std::move(volumes[0]);
}

} // namespace test
