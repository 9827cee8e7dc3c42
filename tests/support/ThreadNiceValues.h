// Nice values of the process's threads, and a thread's loss of the right to
// lower them, for the tests of thread priorities.
#pragma once

#include <dirent.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

inline int nThreadNice(pid_t systemId) { return getpriority(PRIO_PROCESS, id_t(systemId)); }
inline int nMainThreadNice() { return nThreadNice(getpid()); }

// The nice values of every thread of the process.
inline std::vector<int> ProcessNiceValues() {
  std::vector<int> values;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return values;
  while (const dirent* task = readdir(tasks))
    if (task->d_name[0] != '.') values.push_back(nThreadNice(pid_t(std::atoi(task->d_name))));
  closedir(tasks);
  return values;
}

// Whether the nice limit keeps threads without the right from lowering
// nice values (the usual limit of 0).
inline bool bNiceLimitRefusesLowering() {
  rlimit limit{};
  return getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur == 0;
}

// Drops the calling thread's right to lower nice values (capabilities are
// per thread: the rest of the process keeps its own).
inline bool bDropNiceRight() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~(1u << CAP_SYS_NICE);
  return syscall(SYS_capset, &header, data) == 0;
}
