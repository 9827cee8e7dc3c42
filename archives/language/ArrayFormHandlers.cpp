// The object-form overloads of functions 2 and 24 that take an array of
// zipFichierArchivé values: the machine hands the array's face, read in
// index order.
#include <algorithm>
#include <functional>
#include <vector>

#include "archives/callbacks/LanguageCallbacks.h"
#include "archives/language/ObjectFormHandlers.h"
#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"

namespace archives {

namespace {

// The result of a call whose array element could not be fetched; the
// error then holds what the array reported.
constexpr int32_t kElementNotFetched = 111;
constexpr uint32_t kArchivedFileCode = 111 + (2u << 16);

// The zipFichierArchivé elements of the call's array argument.
class ArchivedFileElements {
 public:
  explicit ArchivedFileElements(const ObjectFormCall& c)
      : m_array(c.Array(0)), m_error(c.Error() ? c.Error() : &m_scratch) {}

  int32_t nCount() const noexcept { return m_array ? m_array->nElementCount() : 0; }
  // False when the element cannot be fetched; *file is null when the
  // element holds no zipFichierArchivé.
  bool bAt(int32_t i, const CArchivedFileVariable** file) noexcept {
    void* object = nullptr;
    if (!m_array->bElementObject(i, kArchivedFileCode, &object, m_error)) return false;
    *file = object ? &CArchivedFileObject::pFrom(object)->Value() : nullptr;
    return true;
  }

 private:
  IArrayArgument* m_array;
  CXError m_scratch;
  CXError* m_error;
};

}  // namespace

bool ObjectAddArchivedFiles(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  CArchiveVariable* variable = c.Variable();
  if (!variable || !variable->pArchive()) return c.ReturnCode(kVariableNoArchive);
  ArchivedFileElements files(c);
  const uint32_t window = nProgressWindowOf(c.Context());
  for (int32_t i = 0; i < files.nCount(); ++i) {
    const CArchivedFileVariable* file = nullptr;
    if (!files.bAt(i, &file)) return c.ReturnInt(kElementNotFetched);
    if (!file) continue;
    if (const int32_t code = variable->nAddArchivedFile(*file, window)) return c.ReturnCode(code);
  }
  return c.ReturnCode(variable->nAfterChange());
}

// The files are those the elements stand for. Every element is checked
// first, in index order; the files then go from the last place to the
// first, each once, so that a deletion does not move the place of a file
// still to delete.
bool ObjectDeleteArchivedFiles(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  CArchiveVariable* variable = c.Variable();
  if (!variable || !variable->pArchive()) return c.ReturnCode(kVariableNoArchive);
  ArchivedFileElements files(c);
  std::vector<uint32_t> places;
  for (int32_t i = 0; i < files.nCount(); ++i) {
    const CArchivedFileVariable* file = nullptr;
    if (!files.bAt(i, &file)) return c.ReturnInt(kElementNotFetched);
    if (!file) continue;
    if (file->pVariable() != variable) return c.ReturnCode(kVariableNoArchive);
    places.push_back(uint32_t(file->nPlace() + 1));
  }
  std::sort(places.begin(), places.end(), std::greater<>());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  for (const uint32_t place : places)
    if (const int32_t code = variable->nDeleteAt(place)) return c.ReturnCode(code);
  return c.ReturnCode(variable->nAfterChange());
}

}  // namespace archives
