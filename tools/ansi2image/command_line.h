// What ansi2image is asked to do.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cellview::ansi2image {

extern const char USAGE[];

enum class Mode {
    ContentImage, // the menu and every page, into the program's content image
    SingleImage,  // one file of a given height, for tests and art work
    IssueFolder,  // the shipped issue folder, built from its manifest
};

struct Options {
    Mode mode = Mode::ContentImage;
    std::string cpp_path; // empty: no source file written
    std::string bin_path; // empty: no image file written
    int rows = 0;         // the single image's height
    bool menu = false;    // the single image is a menu and keeps its rules
    std::string folder;   // the issue folder
    std::vector<std::string> files;
};

struct CommandLine {
    std::optional<Options> options;
    std::string error; // why there are no options
};

// `content_files` is how many art files the content image is made of.
CommandLine parse_command_line(const std::vector<std::string>& arguments, size_t content_files);

} // namespace cellview::ansi2image
