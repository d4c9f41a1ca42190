// The program's entry function and main loop.
#pragma once

namespace cellview {

// Called once by the process start-up; the process ends when it returns.
void main();

void run_menu();

} // namespace cellview
