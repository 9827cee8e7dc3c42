#pragma once
// The records that the attach steps of a library fill, one per component
// link met: the classes whose static part must be made and the collections
// of procedures to instantiate. They run once every step has filled them.
#include <memory>
#include <string>
#include <vector>

class CXError;
struct CProjectComponentLink;
struct SCollectionEntry;

// A collection to instantiate: its name and its registry entry.
struct SCollectionRequest {
  std::u16string name;
  SCollectionEntry* entry = nullptr;
};

struct CAttachRecord {
  CProjectComponentLink* link = nullptr;
  std::vector<std::u16string> classes;
  std::vector<SCollectionRequest> collections;
};

using AttachList = std::vector<std::unique_ptr<CAttachRecord>>;

// The record of the link; with create a new empty one is appended when
// there is none.
CAttachRecord* pFindAttachRecord(AttachList& list, CProjectComponentLink* link, bool create);
// First the static parts of every record's classes (each reset, then made
// in turn), then the collections of every record, each instantiated in its
// link's project with its initialisation code run. False at the first
// failure, with the error set.
bool bRunAttachRecords(AttachList& list, CXError& error);
