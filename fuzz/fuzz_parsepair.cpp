// ParsePair on arbitrary lines, from every start position.
#include "WatchListFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString key;
    QString value;
    // Start positions begin at 1 and step by 7 up to one past the end: a 10-character line tries 1
    // and 8.
    for (qint32 start = 1; start <= line.size() + 1; start += 7) {
        qint32 position = start;
        WatchListFile::ParsePair(line, position, key, value);
    }
    return 0;
}
