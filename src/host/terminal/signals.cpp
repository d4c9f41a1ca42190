#include "host/terminal/signals.h"

#include "host/terminal/owned_terminal.h"

#include <signal.h>
#include <unistd.h>

namespace host::terminal_signals {

namespace {

volatile sig_atomic_t termination_signal = 0;
volatile sig_atomic_t suspend_requested = 0;
volatile sig_atomic_t redraw_requested = 0;
volatile sig_atomic_t continued = 0;

constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void default_action(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void on_termination(int signal)
{
    if (termination_signal == 0) {
        termination_signal = signal;
        return;
    }
    give_back_terminal_from_signal();
    default_action(signal);
    raise(signal);
}

// Runs with SA_RESETHAND and SA_NODEFER, so the raise ends the process by
// the same signal, with a core dump where that is the default.
void on_crash(int signal)
{
    give_back_terminal_from_signal();
    raise(signal);
}

void on_suspend(int)
{
    suspend_requested = 1;
}

void on_redraw(int)
{
    redraw_requested = 1;
}

void on_continue(int)
{
    continued = 1;
    redraw_requested = 1;
}

void handle(int signal, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

void install()
{
    for (int signal : TERMINATION_SIGNALS)
        handle(signal, on_termination, 0);
    for (int signal : CRASH_SIGNALS)
        handle(signal, on_crash, SA_RESETHAND | SA_NODEFER);
    handle(SIGTSTP, on_suspend, SA_RESTART);
    handle(SIGWINCH, on_redraw, SA_RESTART);
    handle(SIGCONT, on_continue, SA_RESTART);
    handle(SIGPIPE, SIG_IGN, 0);
}

int termination()
{
    return termination_signal;
}

bool take_suspend()
{
    if (suspend_requested == 0) return false;
    suspend_requested = 0;
    return true;
}

bool take_redraw()
{
    if (redraw_requested == 0) return false;
    redraw_requested = 0;
    return true;
}

bool take_continue()
{
    if (continued == 0) return false;
    continued = 0;
    return true;
}

// The whole process group stops, as the terminal's own Ctrl+Z would stop
// it: a parent such as make, waiting in the same job, stops too, and the
// shell gets the terminal back. A continue of the job resumes them all.
void suspend_process()
{
    default_action(SIGTSTP);
    kill(0, SIGTSTP);
    handle(SIGTSTP, on_suspend, SA_RESTART);
}

void end_by(int signal)
{
    default_action(signal);
    raise(signal);
    _exit(128 + signal);
}

} // namespace host::terminal_signals
