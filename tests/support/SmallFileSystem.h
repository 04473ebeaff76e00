#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/mount.h>

// A 64 KiB tmpfs mounted for one test, to make a disk full or read-only for real. Mounting
// needs root (or a user namespace); where it cannot be had, mounted() is false and the test
// skips.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& path) : m_path(path) {
        QDir().mkpath(path);
        m_mounted =
            ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }

    // Takes every free block.
    void fill() {
        QFile filler(m_path + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    bool makeReadOnly() {
        return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

private:
    QString m_path;
    bool m_mounted = false;
};
