#include "host/issue/art_files.h"

#include "host/issue/file_reading.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace host::issue {
namespace {

namespace fs = std::filesystem;

// ANSI art, iCE-colour ANSI, plain CP437 text and binary text.
constexpr const char* ART_ENDINGS[] = {".ans", ".ice", ".asc", ".txt", ".nfo", ".diz", ".bin"};

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void list_folder(const std::string& folder, ListedArt& listed)
{
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        if (it->is_regular_file(kind_error) && has_art_ending(it->path().filename().string()))
            names.push_back(it->path().filename().string());
    }
    if (error) {
        listed.errors.push_back(folder + ": cannot be read: " + error.message());
        return;
    }
    if (names.empty()) {
        listed.errors.push_back(folder + ": holds no art files (.ans, .ice, .asc, .txt, .nfo, .diz, .bin)");
        return;
    }
    std::sort(names.begin(), names.end());
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : names)
        listed.names.push_back(prefix + name);
}

} // namespace

bool has_art_ending(const std::string& name)
{
    const std::string lowered = lower(name);
    for (const char* ending : ART_ENDINGS) {
        const size_t length = std::strlen(ending);
        if (lowered.size() > length && lowered.compare(lowered.size() - length, length, ending) == 0)
            return true;
    }
    return false;
}

ListedArt list_art_paths(const std::vector<std::string>& paths)
{
    ListedArt listed;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            listed.errors.push_back(path + ": no such file or folder");
        } else if (fs::is_directory(status)) {
            list_folder(path, listed);
        } else {
            const std::string why = why_not_a_regular_file(path);
            if (why.empty()) {
                listed.names.push_back(path);
            } else {
                listed.errors.push_back(why);
            }
        }
    }
    return listed;
}

ReadArt read_art_paths(const std::vector<std::string>& paths)
{
    ListedArt listed = list_art_paths(paths);
    ReadArt read{{}, std::move(listed.errors)};
    for (const std::string& name : listed.names) {
        FileBytes file = read_regular_file(name, LARGEST_ART_FILE_BYTES);
        if (file.bytes) {
            read.files.push_back(ArtFile{name, std::move(*file.bytes)});
        } else {
            read.errors.push_back(file.error);
        }
    }
    return read;
}

} // namespace host::issue
