// Loading a watch-list file from arbitrary bytes.
#include "WatchListFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WatchSettings settings;
    AuctionCollection items;
    WatchListFile::readAuctions(QByteArrayView(data, qsizetype(size)), settings, items);
    return 0;
}
