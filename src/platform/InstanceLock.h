#pragma once

#include <QLockFile>
#include <QString>

// Guards one watch-list file against a second copy of the program: a lock file beside it. A lock
// left behind by a run that crashed is taken over.
class InstanceLock {
public:
    enum class Result { Locked, HeldByAnother, CannotCreate };

    explicit InstanceLock(const QString& listFile);
    Result tryLock();
    // Why the lock file could not be made.
    QString failure() const;
    QString lockFileName() const { return m_fileName; }

private:
    QString m_fileName;
    QLockFile m_lock;
};
