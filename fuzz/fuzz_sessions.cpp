// The browser-session readers on arbitrary bytes: mozLz4 and the session command log.
#include "ChromiumSessions.h"
#include "FirefoxSessions.h"
#include "MozLz4.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto json = MozLz4::decompress(bytes))
        FirefoxSessions::addressesFromSession(*json);
    FirefoxSessions::addressesFromSession(bytes);
    ChromiumSessions::addressesFromSnss(bytes);
    return 0;
}
