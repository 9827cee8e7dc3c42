#pragma once

// The instruction pointer and the stack top of a threaded loop, which
// every form reads and steps, each kept in a register of its own: left to
// the compiler, a loop of many forms keeps them in memory, and each form
// then waits on the last one's store. The shared forms take the two by
// reference, which a register cannot give: KP_ON_COPIES runs a form on
// copies named pIp and pTop and writes them back.

#if defined(__i386__) && defined(__GNUC__) && !defined(__clang__)
#define KP_LOOP_REGISTER(type, name, reg) register type name asm(reg)
#else
#define KP_LOOP_REGISTER(type, name, reg) type name
#endif

// The loop's own two are named pIpReg and pTopReg.
#define KP_ON_COPIES(form)       \
  ({                             \
    const uint8_t* pIp = pIpReg; \
    CStackEntry* pTop = pTopReg; \
    const auto answer = (form);  \
    pIpReg = pIp;                \
    pTopReg = pTop;              \
    answer;                      \
  })
