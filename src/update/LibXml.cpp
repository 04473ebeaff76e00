/*
 * Keeps libxml2's last structured error message in one process-wide string for takeLastError() to
 * hand over and clear, and discards its generic error output. initialise() installs both handlers
 * once, however often it is called.
 */
#include "LibXml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <mutex>
#include <utility>

namespace {

QString& lastError() {
    static QString message;
    return message;
}

void keepError(void*, xmlErrorPtr error) {
    if (error && error->message)
        lastError() = QString::fromUtf8(error->message).trimmed();
}

void dropGenericError(void*, const char*, ...) {}

} // namespace

void LibXml::initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetStructuredErrorFunc(nullptr, keepError);
        xmlSetGenericErrorFunc(nullptr, dropGenericError);
    });
}

QString LibXml::takeLastError() {
    return std::exchange(lastError(), QString());
}
