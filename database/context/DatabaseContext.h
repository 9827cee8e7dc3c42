#pragma once
// CDatabaseContext: one database context of the engine, numbered by the
// engine manager from 1. It embeds its engine core, built with it and
// destroyed last with it, and keeps the error mode and last error of its
// operations.
#include <atomic>
#include <cstdint>
#include <string>

#include "common/errors/CXError.h"
#include "database/engine/core/EngineCore.h"

class CDataSource;
class CEngineManager;

// What an operation needs of its data source's file.
enum : int32_t {
  kNeedRead = 0,
  kNeedReadWrite = 1,
  kNeedNoCheck = 2,
};

class CDatabaseContext {
 public:
  CDatabaseContext(CEngineManager& manager, uint32_t number, bool runWithoutInterface);
  ~CDatabaseContext();
  CDatabaseContext(const CDatabaseContext&) = delete;
  CDatabaseContext& operator=(const CDatabaseContext&) = delete;

  uint32_t nGetNumber() const noexcept { return m_number; }
  CEngineCore& Core() noexcept { return m_core; }
  CEngineManager& Manager() noexcept { return m_manager; }
  uint32_t nErrorMode() const noexcept { return m_errorMode; }
  void SetErrorMode(uint32_t mode) noexcept { m_errorMode = mode; }
  CXError& LastError() noexcept { return m_lastError; }

  // The data source an operation acts on, never null: the open one of the
  // name, opened and registered when needed (with create, a missing data
  // file is made), or for an empty name the current one. Its file is open
  // for the access needed.
  CDataSource* pGetOperationSource(const std::u16string& name, int32_t need, bool create,
                                   const std::u16string& password);

  // The access mode (1030 or 1031) and lock method (1020 or 1021) of a
  // file, "*" for every file; other values raise 72302. Answers the
  // previous mode.
  uint32_t SetFileMode(const std::u16string& name, uint32_t mode, uint32_t lockMethod);

  void AddRef() noexcept { m_refs.fetch_add(1); }
  uint32_t nRefs() const noexcept { return m_refs.load(); }
  // Answers the references left; the manager deletes the context at 0.
  uint32_t ReleaseRef() noexcept { return m_refs.fetch_sub(1) - 1; }

 private:
  CEngineManager& m_manager;
  uint32_t m_number;
  uint32_t m_errorMode = 0;
  CXError m_lastError;
  std::atomic<uint32_t> m_refs{1};
  CEngineCore m_core;  // last member: built last, destroyed first
};
