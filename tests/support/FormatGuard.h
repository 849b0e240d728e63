/*
 * Changes the shared format settings in place for one test; the copy taken before the change is
 * written back whole on destruction.
 */
#pragma once
// Sets the format settings for one test and restores them afterwards.

#include "platform/services/SysUtils.h"

class FormatGuard {
public:
    FormatGuard(char dec, char thou, char date, const char* shortDate)
        : saved_(FormatSettings())
    {
        TFormatSettings& fs = FormatSettings();
        fs.DecimalSeparator = dec;
        fs.ThousandSeparator = thou;
        fs.DateSeparator = date;
        // The time separator is not a parameter: every guard sets ':'.
        fs.TimeSeparator = ':';
        fs.ShortDateFormat = shortDate;
    }
    ~FormatGuard() { FormatSettings() = saved_; }
    FormatGuard(const FormatGuard&) = delete;
    FormatGuard& operator=(const FormatGuard&) = delete;

private:
    TFormatSettings saved_;
};
