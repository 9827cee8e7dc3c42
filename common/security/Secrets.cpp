#include "common/security/Secrets.h"

#include <cstdlib>

#include "platform/HostText.h"

namespace secrets {

const std::u16string& StreamPassPhrase()
{
    static const std::u16string phrase = [] {
        const char* setting = std::getenv(kStreamPassPhraseSetting);
        if (setting != nullptr && *setting != '\0')
            return platform::FromHostText(setting);
        return std::u16string(kDefaultStreamPassPhrase);
    }();
    return phrase;
}

} // namespace secrets
