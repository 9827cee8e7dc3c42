/*
 * Looks up a display text by number; the pointer is borrowed from the application's entry, so
 * callers must not free it.
 */
#include "controls/objectmodel/application/DisplayTexts.h"

#include "controls/objectmodel/application/Application.h"

const char16_t* pszCallTextProvider(uint32_t n) noexcept {
  CApplication* application = pTheApplication();
  if (!application || n >= CApplication::kDisplayTextCount) return u"";
  return application->DisplayTexts[n].c_str();
}
