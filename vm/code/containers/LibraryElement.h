#pragma once
// One directory entry of a library container. Its texts and arrays live in
// the container's heap and die with the directory.
#include <cstdint>

class CEltProjetFile;
class CLibraryContainer;

// One byte range of an element for one language; the offset counts from the
// container's base.
struct SPartRecord {
  uint32_t language;
  uint64_t offset;
  uint32_t size;
};

struct SExtraRecord {
  const char16_t* text1;
  uint32_t number1;
  const char16_t* text2;
  uint32_t number2;
  uint32_t number3;
};

struct CLibraryElement {
  const char16_t* name;
  const char16_t* path;
  const char16_t* fileName;  // the part of the path after its last separator
  const char16_t* qualifier;
  SExtraRecord* extra;  // null when the entry has none
  uint32_t flags;
  uint32_t kind;
  uint32_t mainCount;
  SPartRecord* mainParts;
  uint32_t secondCount;
  SPartRecord* secondParts;
  uint64_t identifier;
  uint64_t blockAOffset;
  uint32_t blockASize;
  uint64_t blockBOffset;
  uint32_t blockBSize;
  uint64_t blockCOffset;
  uint32_t blockCSize;
  uint32_t number;
  CLibraryContainer* owner;
  bool reopened;  // read during a reopen
  // External element: the container and element that hold its data, and
  // that container's stamp when the link was made.
  CLibraryContainer* externalContainer;
  CLibraryElement* externalElement;
  uint64_t externalStamp;
  // The next element of the directory whose name folds to the same text.
  CLibraryElement* sameName;
  // The element of the same index in the companion container.
  CLibraryElement* companion;
  // Storage kind 5: the project element file over main part 0, opened on
  // first use and kept until the directory is released.
  CEltProjetFile* elementFile;

  uint32_t nStorageKind() const { return flags & 0x0F; }
};
