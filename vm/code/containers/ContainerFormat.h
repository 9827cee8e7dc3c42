#pragma once
// Numbers of the library container format: the file type, the version
// bounds, the flags of the container, of its elements and of its opening,
// the kinds the container treats specially, and the error numbers it raises.
#include <cstdint>

namespace kvl {

inline constexpr uint32_t kFileType = 0xD0001;
inline constexpr uint32_t kLowestVersion = 2;
inline constexpr uint32_t kVersionLimit = 1000000;
inline constexpr uint32_t kRuntimeVersion = 2000;
// Below this version the data area starts 14 bytes after the directory.
inline constexpr uint32_t kGapLimitVersion = 302;
inline constexpr uint32_t kDataGap = 14;
inline constexpr uint64_t kNoStamp = ~0ull;
inline constexpr uint64_t kNoIdentifier = ~0ull;

// Versions from which the information block and the directory carry fields.
enum : uint32_t {
  kVerIdentifier = 4,     // element identifier and second parts
  kVerPackFlag = 5,       // main parts packed by the element's flags, not the container's
  kVerBlockA = 6,
  kVerCipheredDirectory = 7,
  kVerBlockB = 8,
  kVerInfoData1 = 9,
  kVerRuntime = 10,
  kVerStamp = 11,
  kVerShortText = 12,
  kVerSizedEntries = 30,
  kVerTrailer = 30,       // L3 and its skipped bytes
  kVerIdentity = 31,
  kVerNumberE = 32,
  kVerOptions = 51,
  kVerSmallNumbers = 52,
  kVerValueG = 53,
  kVerInfoData2 = 103,
  kVerTexts9 = 104,
  kVerText11 = 105,
  kVerNumberX = 201,
  kVerBlockC = 202,
  kVerTexts12 = 301,
  kVerText14 = 303,
  kVerNumberH = 304,
  kVerNumberList = 305,
  kVerQualifier = 401,
  kVerText15 = 501,
  kVerNumberI = 601,
  kVerStringMode = 701,
  kVerExtraRecord = 704,
  kVerInfoData3 = 801,
};

// Container flags (the word after the version).
enum : uint32_t {
  kContainerPackMainParts = 0x1,  // versions below 5
  kContainerOwnInstance = 0x100,
  kContainerComponentOnly = 0x400,
  kContainerSearchPatches = 0x800,
  kContainerCloseBetweenUses = 0x20,
  kContainerDirectoryMode2 = 0x40,
  kContainerDirectoryMode1 = 0x80,
  kContainerIsPatch = 0x4000,
  kContainerCompanion = 0x200000,
  kContainerInsideFileOnly = 0x800000,
  kContainerSharedComponent = 0x1000000,
};

// Element flags.
enum : uint32_t {
  kElementStorageMask = 0x0F,
  kStorageProjectFile = 5,
  kElementCiphered = 0x40,
  kElementPacked = 0x80,
  kElementExternal = 0x200,
  kElementWalked = 0x400,
  kElementHidden = 0x2000,
  kElementMarked = 0x8000,
};

// The part of a project element file that holds the element's data.
inline constexpr uint32_t kElementFileDataPart = 3;

// Open flags.
enum : uint32_t {
  kOpenReadWriteShare = 0x1,
  kOpenHeaderOnly = 0x2,
  kOpenNoSecondAttempt = 0x8,
  kOpenLoadOption = 0x10,
  kOpenUseArena = 0x10000,
};

// Release flags.
enum : uint32_t { kReleaseCloseIfAsked = 0x1, kReleaseKeepOpen = 0x2 };

// Element kinds the container treats specially.
inline constexpr bool bIsProjectKind(uint32_t kind) {
  return kind == 1 || kind == 257 || kind == 4097 || kind == 65537;
}
inline constexpr uint32_t kKindNested = 0xD0001;
inline constexpr uint32_t kSpecialKinds[4] = {9, 10, 0xD0003, 0xD0004};
inline constexpr uint32_t kAwlKinds[2] = {65538, 65542};

// Errors of the virtual machine's table.
enum : uint32_t {
  kErrOpenFailed = 1029,
  kErrRuntimeTooOld = 1107,
  kErrVersionTooOld = 1108,
  kErrNoData = 1109,
  kErrVersionTooNew = 1111,
  kErrInsideFileOnly = 1158,
  kErrElementRead = 2502,
};
// Messages of the common library's table raised by element streams.
enum : uint32_t { kMsgReadBeyond = 28003, kMsgSeekBeyond = 28005 };

}  // namespace kvl
