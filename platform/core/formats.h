#pragma once
// The program-wide number and date formats (the platform's format settings). Fixed by the
// program at start-up, never read from the machine's locale.
#include <string>

namespace platform {

struct FormatSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longDateFormat = "dddd dd of mmmm yyyy";
    std::string shortTimeFormat = "HH:mm:ss";
    std::string longTimeFormat = "HH:mm:ss";
    std::string currencyString = "\x80";  // the euro sign in Windows-1252
};

FormatSettings& formatSettings();

}  // namespace platform
