#include "communication/ftp/RemoteListing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ftp::ListingFault;

struct Entry {
  std::string name;
  bool folder;
  uint64_t size;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> EntriesOf(const ftp::ParsedListing& listing) {
  std::vector<Entry> entries;
  for (const ftp::ListedEntry& entry : listing.entries) entries.push_back({entry.name, entry.folder, entry.size});
  return entries;
}

TEST(RemoteListing, ReadsFilesAndFoldersAndRefusesWhatCouldLeaveTheFolder) {
  struct Case {
    std::string text;
    ListingFault fault;
    std::vector<Entry> entries;
    std::string faulty;
  } cases[] = {
      {"type=file;size=5; a.bin\r\ntype=dir; sub\r\n", ListingFault::kNone, {{"a.bin", false, 5}, {"sub", true, 0}}, ""},
      {"Type=FILE;Size=7;modify=20260101000000; x", ListingFault::kNone, {{"x", false, 7}}, ""},
      {"size=3;type=file; name with blanks;and=semicolons\n", ListingFault::kNone,
       {{"name with blanks;and=semicolons", false, 3}}, ""},
      {"type=file;size=0; empty\r\n\r\n", ListingFault::kNone, {{"empty", false, 0}}, ""},
      {"type=file;size=18446744073709551615; big", ListingFault::kNone, {{"big", false, UINT64_MAX}}, ""},
      {"type=cdir; /pub/tree\r\ntype=pdir; /pub\r\ntype=OS.unix=slink:/etc; link\r\n", ListingFault::kNone, {}, ""},
      {"", ListingFault::kNone, {}, ""},
      // Malformed: one field short, a size missing or unreadable, no type.
      {"type=file;size=1;x", ListingFault::kMalformed, {}, "type=file;size=1;x"},
      {"type=file; x", ListingFault::kMalformed, {}, "type=file; x"},
      {"type=file;size=; x", ListingFault::kMalformed, {}, "type=file;size=; x"},
      {"type=file;size=1x; x", ListingFault::kMalformed, {}, "type=file;size=1x; x"},
      {"type=file;size=-1; x", ListingFault::kMalformed, {}, "type=file;size=-1; x"},
      {"type=file;size=18446744073709551616; x", ListingFault::kMalformed, {}, "type=file;size=18446744073709551616; x"},
      {"size=1; x", ListingFault::kMalformed, {}, "size=1; x"},
      // Names that could climb out of the local folder, or break a command.
      {"type=dir; ..", ListingFault::kUnsafeName, {}, ".."},
      {"type=dir; .", ListingFault::kUnsafeName, {}, "."},
      {"type=file;size=1; ../x", ListingFault::kUnsafeName, {}, "../x"},
      {"type=file;size=1; /etc/passwd", ListingFault::kUnsafeName, {}, "/etc/passwd"},
      {"type=dir; a/b", ListingFault::kUnsafeName, {}, "a/b"},
      {"type=file;size=1; a\\b", ListingFault::kUnsafeName, {}, "a\\b"},
      {"type=file;size=1; a\rb", ListingFault::kUnsafeName, {}, "a\rb"},
      {std::string("type=file;size=1; a\0b", 21), ListingFault::kUnsafeName, {}, std::string("a\0b", 3)},
      {"type=file;size=1; ", ListingFault::kUnsafeName, {}, ""},
      // The first fault ends the listing; what came before it stays read.
      {"type=file;size=1; ok\r\ntype=file;size=1; ../x\r\ntype=file;size=1; later\r\n", ListingFault::kUnsafeName,
       {{"ok", false, 1}}, "../x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ftp::ParsedListing listing = ftp::ParseMachineListing(c.text);
    EXPECT_EQ(listing.fault, c.fault);
    EXPECT_EQ(EntriesOf(listing), c.entries);
    EXPECT_EQ(listing.faulty, c.faulty);
  }
}

}  // namespace
