/*
 * Starts host programs and follows them to their end. StartProcess spawns the child, wraps its pid
 * in a Process object and gives that object a detached thread, which waits in Watch and publishes
 * the exit code through End. The handle functions find the same object again to read its code or
 * kill it. The mutex in Process keeps reaping and killing apart.
 */
#include "platform/Processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/KernelObjects.h"
#include "platform/LastError.h"
#include "platform/Threads.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace platform {

namespace {

// Shared between the handle and the watching thread. `mutex_` guards the three fields after it,
// while `pid_` is fixed at construction.
class Process : public EndingObject {
 public:
  explicit Process(pid_t pid) : EndingObject(ObjectKind::kProcess), pid_(pid) {}

  // Runs on a thread of its own until the child ends. The child is waited
  // for without being reaped first, so Terminate never signals a pid that
  // another process may have taken.
  void Watch() {
    siginfo_t info{};
    // WNOWAIT leaves the ended child as a zombie, which keeps its pid taken. This long wait runs
    // without the mutex, so Terminate is not blocked while the child lives.
    while (waitid(P_PID, pid_, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    uint32_t exitCode;
    {
      // Reaping frees the pid, so it and `reaped_` change under one lock: Terminate either signals
      // a pid that is still ours or sees that the child is gone.
      std::lock_guard lock(mutex_);
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      reaped_ = true;
      if (WIFSIGNALED(status)) {
        // The code given to Terminate counts only if SIGKILL really ended the child. One that
        // crashed with signal 11 reports 128 + 11 = 139, and one that exited first keeps its own
        // code.
        exitCode = terminated_ && WTERMSIG(status) == SIGKILL ? terminateCode_ : 128 + WTERMSIG(status);
      } else {
        exitCode = static_cast<uint32_t>(WEXITSTATUS(status));
      }
    }
    End(exitCode);
  }

  bool Terminate(uint32_t exitCode) {
    std::lock_guard lock(mutex_);
    if (reaped_) return true;
    // Noted before the signal is sent and under the lock, so Watch finds the code when it reaps. A
    // true result means the signal was sent or the child was already gone, not that the handle is
    // signalled yet.
    terminated_ = true;
    terminateCode_ = exitCode;
    if (kill(pid_, SIGKILL) != 0 && errno != ESRCH) {
      SetLastErrorFromErrno(errno);
      return false;
    }
    return true;
  }

 private:
  pid_t pid_;
  std::mutex mutex_;
  bool reaped_ = false;
  bool terminated_ = false;
  uint32_t terminateCode_ = 0;
};

}  // namespace

ObjectHandle StartProcess(const std::string& hostProgram, const std::vector<std::string>& arguments,
                          uint32_t* processId) noexcept {
  if (hostProgram.empty()) {
    SetLastError(kErrorInvalidParameter);
    return kNoObject;
  }
  try {
    std::vector<char*> argv;
    // The casts only fit the interface, since posix_spawn does not change the strings. They belong
    // to the caller's arguments and outlive the call; the null entry ends the list.
    argv.push_back(const_cast<char*>(hostProgram.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The child gets no descriptor beyond the standard three, as the device
    // passes no handles: an inherited file would keep its locks held.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    int error = posix_spawn(&pid, hostProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      if (error == ENOEXEC) {
        SetLastError(kErrorBadExeFormat);
      } else {
        SetLastErrorFromErrno(error);
      }
      return kNoObject;
    }
    auto process = std::make_shared<Process>(pid);
    // The thread holds its own reference, so the child is still reaped after the caller closes the
    // handle.
    std::thread([process] { process->Watch(); }).detach();
    if (processId) *processId = static_cast<uint32_t>(pid);
    return AddObject(std::move(process));
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kNoObject;
  }
}

bool GetProcessExitCode(ObjectHandle handle, uint32_t* exitCode) noexcept {
  auto process = FindObjectAs<Process>(handle, ObjectKind::kProcess);
  if (!process || !exitCode) {
    if (process) SetLastError(kErrorInvalidParameter);
    return false;
  }
  // A null exitCode has already been refused, and the code is read under the kernel lock.
  std::lock_guard lock(KernelLock());
  *exitCode = process->ExitCode();
  return true;
}

bool TerminateProcess(ObjectHandle handle, uint32_t exitCode) noexcept {
  auto process = FindObjectAs<Process>(handle, ObjectKind::kProcess);
  return process && process->Terminate(exitCode);
}

}  // namespace platform
