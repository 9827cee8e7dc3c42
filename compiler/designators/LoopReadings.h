#pragma once
// The readings of a loop's own variables, which the machine keeps in the
// state of the loop: the loop's counter (119), its element (137, 140), the
// element's position (138) and the count of elements taken (139). Each is
// read from the loop state as many levels out as the loop lies from the
// code being written.
#include <cstdint>

class CCodeGenerator;
struct CInstrRecord;

enum : int32_t {
  IK_LOOP_COUNTER = 119,
  IK_LOOP_ELEMENT = 137,
  IK_LOOP_POSITION = 138,
  IK_LOOP_TAKEN = 139,
  IK_LOOP_PART = 140,
};

// Loop-state reads and the element's store.
enum : uint8_t {
  kOpLoopCounter = 88,
  kOpLoopElement = 122,
  kOpLoopStoreElement = 123,
  kOpLoopElementReference = 124,
  kOpLoopPosition = 125,
  kOpLoopTaken = 126,
};

bool bLoopReading(int32_t kind) noexcept;
// The operation, then the number of loop levels between the code being
// written and the variable's loop.
void EmitLoopStateOperation(CCodeGenerator& generator, const CInstrRecord& record, uint8_t op) noexcept;
