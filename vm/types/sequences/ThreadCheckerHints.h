#pragma once
// Tells the thread checker (Valgrind's DRD) about the ordering that an
// atomic reference count gives: the thread that drops a count to 0 sees
// everything the earlier holders did. The checker does not model atomic
// read-modify-write operations by itself. Outside the checker these cost a
// few instructions; without its header they vanish.
#if __has_include(<valgrind/drd.h>)
#include <valgrind/drd.h>
#define KP_HAPPENS_BEFORE(address) ANNOTATE_HAPPENS_BEFORE(address)
#define KP_HAPPENS_AFTER(address) ANNOTATE_HAPPENS_AFTER(address)
#else
#define KP_HAPPENS_BEFORE(address) ((void)(address))
#define KP_HAPPENS_AFTER(address) ((void)(address))
#endif
