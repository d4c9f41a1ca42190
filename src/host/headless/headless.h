// Runs the program on a simulated PC with no one watching: a key script,
// a frame budget, an optional look at every frame. Tests, benchmarks and
// the snapshot command drive the program through this.
#pragma once

#include "host/keys/key_script.h"
#include "pc/machine.h"
#include "sim/binding.h"

#include <functional>
#include <string>
#include <vector>

namespace host {

struct RunOutcome {
    bool program_ended = false; // main returned and the process exited
    std::string stop_report;    // why the run stopped early, if it did
    uint64_t frames = 0;        // frames simulated
};

class HeadlessRun {
  public:
    explicit HeadlessRun(pc::MachineConfig config = {});

    pc::Machine& machine() { return machine_; }
    const pc::Machine& machine() const { return machine_; }

    void add_keys(const std::vector<KeyEvent>& events);
    void on_frame(std::function<void(const pc::Machine&)> callback);
    // Shows `issue` in place of the shipped content; it must outlive the run.
    void show_issue(const cellview::sim::IssueContent* issue) { issue_ = issue; }

    // Runs the program until it ends or `frame_budget` frames have passed.
    RunOutcome run(uint64_t frame_budget);

  private:
    pc::Machine machine_;
    const cellview::sim::IssueContent* issue_ = nullptr;
};

} // namespace host
