/*
 * Reads a file whole after checking that it exists, is a regular file and fits the size limit;
 * fault names the first check that failed.
 */
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 maxBytes, QString& fault) {
    const QFileInfo info(path);
    if (!info.exists()) {
        fault = QStringLiteral("no such file");
        return std::nullopt;
    }
    if (!info.isFile()) {
        fault = QStringLiteral("not a regular file");
        return std::nullopt;
    }
    if (info.size() > maxBytes) {
        fault = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fault = file.errorString();
        return std::nullopt;
    }
    // The file may have grown since it was looked at.
    QByteArray bytes = file.read(maxBytes + 1);
    // Asking for one byte past the limit catches a file that grew after the size check; fault is
    // set only on failure.
    if (bytes.size() > maxBytes) {
        fault = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return std::nullopt;
    }
    return bytes;
}
