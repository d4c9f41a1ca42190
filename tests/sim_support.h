// Shared pieces of the tests that run the program on the simulated PC.
#pragma once

#include "host/headless.h"
#include "host/key_script.h"
#include "main/program_data.h"
#include "pc/machine.h"
#include "platform/sim/binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace test {

inline host::KeyCode key(const char* name)
{
    const auto code = host::key_by_name(name);
    if (!code) throw std::invalid_argument(name);
    return *code;
}

inline std::vector<host::KeyEvent> script(const char* text)
{
    const host::ParsedScript parsed = host::parse_key_script(text);
    if (!parsed.error.empty()) throw std::invalid_argument(parsed.error);
    return parsed.events;
}

// A simulated PC with the program's process started on it, for calling the
// program's functions one at a time.
class BoundPc : public ::testing::Test {
  protected:
    void start(pc::MachineConfig config = {})
    {
        binding_.reset();
        machine_ = std::make_unique<pc::Machine>(std::move(config));
        binding_ = std::make_unique<cellview::sim::MachineBinding>(*machine_);
        cellview::sim::start_process(*machine_);
        machine_->trace().reset();
    }
    void SetUp() override { start(); }
    void TearDown() override { binding_.reset(); }

    pc::Machine& machine() { return *machine_; }

    // Lets the CPU take every key byte that is due by now, the way a busy
    // loop on the key table would.
    void take_keys()
    {
        for (int i = 0;
             i < 64 && (!machine().keyboard().pending.empty() || machine().keyboard().output_full ||
                        machine().interrupt_controller().requests != 0);
             ++i) {
            cellview::read_key_entry(cellview::key_down[0]);
        }
    }

  private:
    std::unique_ptr<pc::Machine> machine_;
    std::unique_ptr<cellview::sim::MachineBinding> binding_;
};

inline std::vector<pc::TraceEntry> entries_of(const pc::Trace& trace, pc::TraceKind kind)
{
    std::vector<pc::TraceEntry> found;
    for (const auto& entry : trace.entries) {
        if (entry.kind == kind) found.push_back(entry);
    }
    return found;
}

// Index of the first (or last) entry that matches, or -1.
inline long first_index(const pc::Trace& trace, const std::function<bool(const pc::TraceEntry&)>& match)
{
    for (size_t i = 0; i < trace.entries.size(); ++i) {
        if (match(trace.entries[i])) return static_cast<long>(i);
    }
    return -1;
}

inline long last_index(const pc::Trace& trace, const std::function<bool(const pc::TraceEntry&)>& match)
{
    for (size_t i = trace.entries.size(); i-- > 0;) {
        if (match(trace.entries[i])) return static_cast<long>(i);
    }
    return -1;
}

inline bool is_bios_call(const pc::TraceEntry& e, uint16_t ax_function)
{
    return e.kind == pc::TraceKind::BiosVideo && (e.args[0] >> 8) == ax_function;
}

} // namespace test
