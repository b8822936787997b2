/*
 * Hands every caller the same settings object, built on first use.
 */
#include "platform/core/formats.h"

namespace platform {

FormatSettings& formatSettings()
{
    static FormatSettings s;
    return s;
}

}  // namespace platform
