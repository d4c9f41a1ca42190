// Arbitrary text as a key script: it must never crash; a good script's
// events are in frame order and no later than the last frame a script may
// name plus a tap's release; a bad one gives no events and an error of
// bounded length, however long the bad word.
#include "host/keys/key_script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The message around the quoted part of a bad word.
constexpr size_t LONGEST_ERROR = host::QUOTED_WORD_CHARACTERS + 160;
constexpr uint64_t TAP_FRAMES = 2;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::ParsedScript script = host::parse_key_script(text);
    if (!script.error.empty()) {
        if (!script.events.empty()) __builtin_trap();
        if (script.error.size() > LONGEST_ERROR) __builtin_trap();
        return 0;
    }
    uint64_t previous_frame = 0;
    for (const host::KeyEvent& event : script.events) {
        if (event.frame < previous_frame) __builtin_trap();
        if (event.frame > host::LAST_SCRIPT_FRAME + TAP_FRAMES) __builtin_trap();
        previous_frame = event.frame;
    }
    return 0;
}
