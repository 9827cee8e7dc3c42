#pragma once
// The rows the control library's function table is built from. Each topic
// of language functions keeps its rows in a file of its own and hands them
// over through a function listed in FunctionTable.cpp; an element's rows
// become its syntaxes in the order they are given.
#include <cstdint>
#include <span>
#include <string_view>

class CComponentBase;

// An element handler: the machine's call record, the library object (whose
// error object takes the call's error), the arguments' addresses.
using ControlsHandler = void (*)(void* call, CComponentBase* library, void** arguments);

// One syntax: its handler and signature (result type, parameter types, 0).
// An open syntax takes the parameters listed and any number more.
struct ControlsSyntaxRow {
  ControlsHandler handler;
  const uint32_t* signature;
  bool open = false;
};

// One language function: its element number, its names (French, English)
// and its syntaxes; `recordFlags` go to its record as they stand.
struct ControlsFunctionRow {
  uint32_t element;
  std::u16string_view french;
  std::u16string_view english;
  std::span<const ControlsSyntaxRow> syntaxes;
  uint32_t recordFlags = 0;
};

// The record flag that runs the handler without the component's lock: a
// window running modally inside the call may call the library meanwhile.
inline constexpr uint32_t kRunsWithoutLock = 0x10000;

// Signature type codes.
inline constexpr uint32_t kSigNone = 0;
inline constexpr uint32_t kSigBoolean = 1;
inline constexpr uint32_t kSigInteger = 8;
inline constexpr uint32_t kSigHandle = 14;
inline constexpr uint32_t kSigBuffer = 28;     // a buffer, handed over as its string handle
inline constexpr uint32_t kSigValue = 31;       // a result of any type
inline constexpr uint32_t kSigAnyValue = 73;    // a parameter of any type
inline constexpr uint32_t kSigTextResult = 121;
inline constexpr uint32_t kSigText = 122;
inline constexpr uint32_t kSigReadArray = 100;  // an array the function only reads, handed over as its face

// The number of elements of the function table.
inline constexpr uint32_t kControlsFunctionCount = 630;

// The topics, each in its own file.
std::span<const ControlsFunctionRow> WindowOpeningFunctionRows() noexcept;
std::span<const ControlsFunctionRow> WindowGeometryFunctionRows() noexcept;
std::span<const ControlsFunctionRow> FieldReferenceFunctionRows() noexcept;
std::span<const ControlsFunctionRow> FieldCommandFunctionRows() noexcept;
std::span<const ControlsFunctionRow> FieldChangeFunctionRows() noexcept;
std::span<const ControlsFunctionRow> DeviceFunctionRows() noexcept;
std::span<const ControlsFunctionRow> MarkupFunctionRows() noexcept;
std::span<const ControlsFunctionRow> PlainTextFunctionRows() noexcept;
std::span<const ControlsFunctionRow> PaletteFunctionRows() noexcept;
std::span<const ControlsFunctionRow> WindowFieldsFunctionRows() noexcept;
std::span<const ControlsFunctionRow> BoxFunctionRows() noexcept;
std::span<const ControlsFunctionRow> ListFieldFunctionRows() noexcept;
std::span<const ControlsFunctionRow> ListOrderFunctionRows() noexcept;
std::span<const ControlsFunctionRow> ListInteractionFunctionRows() noexcept;
std::span<const ControlsFunctionRow> TableFieldFunctionRows() noexcept;
std::span<const ControlsFunctionRow> TableRowFunctionRows() noexcept;
std::span<const ControlsFunctionRow> TableColumnFunctionRows() noexcept;
std::span<const ControlsFunctionRow> ListDisplayFunctionRows() noexcept;
std::span<const ControlsFunctionRow> TableDisplayFunctionRows() noexcept;
std::span<const ControlsFunctionRow> FieldResetFunctionRows() noexcept;
std::span<const ControlsFunctionRow> SpecialDayFunctionRows() noexcept;
std::span<const ControlsFunctionRow> MenuFunctionRows() noexcept;
std::span<const ControlsFunctionRow> ProgressFunctionRows() noexcept;
std::span<const ControlsFunctionRow> InputBoxFunctionRows() noexcept;
std::span<const ControlsFunctionRow> TreeTableFunctionRows() noexcept;
std::span<const ControlsFunctionRow> TreeViewFunctionRows() noexcept;
std::span<const ControlsFunctionRow> RepeaterFunctionRows() noexcept;
std::span<const ControlsFunctionRow> CalendarFunctionRows() noexcept;
std::span<const ControlsFunctionRow> PointerFunctionRows() noexcept;
std::span<const ControlsFunctionRow> ImageFunctionRows() noexcept;
std::span<const ControlsFunctionRow> MediaFunctionRows() noexcept;
std::span<const ControlsFunctionRow> SoundFunctionRows() noexcept;
std::span<const ControlsFunctionRow> EventFunctionRows() noexcept;

// Every topic's rows in turn.
using ControlsFunctionTopic = std::span<const ControlsFunctionRow> (*)() noexcept;
std::span<const ControlsFunctionTopic> ControlsFunctionTopics() noexcept;
