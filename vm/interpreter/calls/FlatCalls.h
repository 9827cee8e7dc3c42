#pragma once
// The flat run of a light call (FlatCalls.cpp). A procedure whose code only
// computes on plain numbers held in its own locals and calls procedures
// like it runs in a loop of its own: each call it makes is a frame laid on
// the evaluation stack (where to return, then the callee's locals), with
// no run record, code instance or nested loop. Such code can change
// nothing but its own frames and the result slot its call gives it, so a
// run that meets what it does not take on (an error to raise, a stop or a
// debugger, a procedure of another kind, a value of another type) gives
// up: the stack is put back as the call found it and the call runs again
// from its start on the light or general road, which raise, stop and
// report as they always do.
#include <cstdint>

class CCodeEntry;
class CCodeModule;
class CExecContext;

enum class EFlatRun {
  kNotTaken,  // the call is not one to run flat: nothing was done
  kDone,      // the call ran: its result is in its slot, as on the other roads
  kGivenUp,   // the call must run again on another road
};

// Runs the resolved call of the procedure whose frame (result slot,
// arguments and count) is on top, when the procedure may run flat; the
// caller found the call fit for the light road (pPlainCallRecord).
EFlatRun nRunFlat(CExecContext& context, CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept;

// Whether the module's procedure may run flat: its call plan is plain,
// its locals are 32- or 64-bit integers or reals, and its code holds only
// the instructions the flat loop runs. Worked out once for the module's
// code and kept in the module; a flat run of the code that gave up for
// what the code did (not for a stop or a debugger) sets it to "no".
bool bFlatProcedure(CCodeModule& module) noexcept;

// Shuts the flat road while a call that a flat run gave up runs again,
// and the calls it makes, so that none of them gives up the same way
// again; the road is as it was after.
class CFlatRoadShut {
 public:
  CFlatRoadShut(CExecContext& context, bool bShut) noexcept;
  ~CFlatRoadShut();
  CFlatRoadShut(const CFlatRoadShut&) = delete;
  CFlatRoadShut& operator=(const CFlatRoadShut&) = delete;

 private:
  CExecContext& m_context;
  bool m_bWasShut;
};
