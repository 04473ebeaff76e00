#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a whole file that must be a regular file of at most a given size: a FIFO would block
// the program and a device such as /dev/zero would never end.
class RegularFile {
public:
    static std::optional<QByteArray> read(const QString& path, qint64 maxBytes, QString& fault);
};
