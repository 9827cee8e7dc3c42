/*
 * Asks the Linux kernel on every call and caches nothing.
 */
#include "common/component/ThreadId.h"

#include <sys/syscall.h>
#include <unistd.h>

uint32_t CurrentThreadId() noexcept { return static_cast<uint32_t>(syscall(SYS_gettid)); }
