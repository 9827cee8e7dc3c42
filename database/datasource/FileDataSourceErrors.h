#pragma once
// Errors raised by the data source of a data file, with its logical name
// (and the item concerned) as the message's inserts.
#include <cstdint>
#include <string>

enum FileDataSourceError : uint32_t {
  kErrNoCurrentRecord = 70403,   // (source) record number 0 without a current record
  kErrNoSuchRecord = 70412,      // (record number, source) a delete or cross out past the file
  kErrNoItemNamed = 71020,       // (source) no item named and none named before
  kErrKeyNotPositioned = 71025,  // (key, source) next, previous or current on a key never placed
  kErrFilterOnNoKey = 71027,     // (item, source) a filter entry on an item that is no key
  kErrNotAMemo = 71028,          // (source, item) a memo operation on an item that is no memo
  kErrNotAKeyItem = 71032,       // (source, item) a read that needs a key on an item that is none
  kErrUnknownItem = 71036,       // (text, source) neither the name nor the number of an item
  kErrItemBeyondCount = 71037,   // (number, source) an item number past the items
  kErrServerReindex = 71512,     // (source) a reindex that asks for a server
  kErrNegativeIdentifier = 72114,  // (item, source) a write keeping a negative automatic identifier
  kErrNotOpenForWriting = 72118,   // (source) a write on a file opened for reading
  kErrNullKeyPart = 72339,         // (item, source) a key value built from a NULL value
  kErrSourceNotOpen = 72119,     // (source) the source holds no local file to work on
  kErrWalkType = 72302,          // (source) a walk type the keyed reads do not know
};

inline constexpr uint32_t kModuleFileDataSource = 29;

[[noreturn]] void RaiseSourceError(uint32_t code, uint32_t location, const std::u16string& first,
                                   const std::u16string& second = u"");
