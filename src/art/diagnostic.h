// A broken rule found in an art file, and how it is printed.
#pragma once

#include <cstdint>
#include <string>

namespace cellview::ansi {

struct Diagnostic {
    int row;    // 1-based; 0 when the fault belongs to the file as a whole
    int column; // 1-based; 0 when the fault belongs to the file as a whole
    std::string message;
};

// "file:row:column: message", or "file: message" for a whole-file fault,
// the form editors and build logs recognise.
std::string format_diagnostic(const std::string& file, const Diagnostic& diagnostic);

// "1Bh": how messages name a byte.
std::string hex_byte(uint8_t byte);

} // namespace cellview::ansi
