#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/Synchronization.h"

namespace platform {

// Starts the host program (a path, no search, no shell) with the given
// arguments, each passed as it stands; argument 0 is the program path. The
// child inherits the environment and the standard input, output and error,
// no other descriptor. The handle is waitable (signalled once the
// process has ended) and is closed with CloseObject. Errors: 2 no such
// program, 5 not executable, 193 not a program, 87 an empty path.
KP_PLATFORM_API ObjectHandle StartProcess(const std::string& hostProgram,
                                          const std::vector<std::string>& arguments,
                                          uint32_t* processId = nullptr) noexcept;

// The exit code of an ended process (128 + signal for one killed by a signal
// it was not terminated with), or kStillActive (platform/Threads.h).
KP_PLATFORM_API bool GetProcessExitCode(ObjectHandle process, uint32_t* exitCode) noexcept;

// Kills the process; its exit code becomes `exitCode`. True also when it had
// already ended.
KP_PLATFORM_API bool TerminateProcess(ObjectHandle process, uint32_t exitCode) noexcept;

}  // namespace platform
