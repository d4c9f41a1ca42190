// The signals that end, pause or disturb a run in a terminal.
//
// Termination (SIGTERM, SIGHUP, SIGINT, SIGQUIT) is noted for the front
// end's loop, which stops the run and gives the terminal back before the
// process ends by the same signal; a second one while the first waits
// gives the terminal back and ends at once. A crash (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) gives the terminal back from the handler, then
// takes its default course. A suspend (SIGTSTP), a change of size
// (SIGWINCH) and a continue (SIGCONT, also after a SIGSTOP that no handler
// sees) are noted for the loop.
#pragma once

namespace host::terminal_signals {

void install();

// The signal that asked to end the run, or 0.
int termination();
bool take_suspend();
// A change of size or a continue: the screen must be sent again.
bool take_redraw();
// A continue, after a suspend of ours or a stop from outside: the terminal
// may have been set back to line mode meanwhile and must be taken again.
bool take_continue();

// Stops the process and its job as a suspend does; returns when continued.
void suspend_process();
// Ends the process by `signal`, as if it had not been caught.
[[noreturn]] void end_by(int signal);

} // namespace host::terminal_signals
