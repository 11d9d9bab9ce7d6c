/*
 * Packs an ending into an exception, moving both texts into it.
 */
#include "base/program_exit.h"

void program_exit(int status, std::string message, ExitCause cause, std::string detail) {
    throw ProgramExit{status, std::move(message), cause, std::move(detail)};
}
