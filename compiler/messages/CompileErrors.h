#pragma once
// Making a compile error from its number, severity level, position and
// insert: the text comes from the message definitions in the run's language.
#include <cstdint>

#include "compiler/messages/CompileMessage.h"
#include "compiler/syntax/SyntaxRecords.h"

class CCompileMessageList;

// A new message (count 0) positioned at the span (line and column), or null
// when the number has no definition or memory is short. The front end makes
// its errors at level 2; whether a message is an error is its definition's.
ICompileMessage* pNewCompileError(CCompileMessageList& list, int32_t number, int32_t level,
                                  const CSourceSpan& position, const char16_t* argument) noexcept;

// The language column of the run (0 French, 1 English, 2 Chinese).
uint8_t nMessageLanguageColumn() noexcept;
