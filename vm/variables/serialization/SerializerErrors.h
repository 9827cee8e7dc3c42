#pragma once
// Errors of the serializers, in the virtual machine's error table.
#include <cstdint>

class CXError;

enum : uint32_t {
  kErrNotSerializable = 2326,        // a value that cannot be serialized
  kErrRootInstanceNull = 2401,       // the root is a null class instance
  kErrRootInstanceReleased = 2402,   // the root is a released class instance
  kErrSerializeBadInput = 2601,      // bad or inconsistent input, internal failure
  kErrSerializeBadRoot = 2602,       // variable kind that cannot be serialized
  kErrBinaryUnrecognised = 2605,     // binary input not recognised
  kErrJsonBaseRefused = 2610,        // base-class part (base class name)
  kErrJsonMultiDimension = 2611,     // array with more than one dimension
  kErrJsonKindRefused = 2612,        // kind not serializable in JSON (type description)
  kErrJsonNoValue = 2613,            // value missing or of no convertible kind
  kErrJsonNotObject = 2614,
  kErrJsonNotArray = 2615,
  kErrJsonMemberFailed = 7802,       // member, class
  kErrInstanceUnusable = 2433,
};

// Sets an error; inserts are 32-bit numbers or wide texts as the message expects.
void SetSerializerError(CXError* pError, uint32_t nId, ...) noexcept;
// Error 7802 (member, class) put before the error the member's read set.
void PrependMemberFailure(CXError* pError, const char16_t* pszMember, const char16_t* pszClass) noexcept;
// Error 2612 for a value of the type code given, described as "type N".
void RefuseJsonKind(CXError* pError, uint32_t nTypeCode) noexcept;
// Error 2601 with a detail line, unless the error object already holds an error.
void SetBadInput(CXError* pError, const char16_t* pszDetail) noexcept;
