#include "program/program_data.h"

namespace cellview {

ProgramData program_data;

} // namespace cellview
