// Writing a tool's output file so that a failed run never leaves a damaged
// file or takes away something that was there.
//
// A target that is absent or a regular file is written under a temporary
// name beside it and renamed over it only once complete; anything else (a
// device, a pipe, a link) is written straight, since renaming would put a
// regular file in its place. Nothing but our own temporary file is ever
// removed. Every error names the path and the cause.
#pragma once

#include <string>
#include <string_view>

namespace cellview {

class OutputFile {
  public:
    OutputFile() = default;
    // Removes the temporary file of an unfinished write.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts writing `path`; false with `error` set when it cannot be.
    // With `replace` false, a file already at `path` is kept and the write
    // fails, also when one appears there while this one is written.
    bool open(const std::string& path, std::string& error, bool replace = true);
    bool write(std::string_view bytes, std::string& error);
    // Closes the file and, when it was written beside the target, puts it
    // in the target's place.
    bool finish(std::string& error);

  private:
    bool fail(std::string& error, const char* cause);
    void abandon();

    std::string path_;
    std::string temporary_; // empty when writing the target straight
    int descriptor_ = -1;
    bool replace_ = true;
};

// The whole of `contents` as the file `path`, as OutputFile writes it.
bool write_output_file(const std::string& path, std::string_view contents, std::string& error,
                       bool replace = true);

// Removes a regular file left at `path` by an earlier run, so that a run
// that now fails leaves no stale output; anything else stays.
void remove_stale_output(const std::string& path);

} // namespace cellview
