#pragma once
// Error numbers of native calls, COM object creation and checked memory
// copies, in the virtual machine's error table.
#include <cstdint>

enum : uint32_t {
  kErrNoInterfacePointer = 1166,
  kErrNotAGuid = 1167,
  kErrCreateInstanceFailed = 1168,
  kErrComInitFailed = 1171,
  kErrCopySourceNotReadable = 2702,
  kErrCopyDestinationNotWritable = 2703,
  kErrCopyFault = 2704,
  kErrLibraryNotLoaded = 2802,
  kErrFunctionNotFound = 2803,
  kErrArgumentNotPassable = 2804,
  kErrNativeFunctionFault = 2805,
  kErrMethodTableFault = 2806,
  kErrMethodCallFault = 2807,
};

// Call-site numbers of the conversion failures raised while arguments are
// laid out and options are set.
enum : int32_t {
  kUelArgumentConversion = 102,
  kUelStructureArgument = 103,
  kUelNativeOption = 97,
};
