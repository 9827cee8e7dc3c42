#pragma once
// The objects the machine holds for the archive component's two language
// types: a zipArchive variable and a zipFichierArchivé value, each counted
// (one count at creation, destroyed when the last goes). The object-form
// functions and the property routines of the type records work on them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "archives/language/ArchiveVariable.h"
#include "archives/language/ArchivedFileVariable.h"
#include "common/component/KeyedCollectionFace.h"
#include "common/values/CTypedValue.h"

namespace archives {

// The language-object interface of both objects: the counted interface of
// the values the machine holds (the release answers the count left; the
// object is destroyed at 0). The machine, and any holder, hands the objects
// around as this interface.
class IArchiveLanguageObject : public IValueInterface {
 protected:
  ~IArchiveLanguageObject() = default;
};

// A zipArchive variable is also the collection of its archive's files:
// indexed by a 1-based number or a name, it gives zipFichierArchivé values
// bound to the entries (error 1 for a place out of range, 105 without
// archive).
class CArchiveObject final : public IArchiveLanguageObject, public IKeyedCollectionFace {
 public:
  // A variable without archive; null when memory runs out.
  static CArchiveObject* pCreate() noexcept;
  // The object behind the interface the machine holds.
  static CArchiveObject* pFrom(void* object) noexcept {
    return static_cast<CArchiveObject*>(static_cast<IArchiveLanguageObject*>(object));
  }
  int32_t AddRef() noexcept override { return m_references.fetch_add(1) + 1; }
  int32_t Release() noexcept override;
  CArchiveVariable& Variable() const noexcept { return *m_variable; }

  int32_t nVersion() noexcept override { return 4; }
  int32_t nCount(CXError* error) noexcept override;
  void* pElementByKey(const CTypedValue& key, CXError* error) noexcept override;
  void* pElementAt(int32_t place, CXError* error) noexcept override;
  uint32_t nKeyAt(int32_t place, CTypedValue* key, CXError* error) noexcept override;
  // The variable, shared with the zipFichierArchivé values bound to it.
  const std::shared_ptr<CArchiveVariable>& SharedVariable() const noexcept { return m_variable; }

 private:
  explicit CArchiveObject(std::shared_ptr<CArchiveVariable> variable) noexcept : m_variable(std::move(variable)) {}
  ~CArchiveObject() = default;
  std::atomic<int32_t> m_references{1};
  std::shared_ptr<CArchiveVariable> m_variable;
};

class CArchivedFileObject final : public IArchiveLanguageObject {
 public:
  // A free-standing value; null when memory runs out.
  static CArchivedFileObject* pCreate() noexcept;
  static CArchivedFileObject* pFrom(void* object) noexcept {
    return static_cast<CArchivedFileObject*>(static_cast<IArchiveLanguageObject*>(object));
  }
  static const CArchivedFileObject* pFrom(const void* object) noexcept {
    return static_cast<const CArchivedFileObject*>(static_cast<const IArchiveLanguageObject*>(object));
  }
  int32_t AddRef() noexcept override { return m_references.fetch_add(1) + 1; }
  int32_t Release() noexcept override;
  CArchivedFileVariable& Value() noexcept { return m_value; }
  const CArchivedFileVariable& Value() const noexcept { return m_value; }

 private:
  CArchivedFileObject() noexcept = default;
  ~CArchivedFileObject() = default;
  std::atomic<int32_t> m_references{1};
  CArchivedFileVariable m_value;
};

// Visits every zipArchive object alive that holds an archive, with that
// archive; no object is destroyed while the visit runs.
void VisitArchiveObjects(const std::function<void(const CArchiveObject&, const CArchiveBase&)>& visit);

}  // namespace archives
