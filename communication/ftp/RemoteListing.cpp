/*
 * Parses a folder listing into entries that can be used as local names. Each line is cut from the
 * text, split into facts and a name, and either stored, skipped or reported as a fault that stops
 * the parse. Entries read before a fault stay in the result, so callers must check the fault
 * before using them.
 */
#include "communication/ftp/RemoteListing.h"

#include <algorithm>
#include <charconv>

#include "communication/ftp/AsciiText.h"

namespace ftp {

namespace {

struct Facts {
  std::string_view type;
  std::string_view size;
};

// Fact names and the type's values are compared ignoring case.
Facts ReadFacts(std::string_view facts) {
  Facts read;
  while (!facts.empty()) {
    const size_t end = std::min(facts.find(';'), facts.size());
    const std::string_view fact = facts.substr(0, end);
    // The last fact may lack its ";", and then end is already the size, so the cut is held to what
    // is left.
    facts.remove_prefix(std::min(end + 1, facts.size()));
    const size_t equals = fact.find('=');
    if (equals == fact.npos) continue;
    const std::string_view name = fact.substr(0, equals), value = fact.substr(equals + 1);
    if (bSameIgnoringCase(name, "type")) read.type = value;
    if (bSameIgnoringCase(name, "size")) read.size = value;
  }
  return read;
}

bool bReadSize(std::string_view text, uint64_t& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  // The whole text must be digits: "120" gives 120, while "12x" stops early and a value beyond 64
  // bits reports an error.
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

ListingFault ReadLine(std::string_view line, ParsedListing& listing) {
  const size_t blank = line.find(' ');
  if (blank == line.npos) return ListingFault::kMalformed;
  const Facts facts = ReadFacts(line.substr(0, blank));
  // Only the first blank separates, so "type=file;size=5; a b.txt" yields the name "a b.txt".
  const std::string_view name = line.substr(blank + 1);
  const bool file = bSameIgnoringCase(facts.type, "file"), folder = bSameIgnoringCase(facts.type, "dir");
  if (facts.type.empty()) return ListingFault::kMalformed;
  // This comes before the name check, so an entry of another type named ".." is skipped instead of
  // failing the listing.
  if (!file && !folder) return ListingFault::kNone;  // the folder itself, its parent, links, devices
  if (!bIsSafeEntryName(name)) {
    listing.faulty = name;
    return ListingFault::kUnsafeName;
  }
  ListedEntry entry{std::string(name), folder, 0};
  if (file && !bReadSize(facts.size, entry.size)) return ListingFault::kMalformed;
  listing.entries.push_back(std::move(entry));
  return ListingFault::kNone;
}

}  // namespace

bool bIsSafeEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\r\n\0", 5)) == name.npos;
}

ParsedListing ParseMachineListing(std::string_view text) {
  ParsedListing listing;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    listing.fault = ReadLine(line, listing);
    if (listing.fault == ListingFault::kMalformed) listing.faulty = line;
    if (listing.fault != ListingFault::kNone) return listing;
  }
  return listing;
}

}  // namespace ftp
