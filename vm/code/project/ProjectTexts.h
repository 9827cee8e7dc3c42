#pragma once
// The translated texts of a project's elements: one text holder per
// element, made on the first request and kept until the project goes. An
// element's table of a language is its second part of that language in the
// project's library containers. Numbers 1 to 500 are the project's own
// texts (those of the project element of its main library).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "vm/types/translations/ElementTexts.h"

class CLibraryContainer;
class CProject;
class CXError;

// The highest number of the project's own texts.
inline constexpr uint32_t kLastProjectTextNumber = 500;

class CProjectTexts {
 public:
  explicit CProjectTexts(CProject& project) noexcept;
  CProjectTexts(const CProjectTexts&) = delete;
  CProjectTexts& operator=(const CProjectTexts&) = delete;
  ~CProjectTexts();

  // The project's current language (0: none; every text is then empty).
  void SetLanguage(int32_t language) noexcept { m_language = language; }
  int32_t nLanguage() const noexcept { return m_language; }

  // Text number of the project element of a library of the project (null:
  // the main library, the first that has a project element).
  bool bLibraryText(CLibraryContainer* library, uint32_t number, std::u16string& text, CXError* error);
  // Text number of the element of that name, else of its parents (the
  // dotted name without its last part), in that language, searched in
  // every library.
  bool bElementOrParentText(const std::u16string& element, uint32_t number, int32_t language, std::u16string& text,
                            CXError* error);
  // Text number of the element of that name, searched in every library.
  bool bElementText(const std::u16string& element, uint32_t number, std::u16string& text, CXError* error);
  // The same in that language, but a table of it that no library holds
  // (the element is in none of them, or held without any text part) gives
  // the empty text; a table that cannot be read still fails.
  bool bElementTextOrNone(const std::u16string& element, uint32_t number, int32_t language, std::u16string& text,
                          CXError* error);
  // The library whose file is named so (with or without its folder and
  // extension; "." names the main library); null when none.
  CLibraryContainer* pLibraryNamed(const std::u16string& name) const;
  // Text number of the project element of the library named so, the
  // library kept open meanwhile; false with named false when no library
  // has that name.
  bool bNamedLibraryText(const std::u16string& name, uint32_t number, std::u16string& text, CXError* error,
                         bool& named);
  // Drops the texts of a library the project closes.
  void ForgetLibrary(const CLibraryContainer* library);
  // A library joined the project: tables missing so far are asked for again.
  void LibraryAdded();

 private:
  struct SHolder;
  std::shared_ptr<SHolder> pHolder(CLibraryContainer* library, const std::u16string& element);
  bool bText(CLibraryContainer* library, const std::u16string& element, uint32_t number, int32_t language,
             std::u16string& text, CXError* error, bool missingIsEmpty = false);

  CProject& m_project;
  std::atomic<int32_t> m_language{0};
  std::mutex m_lock;  // guards the holder map; each holder locks itself
  std::map<std::pair<const CLibraryContainer*, std::u16string>, std::shared_ptr<SHolder>> m_holders;
};

// The texts of a project (for callers that do not see the project itself).
CProjectTexts& ProjectTextsOf(CProject& project) noexcept;
