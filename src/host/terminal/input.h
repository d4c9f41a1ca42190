// Key events in the bytes a terminal sends.
//
// Two dialects arrive here. Terminals that speak the kitty keyboard
// protocol, once asked for event types and all keys as escapes, report
// every press, repeat and release: CSI code;mods:event u, CSI 1;mods:event
// A-D, E, F, H, P-S and CSI n;mods:event ~, where a missing event means a
// press. Other terminals send legacy bytes: text, control codes, CSI A,
// SS3 A, CSI 5~ and the like, once for a press and again for every
// typematic repeat, nothing for a release; those come out as strikes.
// A lone ESC is the Esc key once nothing has followed it for a moment.
//
// Ctrl+C and Ctrl+Z are not keys of the PC here: they come out as requests
// to quit and to suspend. Terminal replies (CSI ? ... c and the like) and
// sequences for keys a PC keyboard does not have are dropped.
#pragma once

#include "host/keys/key_script.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class KeyAction : uint8_t { Press, Repeat, Release, Strike };

struct TerminalKeyEvent {
    enum class Kind : uint8_t { Key, Interrupt, Suspend };
    Kind kind = Kind::Key;
    KeyCode key{0, false};
    KeyAction action = KeyAction::Strike;
};

class TerminalInputDecoder {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds LONE_ESCAPE_WAIT{40};

    // `kitty_events`: the terminal reports presses, repeats and releases.
    explicit TerminalInputDecoder(bool kitty_events) : kitty_events_(kitty_events) {}

    void feed(std::string_view bytes, Clock::time_point now, std::vector<TerminalKeyEvent>& events);
    // Ends a sequence left incomplete for too long; a lone ESC becomes Esc.
    void expire(Clock::time_point now, std::vector<TerminalKeyEvent>& events);
    // When expire has something to do.
    std::optional<Clock::time_point> deadline() const;

  private:
    void decode(bool flush, std::vector<TerminalKeyEvent>& events);
    size_t decode_csi(size_t start, bool flush, std::vector<TerminalKeyEvent>& events);

    bool kitty_events_;
    std::string pending_;
    Clock::time_point pending_since_{};
};

} // namespace host
