#include "host/issue/art_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

bool read_whole_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    // One read of the whole file where its size is known, else byte by byte.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size >= 0 && in) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
    } else {
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad() || (size >= 0 && in.gcount() != size)) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

void read_folder(const std::string& folder, ReadArt& read)
{
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        if (it->is_regular_file(kind_error) && has_art_ending(it->path().filename().string()))
            names.push_back(it->path().filename().string());
    }
    if (error) {
        read.errors.push_back(folder + ": cannot be read: " + error.message());
        return;
    }
    if (names.empty()) {
        read.errors.push_back(folder + ": holds no art files (.ans, .ice, .asc, .txt, .nfo, .diz, .bin)");
        return;
    }
    std::sort(names.begin(), names.end());
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : names) {
        ArtFile file{prefix + name, {}};
        std::string message;
        if (read_whole_file(file.name, file.bytes, message)) {
            read.files.push_back(std::move(file));
        } else {
            read.errors.push_back(message);
        }
    }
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

ReadArt read_art_paths(const std::vector<std::string>& paths)
{
    ReadArt read;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            read.errors.push_back(path + ": no such file or folder");
        } else if (fs::is_directory(status)) {
            read_folder(path, read);
        } else {
            ArtFile file{path, {}};
            std::string message;
            if (read_whole_file(path, file.bytes, message)) {
                read.files.push_back(std::move(file));
            } else {
                read.errors.push_back(message);
            }
        }
    }
    return read;
}

} // namespace host::issue
