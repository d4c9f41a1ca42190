// Code page 437 as Unicode: the character a VGA draws for each of the 256
// codes, for front ends that show text memory as text. Codes 00h and FFh,
// blank on screen, are spaces.
#pragma once

#include <cstdint>
#include <string>

namespace host {

char32_t cp437_character(uint8_t code);

// Appends the UTF-8 bytes of `character`.
void append_utf8(std::string& out, char32_t character);

// How many bytes append_utf8 writes for `character`.
unsigned utf8_length(char32_t character);

} // namespace host
