#include "base/program_exit.h"

void program_exit(int status, std::string message, ExitCause cause) {
    throw ProgramExit{status, std::move(message), cause};
}
