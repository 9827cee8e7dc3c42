#pragma once
// The execution context and global instance a project gives each of its
// classes: one record per class, made on first use, ended with the project
// or when the class goes away. The contexts and instances themselves are
// the interpreter's, made through the host.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CClassContexts;
class CXError;

class IClassContextHost {
 public:
  // A context of kind 5 for the class, made from the main context (sharing
  // its project globals), its stack reserved and started; null on failure.
  virtual void* pMakeClassContext(const std::u16string& className) noexcept = 0;
  virtual void EndContext(void* context) noexcept = 0;
  // The main instance of the project's description class; null without a
  // main context.
  virtual void* pMakeMainInstance() noexcept = 0;
  // The project's own instance maker for a class; null when it has none.
  virtual void* pOwnInstance(const std::u16string& className, void* context) noexcept = 0;
  // The class's base class, or empty.
  virtual std::u16string BaseClass(const std::u16string& className) noexcept = 0;
  // An instance of the class made on top of an instance of its base.
  virtual void* pInstanceOnBase(const std::u16string& className, void* baseInstance) noexcept = 0;
  // The fallback maker.
  virtual void* pFallbackInstance(const std::u16string& className, void* context) noexcept = 0;
  virtual void AddRefInstance(void* instance) noexcept = 0;
  // Releases an instance with the context it was made for.
  virtual void ReleaseInstance(void* instance, void* context) noexcept = 0;

 protected:
  ~IClassContextHost() = default;
};

struct SClassRecord {
  std::u16string className;
  void* context = nullptr;
  void* instance = nullptr;
};

class CClassContexts {
 public:
  explicit CClassContexts(IClassContextHost* host = nullptr) noexcept : m_host(host) {}
  CClassContexts(const CClassContexts&) = delete;
  CClassContexts& operator=(const CClassContexts&) = delete;
  ~CClassContexts() { EndClassContexts(); }

  void SetHost(IClassContextHost* host) noexcept { m_host = host; }
  // The class's context, made on first use; null when it cannot be made
  // (no record is then kept).
  void* pContextForClass(const std::u16string& className);
  // Records a context made elsewhere (the first record of a class wins).
  SClassRecord* pRegisterContext(const std::u16string& className, void* context);
  // The class's global instance: the record's, the own maker's, one made on
  // the nearest base instance, or the fallback maker's. A class without a
  // record gets the main instance, which belongs to the main context.
  void* pInstanceForClass(const std::u16string& className);
  // The instance of the nearest base class along the base chain.
  void* pNearestBaseInstance(const std::u16string& className);
  void* pMainInstance() const noexcept { return m_mainInstance; }
  // Ends the records of one class (taken out under the lock, ended outside).
  void RemoveClassContexts(const std::u16string& className);
  // Ends every record and forgets the main instance.
  void EndClassContexts();
  size_t nCount() const;

 private:
  SClassRecord* pRecord(const std::u16string& className);
  void End(std::vector<std::unique_ptr<SClassRecord>>& records);

  IClassContextHost* m_host;
  mutable std::recursive_mutex m_lock;
  std::vector<std::unique_ptr<SClassRecord>> m_records;
  void* m_mainInstance = nullptr;
};
