#pragma once
// What the generator keeps of the parameters of the procedure it compiles:
// their count, how many have a default value, the count of parameters in
// the default mode, whether more arguments than parameters are taken, and
// one record per declared parameter.
#include <cstdint>
#include <vector>

struct CParameterRecord {
  uint32_t flags = 0;
  uint32_t routineKindBit = 0;
  int32_t number = 0;
  uint32_t blockSize = 0;  // the default value block's bytes, 0 without one
};

struct CParameterState {
  int32_t count = 0;
  int32_t optional = 0;
  int32_t byDefaultMode = 0;
  bool variadic = false;
  std::vector<CParameterRecord> table;
};
