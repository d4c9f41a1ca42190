// Key scripts: key presses and releases at given frames, written as text
// ("Down@10 +Esc@20 -Esc@24 0x48@30") and turned into the set-1 scan code
// bytes a PC keyboard sends.
#pragma once

#include "pc_facts/scan_codes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct KeyEvent {
    uint64_t frame;
    uint8_t byte;
    bool operator==(const KeyEvent& other) const { return frame == other.frame && byte == other.byte; }
};

using pc_facts::BREAK_BIT;
using pc_facts::EXTENDED_PREFIX;

// A named key: its make code and whether it is one of the grey keys, which
// send their code behind an E0h prefix.
struct KeyCode {
    uint8_t make;
    bool extended;
    bool operator==(const KeyCode& other) const { return make == other.make && extended == other.extended; }
    bool operator!=(const KeyCode& other) const { return !(*this == other); }
};

std::optional<KeyCode> key_by_name(std::string_view name);

std::vector<uint8_t> make_bytes(KeyCode key);
std::vector<uint8_t> break_bytes(KeyCode key);

// The last frame a script may name: about four hours at 70 frames a second,
// far beyond any run worth scripting, and small enough that every frame
// and tick computed from it stays in range.
constexpr uint64_t LAST_SCRIPT_FRAME = 1'000'000;

// A tap presses at `frame` and releases two frames later.
void add_tap(std::vector<KeyEvent>& script, KeyCode key, uint64_t frame);
void add_press(std::vector<KeyEvent>& script, KeyCode key, uint64_t frame);
void add_release(std::vector<KeyEvent>& script, KeyCode key, uint64_t frame);

// What a command presses to open a single file as a page at once: Enter
// on its one-entry menu, tapped at frame 1, when the menu has been drawn.
std::vector<KeyEvent> keys_opening_the_first_entry();

constexpr size_t QUOTED_WORD_CHARACTERS = 40;

struct ParsedScript {
    std::vector<KeyEvent> events;
    std::string error; // empty when the script was good
};

// NAME@F taps, +NAME@F presses, -NAME@F releases; NAME is Esc, Enter, Tab,
// Up, Down, Left, Right, Home, End, PgUp, PgDn or a byte such as 0x48, and
// F a frame from 0 to LAST_SCRIPT_FRAME. An error quotes at most the first
// QUOTED_WORD_CHARACTERS of the bad word.
ParsedScript parse_key_script(std::string_view text);

} // namespace host
