// Forced into every file of the thread-check build: the standard library's
// shared pointers count references with atomic operations the thread checker
// does not model, so each release is annotated as the hand-over it is
// (without it the last release on one thread is reported against the
// destruction on another).
#include <valgrind/drd.h>
#define _GLIBCXX_SYNCHRONIZATION_HAPPENS_BEFORE(address) ANNOTATE_HAPPENS_BEFORE(address)
#define _GLIBCXX_SYNCHRONIZATION_HAPPENS_AFTER(address) ANNOTATE_HAPPENS_AFTER(address)
