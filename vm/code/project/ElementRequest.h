#pragma once
// The request by which a project looks an element up: what is asked (names,
// kind, language, flags), where the search is limited, and what was found.
#include <cstdint>
#include <memory>
#include <string>

class CBinaryStream;
struct CCodeSource;
struct CProjectComponentLink;
struct CLibraryElement;
struct CProjectLibrary;
struct SCompiledFileRecord;
struct CElementRequest;
class CXError;

// Request flags.
enum : uint32_t {
  kRequestNoElementFiles = 0x1,
  kRequestNoLibraries = 0x2,
  kRequestNoLastLibraries = 0x4,
  kRequestComponents = 0x8,
  kRequestRawRead = 0x100,
  kRequestNoCode = 0x400,
  kRequestStoredRead = 0x800,
  kRequestOnlyLastLibraries = 0x1000,
  kRequestHidden = 0x4000,
};

// Where-found codes.
enum : uint32_t {
  kFoundInLibrary = 10,
  kFoundInLastLibrary = 13,
  kFoundInElementFile = 20,
  kFoundInExternalFile = 23,
};

// Answers of every lookup.
enum : int32_t { kLookupFound = 0, kLookupNotHere = 1, kLookupFailed = 2 };

// The handle made for the code of an element found.
struct SElementObject {
  std::u16string name;
  uint32_t kind = 0;
  CProjectComponentLink* link = nullptr;
  std::shared_ptr<CCodeSource> codeSource;
};

// The last resort of the component search.
class IElementResolver {
 public:
  virtual int32_t nResolve(CElementRequest& request, CXError& error) noexcept = 0;

 protected:
  ~IElementResolver() = default;
};

struct CElementRequest {
  CBinaryStream* target = nullptr;  // receives the execution part
  std::u16string logicalName;
  std::u16string physicalName;
  std::u16string fileNamePart;
  uint32_t kind = 0;
  uint32_t flags = 0;
  uint32_t releaseFlags = 0;
  std::shared_ptr<SElementObject> elementObject;
  std::shared_ptr<CCodeSource> codeSource;
  std::u16string* foundPath = nullptr;  // cut to 260 characters
  CProjectLibrary* libraryFound = nullptr;
  CLibraryElement* elementFound = nullptr;
  CProjectLibrary* restriction = nullptr;
  uint32_t language = 0;
  uint32_t partLanguage = 0;
  int32_t partIndex = -1;
  uint32_t partSelector = 1;
  SCompiledFileRecord* cacheRecord = nullptr;
  uint32_t whereFound = 0;
  IElementResolver* resolver = nullptr;
  CProjectComponentLink* componentLink = nullptr;
  uint32_t stringMode = 0;
  const void* sourceObject = nullptr;
};

// Every field empty except the language, the source object, part index -1
// and part selector 1.
inline void InitElementRequest(CElementRequest& request, const void* sourceObject, uint32_t language) {
  request = CElementRequest{};
  request.sourceObject = sourceObject;
  request.language = language;
}

// A request for the element of those names and kind, in the language.
inline void InitNamedElementRequest(CElementRequest& request, const std::u16string& logicalName,
                                    const std::u16string& physicalName, uint32_t kind, uint32_t language) {
  InitElementRequest(request, nullptr, language);
  request.logicalName = logicalName;
  request.physicalName = physicalName;
  request.kind = kind;
}
