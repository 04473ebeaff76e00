/*
 * Reads and writes Firefox's mozLz4 files. decompress checks the 12-byte header and decodes the
 * single LZ4 block into a buffer sized from the header. compress builds the same header in front
 * of one LZ4 block.
 */
#include "MozLz4.h"

#include <lz4.h>

namespace {

// The explicit length 8 keeps the trailing nul byte in the magic; built from the literal alone,
// the array would stop at the nul.
const QByteArray kMagic("mozLz40\0", 8);

} // namespace

namespace MozLz4 {

std::optional<QByteArray> decompress(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith(kMagic))
        return std::nullopt;
    const auto* sizeBytes = reinterpret_cast<const unsigned char*>(file.constData() + 8);
    // The size is little-endian: bytes 10 27 00 00 give 0x2710, which is 10000.
    const quint32 size = quint32(sizeBytes[0]) | quint32(sizeBytes[1]) << 8 |
                         quint32(sizeBytes[2]) << 16 | quint32(sizeBytes[3]) << 24;
    // The stated size is capped at kMaxSize before anything is allocated, and the block's length
    // must fit the int that LZ4 takes.
    if (size > quint32(kMaxSize) || file.size() - 12 > INT32_MAX)
        return std::nullopt;
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    const int written =
        LZ4_decompress_safe(file.constData() + 12, data.data(), int(file.size() - 12), int(size));
    if (written < 0)
        return std::nullopt;
    // The block may decode to fewer bytes than the header stated, so the buffer is cut to what was
    // actually written.
    data.truncate(written);
    return data;
}

QByteArray compress(const QByteArray& data) {
    QByteArray file = kMagic;
    const auto size = quint32(data.size());
    for (int shift = 0; shift < 32; shift += 8)
        file.append(char((size >> shift) & 0xFF));
    QByteArray block(LZ4_compressBound(int(data.size())), Qt::Uninitialized);
    const int written =
        LZ4_compress_default(data.constData(), block.data(), int(data.size()), int(block.size()));
    file.append(block.constData(), qMax(0, written));
    return file;
}

} // namespace MozLz4
