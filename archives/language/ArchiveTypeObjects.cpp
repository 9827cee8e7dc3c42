/*
 * Creates, counts and destroys the two kinds of language object, and keeps a registry of the
 * living zipArchive objects for visitors. An archive object is listed at creation and removed
 * before it is deleted, under the same lock that a visit holds throughout. File objects are not
 * listed and are simply deleted at count zero.
 */
#include "archives/language/ArchiveTypeObjects.h"

#include <mutex>
#include <new>
#include <set>

namespace archives {

namespace {

// The zipArchive objects alive, for the machine's state report.
struct SLiveObjects {
  std::mutex lock;
  std::set<const CArchiveObject*> objects;
};

SLiveObjects& LiveObjects() noexcept {
  static SLiveObjects live;
  return live;
}

}  // namespace

CArchiveObject* CArchiveObject::pCreate() noexcept {
  CArchiveObject* object = nullptr;
  try {
    object = new CArchiveObject(std::make_shared<CArchiveVariable>());
    SLiveObjects& live = LiveObjects();
    std::lock_guard<std::mutex> hold(live.lock);
    live.objects.insert(object);
    return object;
  } catch (...) {
    // When the insertion throws, the object is not listed yet, so deleting it is enough; when its
    // construction throws, the pointer is still null.
    delete object;
    return nullptr;
  }
}

int32_t CArchiveObject::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left != 0) return left;
  {
    SLiveObjects& live = LiveObjects();
    std::lock_guard<std::mutex> hold(live.lock);
    live.objects.erase(this);
  }
  delete this;
  return left;
}

void VisitArchiveObjects(const std::function<void(const CArchiveObject&, const CArchiveBase&)>& visit) {
  SLiveObjects& live = LiveObjects();
  // The mutex is not recursive: the callback must neither create a zipArchive object nor release
  // the last count of one, or it would block on itself.
  std::lock_guard<std::mutex> hold(live.lock);
  for (const CArchiveObject* object : live.objects)
    if (const CArchiveBase* archive = object->Variable().pArchive()) visit(*object, *archive);
}

CArchivedFileObject* CArchivedFileObject::pCreate() noexcept { return new (std::nothrow) CArchivedFileObject; }

int32_t CArchivedFileObject::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

}  // namespace archives
