#pragma once

#include <QString>

// The process-wide set-up of libxml2: its parser initialised once, and its error messages kept
// for the caller instead of printed to standard error.
class LibXml {
public:
    static void initialise();
    // The message of the last error libxml2 reported since initialise(), then forgets it.
    static QString takeLastError();
};
