#pragma once
// FOR EACH over the sub-elements of a language object: the object on top
// of the stack gives the list of sub-elements the loop description names,
// and the loop walks that list's elements.
#include <cstdint>

#include "vm/interpreter/loops/ForEachIterator.h"

// The description's word that names the list: the number of the object's
// property that gives it.
inline constexpr size_t kElementListWord = 4;
// Bit of the loop options (word 1) that walks the list from its last
// element.
inline constexpr uint32_t kElementLoopFromTheEnd = 0x2;

// Errors of the element loops, with the parameter 1024.
enum : uint32_t {
  kErrNoLanguageObject = 1133,  // the top slot holds no language object
  kErrListNotWalked = 1063,     // the list is of a kind loops do not walk
  kElementLoopParameter = 1024,
};

// The iterator over the list the object on top (popped in every case)
// gives. Lists of the element kinds 7, 9, 27, 30, 35 and 102 are walked.
// The walk starts at once: the list's elements, from index 1 up to the
// first index the list answers no element for, are gathered with a
// reference each, and the loop takes them in order (from the last one with
// kElementLoopFromTheEnd). Null with the error in the context's error
// object (the list's own error when it cannot be had).
IIterator* pNewElementIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept;
