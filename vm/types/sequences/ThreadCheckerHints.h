#pragma once
// Tells the thread checker (Valgrind's DRD) about the ordering that an
// atomic gives, which it does not model by itself: what one thread did
// before KP_HAPPENS_BEFORE(address) (a release store, a reference count's
// drop, a semaphore's release) happens before what another does after
// KP_HAPPENS_AFTER(address) once it saw that store. Outside the checker
// these cost a few instructions; without its header they vanish.
#if __has_include(<valgrind/drd.h>)
#include <valgrind/drd.h>
#define KP_HAPPENS_BEFORE(address) ANNOTATE_HAPPENS_BEFORE(address)
#define KP_HAPPENS_AFTER(address) ANNOTATE_HAPPENS_AFTER(address)
#else
#define KP_HAPPENS_BEFORE(address) ((void)(address))
#define KP_HAPPENS_AFTER(address) ((void)(address))
#endif
