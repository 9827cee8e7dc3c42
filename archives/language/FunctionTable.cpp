/*
 * Holds the component's declaration as compact rows and expands them, on first use, into the flat
 * records the virtual machine reads. The Tables constructor turns each overload row into a
 * zero-ended signature and an overload record, then builds the function and constant records that
 * point at them. The accessors and nArchiveInfo hand out raw addresses into that one object, so
 * nothing in it may be moved or changed once it is built. A record is found by number and an
 * overload by position, so a reordered row or entry would make compiled programs call something
 * else.
 */
#include "archives/language/FunctionTable.h"

#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "archives/language/ArchiveNames.h"
#include "archives/language/ArchiveTypeRecords.h"
#include "archives/language/NameFormHandlers.h"
#include "archives/language/ObjectFormHandlers.h"
#include "common/containers/BuiltOnce.h"

namespace archives {

namespace {

// Argument and result type codes of the signatures.
constexpr uint32_t kBool = 1, kInt = 8, kInt64 = 9, kAny = 31, kProcedure = 67, kFileArray = 112;
// The argument block reads codes 122 and 127 the same way, as a text's address. They differ only
// in the signature shown to the machine.
constexpr uint32_t kStringResult = 121, kText = 122, kPath = 127;
// An object type is 111 in the low half and the type's number in the high half: 111 + (1 << 16) is
// 0x1006F and 111 + (2 << 16) is 0x2006F.
constexpr uint32_t kArchiveObject = 111 + (1u << 16), kArchivedFileObject = 111 + (2u << 16);
// These are the plain codes with bit 0x8000 added: 0x8008 is 8 (kInt) and 0x807A is 122 (kText).
// They are separate values in a signature, so replacing one by the plain code changes what is
// declared.
constexpr uint32_t kMarkedInt = 0x8008, kMarkedText = 0x807A;
constexpr uint32_t kA = kText;            // the archive name
constexpr uint32_t kO = kArchiveObject;   // the zipArchive variable
// The flag words go into the function records unchanged; no code here takes them apart.
constexpr uint32_t kDefaultFlags = 0xC1038000;
// The 42 sits in bits 16 to 23 of a function's id, between the overload count above it and the
// function's index below it.
constexpr uint32_t kComponentWord = 42u << 16;

// The handler of an overload of either form (none: not available).
struct AnyHandler {
  // A row that names no handler ends with address 0, the mark for an overload that is not
  // available.
  AnyHandler() = default;
  // The constructors are implicit so that a row can name a handler directly. The handler's
  // parameter list decides which of the two pointer types it converts to, and for a template it
  // also selects the instantiation.
  AnyHandler(NameFormHandler h) : address(uintptr_t(h)) {}
  AnyHandler(ObjectFormHandler h) : address(uintptr_t(h)) {}
  uintptr_t address = 0;
};

// An aggregate, so that the argument lists live as long as the table.
struct OverloadRow {
  // The first argument is the archive name or the zipArchive variable; bObjectForm relies on it
  // being first. The error text function is the exception, with a single integer.
  std::initializer_list<uint32_t> arguments;
  // An entry without a handler must stay in its list, because removing it would shift the position
  // of every overload after it.
  AnyHandler handler = {};
};

// This is an aggregate for the same reason as OverloadRow: a constructor taking the list would
// leave it pointing at an array that is already gone. The result code is written once per function
// and copied to the front of each overload's signature.
struct FunctionRow {
  uint32_t flags;
  uint32_t result;
  std::initializer_list<OverloadRow> overloads;
};

// The null needs a type: a bare nullptr would convert equally well to both handler pointer types
// and the AnyHandler constructor would be ambiguous. It has the same effect as leaving the handler
// out.
constexpr NameFormHandler kNone = nullptr;

// In table order; functions 32 and 33 share the overload list of 21.
const FunctionRow kFunctions[] = {
    {kDefaultFlags, kInt, {{{kA, kPath}, AddFileHandler<2>}, {{kA, kPath, kInt}, AddFileHandler<3>},
                           {{kA, kPath, kText}, AddFileModeTextHandler}, {{kA, kAny, kInt, kText}, AddValueHandler},
                           {{kO, kPath}, ObjectAddFile<1>}, {{kO, kPath, kInt}, ObjectAddFile<2>},
                           {{kO, kPath, kText}, ObjectAddFileModeText}, {{kO, kAny, kInt, kText}, ObjectAddValue},
                           {{kO, kArchivedFileObject}, ObjectAddArchivedFile}}},
    {kDefaultFlags, kInt, {{{kA, kPath}, AddListHandler<2>}, {{kO, kPath}, ObjectAddList<1>},
                           {{kO, kFileArray}, ObjectAddArchivedFiles},
                           {{kA, kPath, kInt}, AddListHandler<3>}, {{kO, kPath, kInt}, ObjectAddList<2>}}},
    {kDefaultFlags, kInt, {{{kA, kPath}, AddFolderHandler<2>}, {{kA, kPath, kBool}, AddFolderHandler<3>},
                           {{kA, kPath, kBool, kInt}, AddFolderHandler<4>},
                           {{kA, kPath, kBool, kText}, AddFolderModeTextHandler<4>},
                           {{kA, kPath, kBool, kInt, kProcedure}, AddFolderHandler<5>},
                           {{kA, kPath, kBool, kText, kProcedure}, AddFolderModeTextHandler<5>},
                           {{kO, kPath}, ObjectAddFolder<1>}, {{kO, kPath, kBool}, ObjectAddFolder<2>},
                           {{kO, kPath, kBool, kInt}, ObjectAddFolder<3>},
                           {{kO, kPath, kBool, kInt, kProcedure}, ObjectAddFolder<4>},
                           {{kO, kPath, kBool, kText}, ObjectAddFolderModeText<3>},
                           {{kO, kPath, kBool, kText, kProcedure}, ObjectAddFolderModeText<4>}}},
    {0xC1238000, kInt, {{{kA, kInt, kText}, RenameAtHandler}, {{kA, kText, kText}, RenameHandler},
                        {{kO, kInt, kText}, ObjectRenameAt}, {{kO, kText, kText}, ObjectRename}}},
    {kDefaultFlags, kInt, {{{kA, kText}, FindHandler<2>}, {{kA, kText, kBool}, FindHandler<3>},
                           {{kA, kText, kBool, kInt}, FindHandler<4>}, {{kO, kText}, ObjectFind<1>},
                           {{kO, kText, kBool}, ObjectFind<2>}, {{kO, kText, kBool, kInt}, ObjectFind<3>}}},
    {kDefaultFlags, kInt, {{{kA, kPath}, CreateHandler<2>}, {{kA, kPath, kInt}, CreateHandler<3>}, {{kO, kPath}, ObjectCreate<1>},
                           {{kO, kPath, kInt}, ObjectCreate<2>}}},
    {0xC3238600, kInt, {{{kA, kPath}, SelfExtractingHandler}, {{kA, kPath, kInt}, SelfExtractingHandler},
                        {{kA, kPath, kInt, kText}, SelfExtractingHandler},
                        {{kA, kPath, kInt, kText, kText}, SelfExtractingHandler},
                        {{kA, kPath, kInt, kText, kText, kText}, SelfExtractingHandler},
                        {{kA, kPath, kInt, kText, kText, kText, kInt}, SelfExtractingHandler}, {{kO, kPath}, ObjectSelfExtracting},
                        {{kO, kPath, kInt}, ObjectSelfExtracting}, {{kO, kPath, kInt, kText}, ObjectSelfExtracting},
                        {{kO, kPath, kInt, kText, kText}, ObjectSelfExtracting},
                        {{kO, kPath, kInt, kText, kText, kText}, ObjectSelfExtracting},
                        {{kO, kPath, kInt, kText, kText, kText, kInt}, ObjectSelfExtracting}}},
    {0xC1238000, kInt, {{{kA, kPath}, SplitHandler<0, 0, 0>}, {{kA, kPath, kInt64}, SplitHandler<2, 0, 0>},
                        {{kA, kPath, kText}, SplitHandler<0, 0, 0>}, {{kA, kPath, kInt64, kText}, SplitHandler<2, 0, 0>},
                        {{kA, kPath, kInt64, kBool}, SplitHandler<2, 3, 0>},
                        {{kA, kPath, kInt64, kBool, kInt}, SplitHandler<2, 3, 4>}, {{kO, kPath}, ObjectSplit<0, 0, 0>},
                        {{kO, kPath, kInt64}, ObjectSplit<1, 0, 0>}, {{kO, kPath, kInt64, kBool}, ObjectSplit<1, 2, 0>},
                        {{kO, kPath, kInt64, kBool, kInt}, ObjectSplit<1, 2, 3>}}},
    {0xC1238000, kBool, {{{kA}, IsSpannedHandler}, {{kO}, ObjectIsSpanned}}},
    {kDefaultFlags, kStringResult, {{{kA, kInt}, PathPartHandler<2>}, {{kA, kInt, kInt}, PathPartHandler<3>},
                                    {{kO, kInt}, ObjectPathPart<1>}, {{kO, kInt, kInt}, ObjectPathPart<2>}}},
    {kDefaultFlags, kAny, {{{kA, kText}}, {{kA, kText, kText}, ExtractOneHandler}, {{kA, kText, kInt}},
                           {{kA, kText, kText, kText}, ExtractOneHandler}, {{kA, kText, kInt, kText}},
                           {{kA, kMarkedInt}}, {{kA, kInt, kText}, ExtractOneAtHandler}, {{kA, kInt, kInt}},
                           {{kA, kInt, kText, kText}, ExtractOneAtHandler}, {{kA, kInt, kInt, kText}}, {{kO, kInt}},
                           {{kO, kInt, kText}},
                           {{kO, kInt, kInt}}, {{kO, kText, kInt}}, {{kO, kText}}, {{kO, kText, kText}}}},
    {kDefaultFlags, kInt, {{{kA}, kNone}, {{kA, kText}, ExtractAllHandler<0, 0>}, {{kA, kInt}, kNone},
                           {{kA, kText, kText}, ExtractAllHandler<0, 0>}, {{kA, kInt, kText}, kNone},
                           {{kA, kText, kInt}, ExtractAllHandler<2, 0>},
                           {{kA, kText, kText, kInt}, ExtractAllHandler<3, 0>}, {{kO}, ObjectExtractAllHere},
                           {{kO, kText}, ObjectExtractAll<1>}, {{kO, kText, kInt}, ObjectExtractAll<2>}, {{kO, kInt}, kNone}, {{kA, kInt, kText, kProcedure}, kNone},
                           {{kA, kText, kText, kInt, kProcedure}, ExtractAllHandler<3, 4>},
                           {{kO, kInt, kProcedure}, kNone}, {{kO, kText, kInt, kProcedure}, ObjectExtractAll<3>}}},
    {kDefaultFlags, kInt, {{{kA}, CloseHandler}, {{kO}, ObjectClose}}},
    {kDefaultFlags, kStringResult, {{{kA}, CurrentFileHandler}, {{kO}, ObjectCurrentFile}}},
    {kDefaultFlags, kStringResult, {{{kA, kPath}, InfoHandler}, {{kA, kInt}, InfoAtHandler}, {{kO, kMarkedInt}, ObjectInfoAt},
                                    {{kO, kPath}, ObjectInfo}}},
    {kDefaultFlags, kStringResult, {{{kA}, NameListHandler}, {{kO}, ObjectNameList}}},
    {kDefaultFlags, kStringResult, {{{kInt}, ErrorTextHandler}}},
    {kDefaultFlags, kInt, {{{kA}, FileCountHandler}, {{kO}, ObjectFileCount}}},
    {0xC1238000, kInt, {{{kA}, VolumeCountHandler}, {{kO}, ObjectVolumeCount}}},
    {0xC1238000, kInt, {{{kA}, CountVolumesHandler<1>}, {{kA, kInt64}, CountVolumesHandler<2>}, {{kO}, ObjectCountVolumes<0>},
                        {{kO, kInt64}, ObjectCountVolumes<1>}}},
    {kDefaultFlags, kInt, {{{kA, kPath}, OpenHandler<2>}, {{kA, kPath, kInt}, OpenHandler<3>}, {{kO, kPath}, ObjectOpen<1>},
                           {{kO, kPath, kInt}, ObjectOpen<2>}}},
    {0xC1238000, kInt, {{{kA, kPath}, MergeHandler}, {{kA, kPath, kText}, MergeHandler}, {{kO, kPath}, ObjectMerge}}},
    {kDefaultFlags, kInt, {{{kA, kPath}, DeleteHandler}, {{kA, kInt}, DeleteAtHandler}, {{kO, kInt}, ObjectDeleteAt},
                           {{kO, kPath}, ObjectDelete}}},
    {kDefaultFlags, kInt, {{{kA, kPath}, DeleteListHandler}, {{kO, kPath}, ObjectDeleteList},
                           {{kO, kFileArray}, ObjectDeleteArchivedFiles}}},
    {kDefaultFlags, kInt, {{{kA}, DeleteAllHandler}, {{kO}, ObjectDeleteAll}}},
    {kDefaultFlags, kInt64, {{{kA}, ArchiveSizeHandler<1>}, {{kA, kBool}, ArchiveSizeHandler<2>}, {{kO}, ObjectArchiveSize<0>},
                             {{kO, kBool}, ObjectArchiveSize<1>}}},
    {kDefaultFlags, kInt64, {{{kA, kPath}, FileSizeHandler<2>}, {{kA, kInt}, FileSizeAtHandler<2>},
                             {{kA, kPath, kBool}, FileSizeHandler<3>},
                             {{kA, kInt, kBool}, FileSizeAtHandler<3>}, {{kO, kInt}, ObjectFileSizeAt<1>},
                             {{kO, kInt, kBool}, ObjectFileSizeAt<2>}, {{kO, kPath}, ObjectFileSize<1>},
                             {{kO, kPath, kBool}, ObjectFileSize<2>}}},
    {kDefaultFlags, kInt, {{{kA, kText}, PasswordHandler}, {{kO}, ObjectPassword<0>}, {{kO, kText}, ObjectPassword<1>}}},
    {kDefaultFlags, kInt, {{{kMarkedText, kMarkedInt}, LevelHandler}, {{kO, kMarkedInt}, ObjectLevel}}},
    {kDefaultFlags, kBool, {{{kA}, IsOpenHandler}, {{kO}, ObjectIsOpen}}},
    {kDefaultFlags, kInt, {{{kA, kText}, ExtractListHandler<2>}, {{kA, kText, kInt}, ExtractListHandler<3>},
                           {{kA, kText, kText}, ExtractListIntoHandler<3>},
                           {{kA, kText, kText, kInt}, ExtractListIntoHandler<4>},
                           {{kO, kText, kText}, ObjectExtractListInto<2>}, {{kO, kText, kText, kInt}, ObjectExtractListInto<3>},
                           {{kO, kText}, ObjectExtractList<1>}, {{kO, kText, kInt}, ObjectExtractList<2>},
                           {{kA, kText, kInt, kProcedure}, ExtractListHandler<4>},
                           {{kA, kText, kText, kInt, kProcedure}, ExtractListIntoHandler<5>},
                           {{kO, kText, kText, kInt, kProcedure}, ObjectExtractListInto<4>},
                           {{kO, kText, kInt, kProcedure}, ObjectExtractList<3>}}},
};
// The 31 rows and the two shared flag words make up the 33 declared functions. A new row has to
// change this count, kArchiveFunctionCount and the numbering of the functions that follow.
static_assert(std::size(kFunctions) == 31);
constexpr uint32_t kOpenFunction = 21;
// Functions 32 and 33 differ from 21 only in their number, id and flags; their overload records
// are the very same ones.
constexpr uint32_t kSharedOpenFlags[] = {0xC3238000, 0xC3238400};  // functions 32 and 33

// The fields stand in the order of the rows below, not of the record. The constructor puts the
// identifier in word4, the flags in flags and the value in id.
struct Constant {
  uint32_t value, identifier, flags;
};
// A constant's number comes from its place here, so new entries belong at the end. Values repeat
// freely, as with the many 0, 1 and 2 entries, and cannot serve as a key.
const Constant kConstants[] = {
    {2, 0x0E19, 0x03200010},  {0, 0x0E1A, 0x01200010},  {8, 0x0E1B, 0x03200018},  {2, 0x0E1D, 0x01200010},
    {1, 0x0E1E, 0x01200010},  {1, 0x0E20, 0x01200010},  {8, 0x0E23, 0x01200010},  {4, 0x0E24, 0x01200010},
    {0, 0x0E2A, 0x01000010},  {1, 0x0E2B, 0x01200018},  {16, 0x0E2C, 0x01200010}, {0, 0x0E2D, 0x03200010},
    {4, 0x0E2F, 0x03200010},  {2, 0x0E32, 0x01200010},  {1, 0x0E31, 0x03200010},  {32, 0x0E1C, 0x03200218},
    {4, 0x0E22, 0x03200010},  {0, 0x0E2E, 0x03200011},  {1, 0x0E30, 0x03200011},  {32, 0x0E21, 0x03200010},
    {64, 0x0E1F, 0x01200010}, {0, 0x0E25, 0x03200010},  {1, 0x0E28, 0x03200010},  {2, 0x0E29, 0x03200010},
    {3, 0x0E26, 0x03200010},  {4, 0x0E27, 0x03200010},  {8, 0x1029, 0x03200010},  {16, 0x102A, 0x03200010},
    {64, 0x10FA, 0x03200018}, {5, 0x115A, 0x03200610}, {128, 0x11C3, 0x01000210}, {0, 0x11C4, 0x01000210},
    {1, 0x11C5, 0x01000210},  {2, 0x11C6, 0x01000210},
};
static_assert(std::size(kConstants) == kArchiveConstantCount);
// Constants are numbered on from the functions: the first is 33 + 1 = 34 and the last of the 34 is
// 67.
constexpr uint32_t kFirstConstantNumber = kArchiveFunctionCount + 1;
constexpr uint32_t kIntegerConstantType = 0x0000082A;

// The size test comes first because an empty list has no first element to read.
bool bObjectForm(const OverloadRow& overload) {
  return overload.arguments.size() && *overload.arguments.begin() == kO;
}

// Signatures and overloads own the memory that the records refer to by address, so all four
// vectors must live together for as long as a record is in use.
struct Tables {
  std::vector<std::vector<uint32_t>> signatures;
  std::vector<std::vector<ArchiveOverload>> overloads;
  std::vector<ArchiveElementRecord> functions;
  std::vector<ArchiveElementRecord> constants;

