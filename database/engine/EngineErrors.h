#pragma once
// Errors raised by the engine core, and the internal-error text that tells
// where inside the engine they were raised (source module and location).
#include <cstdint>

#include "database/foundation/EngineError.h"

enum EngineCoreError : uint32_t {
  kErrDeclaredNameInUse = 70102,   // (name) a declared file still in use cannot be forgotten
  kErrDeclaredNameTaken = 70103,   // (name) a declared file has the name
  kErrAnalysisFileUnreadable = 70105, // (path, "7") an analysis file a list names cannot be read
  kErrNoDescriptionSource = 70107, // (name) nothing describes the file
  kErrAnalysisFileForgotten = 70110, // (name) the analysis describes the file: its name cannot be forgotten
  kErrNameIsQuery = 70112,         // (name) an open query result or view has the name
  kErrAnalysisHasName = 70113,     // (name) the analysis describes a file of the name
  kErrNoDescription = 70114,       // (name) the name is neither declared nor in an analysis
  kErrNotAnAlias = 70115,          // (name) the name is no alias
  kErrUnknownTarget = 70116,       // (name) no file of the name is known (no analysis is open)
  kErrDescriptionHeader = 70119,   // (name, path, "7") a description file's header cannot be read
  kErrAnalysisFilePassword = 70125, // (path, "7") the same as 70105, a password given
  kErrAliasIsKnown = 72101,        // (name) the alias is already the name of a file
  kErrNotATableKind = 72108,       // (name) the kind cannot be opened as a table
  kErrStructureDiffers = 72136,    // (name, physical name) in the comparison modes 0x80001, 0x80003
  kErrUntrimmedName = 72113,       // (name) a logical name empty or with blanks around it
  kErrNoCurrentSource = 72117,
  kErrAliasTooLong = 72120,        // (name) an alias of more than 255 characters
  kErrEmptyLogicalName = 72121,
  kErrNotOpenable = 74308,         // (name) the description forbids opening
  kErrOptionOutsideMask = 72302,
  kErrNegativeRecordNumber = 72304,
  kErrNegativeCount = 72305,
  kErrUntested70010 = 72307,       // (caller) an error 70010 of the last call was not tested
  kErrUntestedIntegrity = 72308,   // (caller) the same for an integrity error
  kErrUntestedLock = 72309,        // (caller) the same for a lock error
  kErrUntestedPassword = 72310,    // (caller) the same for a password error
  kErrIncompatibleOptions = 72312, // two options the operation takes, but not together
  kErrNullKeyValue = 72339,        // (item, name) a key value searched or bounded is null
  kErrInternalFailure = 72326,     // a failure that is not an engine error
  kErrContextNumbers = 72330,      // the context numbers have wrapped
  kErrHandleKind = 72357,          // a handle of another kind, or none   // an option or value outside those the operation takes
  kErrUnknownConnection = 72901,   // (name) no connection of the name is described
  kErrConnectionOpen = 72902,      // (name) a connection of the name is open
  kErrNoAnalysisName = 70108,      // no analysis is named and the project names none
  kErrServerConnection = 73101,    // (server, port, user) the remote-call server cannot be reached
  kErrNotAvailable = 73269,        // an operation this engine does not offer
  kErrUnknownLink = 71219,         // (name) no link of the name is known
  kErrLinkBetweenServers = 70911,  // (name) the files of the link are on two servers
  kErrLinkServerAndLocal = 70912,  // (name) one file of the link is on a server, the other local
  kErrNotKnownName = 72123,        // (name) the name is no file the engine knows
  kErrLinkNameTaken = 71201,       // (link) a link of the name exists
  kErrLinkedKeyTaken = 71205,      // (linked file, linked key, link, other link) a link arrives there already
  kErrLinkTargetNotIndexed = 71204, // (item, file, link) the target item is no key
  kErrLinkItemsDiffer = 71210,     // (source file, source item, target file, target item, link)
  kErrLinkSourceNotKey = 71211,    // (item, file, link) the source item is no unique key
  kErrLinkNoTargetItem = 71212,    // (target file, link)
  kErrLinkTargetLacksItem = 71213, // (item, file, link)
  kErrLinkNoTargetFile = 71214,    // (link)
  kErrLinkNoName = 71215,
  kErrLinkNoSourceItem = 71216,    // (source file, link)
  kErrLinkSourceLacksItem = 71217, // (item, file, link)
  kErrLinkNoSourceFile = 71218,    // (link)
  kErrNoServerAddress = 73270,     // (name) a server connection without its address
  kErrServerWithoutDatabase = 73209, // (name) a server connection assigned without its database
  kErrServerLocked = 74011,        // a server refusal: what it needs is locked
};

// Source modules of the internal-error text.
inline constexpr uint32_t kModuleEngineCore = 32;
inline constexpr uint32_t kModuleConnection = 85;
inline constexpr uint32_t kModuleArguments = 4;
inline constexpr uint32_t kModuleKnownNames = 73;
inline constexpr uint32_t kModuleLinkDescription = 53;
inline constexpr uint32_t kModuleLinkRegistry = 138;

// Throws the engine error with the internal-error text of the module and
// location; the name, when given, is the message's insert and info item 6.
[[noreturn]] void RaiseCoreError(uint32_t code, uint32_t location, const char16_t* name = nullptr);
