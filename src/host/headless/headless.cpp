#include "host/headless/headless.h"

#include "sim/binding.h"

namespace host {

HeadlessRun::HeadlessRun(pc::MachineConfig config) : machine_(std::move(config)) {}

void HeadlessRun::add_keys(const std::vector<KeyEvent>& events)
{
    for (const KeyEvent& event : events)
        machine_.schedule_key_at_frame(event.frame, event.byte);
}

void HeadlessRun::on_frame(std::function<void(const pc::Machine&)> callback)
{
    machine_.set_frame_callback(std::move(callback));
}

RunOutcome HeadlessRun::run(uint64_t frame_budget)
{
    RunOutcome outcome;
    machine_.set_frame_budget(frame_budget);
    try {
        cellview::sim::run_program(machine_, issue_);
        outcome.program_ended = machine_.process_exited();
    } catch (const pc::RunStopped& stopped) {
        outcome.stop_report = stopped.what();
    }
    outcome.frames = machine_.frame();
    return outcome;
}

} // namespace host
