#pragma once
// Procedures of the application called back by the array and collection
// services (comparisons of sorts and searches): each answers an integer.
#include <cstdint>

#include "vm/Source/ObjectHolder.h"

class CCodeEntry;

// A procedure to call back and the instance it is a method of (kind 0:
// none).
struct SCallbackProcedure {
  CCodeEntry* pProcedure = nullptr;
  SObjectHolder pending{};
};
