#pragma once
// The machine's own element tables, as its InfoComposante hands them out:
// the function records with their syntaxes, the constant and property
// records, and the names block that names them in the language columns.
// They are built once, on first use, from the rows of the name and syntax
// tables.
#include <cstdint>
#include <span>

#include "vm/interpreter/members/AccessRecord.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/types/dictionary/ElementRecords.h"

// One syntax of a language function: its element number, its signature
// written as result code, ':' and one code per declared argument, '*' at
// the end when further arguments are accepted, and its handler (null when
// this build has none). Codes: '-' nothing, 'b' truth value, 'i' 32-bit
// integer, 't' wide text, 'd' duration, 'f' font description, 'v' typed
// value; any other type code is written in brackets, e.g. "[75]:[77]i".
// A syntax in the method form has no handler but a method, whose first
// declared argument is the object the call is made on.
struct SBuiltinSyntaxRow {
  uint16_t element;
  const char* signature;
  BuiltinHandlerFn handler;
  MethodFormFn method = nullptr;
};

// One name of an element, constant or property in the French and English
// columns (the third column takes the English name). A second row for an
// element number is a further name of the same element.
struct SBuiltinNameRow {
  uint16_t number;
  const char16_t* french;
  const char16_t* english;
};

// One constant: its number, value and value type word.
struct SBuiltinConstantRow {
  uint16_t number;
  const char16_t* french;
  const char16_t* english;
  uint32_t valueType;
  uintptr_t value;
};

// The rows of one family of language functions. The machine's own family
// (BuiltinRows.cpp) names every element; the rows another family gives for
// an element replace the machine family's rows of that element.
struct SBuiltinFamily {
  std::span<const SBuiltinNameRow> names;
  std::span<const SBuiltinSyntaxRow> syntaxes;
};
SBuiltinFamily MachineFunctionFamily() noexcept;

// The rows of every family merged, syntaxes grouped by element (built once;
// empty when memory ran out).
std::span<const SBuiltinSyntaxRow> BuiltinSyntaxRows() noexcept;
std::span<const SBuiltinNameRow> BuiltinFunctionNames() noexcept;
std::span<const SBuiltinConstantRow> BuiltinConstantRows() noexcept;

// Positions of the names in the names block: functions from 1, constants
// from 347, properties from 992 (property n at 992 + n).
constexpr uint32_t kFirstFunctionName = 1;
constexpr uint32_t kFirstConstantName = 347;
constexpr uint32_t kFirstPropertyName = 992;
constexpr uint32_t kBuiltinPropertyCount = 39;
// The function table has one record per element number 0-342.
constexpr uint32_t kBuiltinFunctionRecordCount = 343;
constexpr uint32_t kBuiltinNamedCount = kFirstPropertyName + kBuiltinPropertyCount - 1;

// Value type words of the constants.
constexpr uint32_t kConstantInteger = 0x800;
constexpr uint32_t kConstantTruth = 0x100;
constexpr uint32_t kConstantWideText = 0x7A00;

// Record kinds and flags of the function records.
constexpr uint32_t kFunctionRecordKind = 1;
constexpr uint32_t kPropertyFlagsDefault = 0x01000000;
constexpr uint32_t kPropertyFlagsLocal = 0x00200000;

// The built tables (empty spans when memory ran out).
std::span<const SElementRecord> BuiltinFunctionRecords() noexcept;
std::span<const SElementRecord> BuiltinConstantRecords() noexcept;
std::span<const SElementRecord> BuiltinPropertyRecords() noexcept;
std::span<const uint8_t> BuiltinNamesBlock() noexcept;
// The overload entries in element order (for the count of syntaxes).
std::span<const SOverloadEntry> BuiltinOverloadEntries() noexcept;