  Tables() {
    // One slot per row is reserved, so the outer vector does not grow while list refers to its
    // last element.
    overloads.reserve(std::size(kFunctions));
    for (const FunctionRow& function : kFunctions) {
      std::vector<ArchiveOverload>& list = overloads.emplace_back();
      for (const OverloadRow& overload : function.overloads) {
        // The outer vector may grow at the next overload, but that moves the inner vectors and
        // leaves their buffers in place, so signature addresses already stored stay valid.
        std::vector<uint32_t>& signature = signatures.emplace_back();
        signature.push_back(function.result);
        signature.insert(signature.end(), overload.arguments);
        // The closing 0 ends the signature. Adding a file by name and path, for example, gives 8,
        // 122, 127, 0.
        signature.push_back(0);
        // The address is taken only after the last push_back, since an earlier one could be lost
        // when the signature grows. The flags hold the argument count, 2 for a name and a path,
        // and 0x102 for the object form of the same length.
        list.push_back({overload.handler.address, {0, 0, 0},
                        reinterpret_cast<uintptr_t>(signature.data()),
                        uint32_t(overload.arguments.size()) | (bObjectForm(overload) ? kObjectFormFlag : 0)});
      }
    }
    // This runs after all overload lists are complete, because it stores their final addresses and
    // sizes.
    for (uint32_t number = 1; number <= kArchiveFunctionCount; ++number) {
      // Numbers 1 to 31 use their own row, at index number - 1. Numbers 32 and 33 both get index
      // 20, the row of function 21.
      const uint32_t row = number <= std::size(kFunctions) ? number - 1 : kOpenFunction - 1;
      // For the shared numbers the index is number - 31 - 1, so 32 reads entry 0 and 33 reads
      // entry 1.
      const uint32_t flags = number <= std::size(kFunctions) ? kFunctions[row].flags
                                                              : kSharedOpenFlags[number - std::size(kFunctions) - 1];
      const std::vector<ArchiveOverload>& list = overloads[row];
      // The id of function 21, with four overloads, is 4 << 24 | 42 << 16 | 20 = 0x042A0014.
      // Function 32 has the same list but its own index, 31, giving 0x042A001F.
      functions.push_back({number, 0, 0, 0, flags, 1,
                           uint32_t(list.size()) << 24 | kComponentWord | (number - 1),
                           reinterpret_cast<uintptr_t>(list.data())});
    }
    // The first entry becomes number 34 with identifier 0x0E19 and value 2. The value travels in
    // the id field and the type word in word28, where a function has its overloads.
    for (uint32_t i = 0; i < kArchiveConstantCount; ++i)
      constants.push_back({kFirstConstantNumber + i, kConstants[i].identifier, 0, 0, kConstants[i].flags, 0,
                           kConstants[i].value, kIntegerConstantType});
  }
};

// Both accessors go through this one object, so asking for either table builds both.
const Tables* pTables() noexcept { return pBuiltOnce<Tables>(); }

}  // namespace

// The caller gets the first record only and has to take the length from kArchiveFunctionCount, or
// from query 34.
const ArchiveElementRecord* ArchiveFunctionTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

const ArchiveElementRecord* ArchiveConstantTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->constants.data() : nullptr;
}

// Tables are answered as addresses and counts as plain numbers through the same return type. The
// second parameter is not used. The function and constant counts are fixed at compile time, so
// asking for them does not build the tables.
uintptr_t nArchiveInfo(uint32_t query, uint32_t) noexcept {
  switch (query) {
    case 23:
      return reinterpret_cast<uintptr_t>(ArchiveConstantTable());
    case 24:
      return kArchiveConstantCount;
    case 29:
      return reinterpret_cast<uintptr_t>(ArchiveTypeRecords());
    case 30:
    // Queries 30 and 32 give one count because the type records of query 29 and the descriptors of
    // query 31 are both answered with it.
    case 32:
      return kArchiveTypeCount;
    case 31:
      return reinterpret_cast<uintptr_t>(ArchiveTypeDescriptors());
    case 33:
      return reinterpret_cast<uintptr_t>(ArchiveFunctionTable());
    case 34:
      return kArchiveFunctionCount;
    case 40:
      return reinterpret_cast<uintptr_t>(ArchiveNamesBlock().data());
    case 41:
      return ArchiveNamesBlock().size();
    default:
      return 0;
  }
}

}  // namespace archives
