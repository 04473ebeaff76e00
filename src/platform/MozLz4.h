#pragma once

#include <QByteArray>
#include <optional>

// Firefox's compressed JSON files: the 8-byte magic "mozLz40\0", the decompressed size as a
// 4-byte little-endian number, then one LZ4 block.
namespace MozLz4 {

constexpr qsizetype kMaxSize = 256 * 1024 * 1024;

std::optional<QByteArray> decompress(const QByteArray& file);
QByteArray compress(const QByteArray& data);

} // namespace MozLz4
