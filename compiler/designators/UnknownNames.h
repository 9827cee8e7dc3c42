#pragma once
// The diagnostic of a name that no reading resolved: a reserved word, a
// name the language no longer has (with its replacement, where there is
// one) or an unknown identifier.
#include "compiler/syntax/SyntaxRecords.h"

class CCompileEnvironment;
class ICompileMessage;

// Message numbers of unknown names.
enum : int32_t {
  kErrReservedName = 132,
  kErrUnknownIdentifier = 301,
  kErrRemovedName = 2106,
  kErrRemovedLibraryCall = 2107,
  kErrRemovedObjectInfo = 2109,
  kErrRenamedName = 2111,
};

// The message for a name found nowhere (a new message that nothing holds
// yet, not handed to the message list), or null when none could be made. reserved: whether the
// name is a reserved word.
ICompileMessage* MakeUnknownNameDiagnostic(CCompileEnvironment& environment, bool reserved, const char16_t* name,
                                           const CSourceSpan& span) noexcept;
// A name the language once had gives its own message, with the name and its
// replacement in the run's language (empty when it has none); any other
// name gives the unknown identifier message.
ICompileMessage* MakeUnknownIdentifierDiagnostic(CCompileEnvironment& environment, const char16_t* name,
                                                 const CSourceSpan& span) noexcept;
