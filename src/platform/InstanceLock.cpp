#include "InstanceLock.h"

InstanceLock::InstanceLock(const QString& listFile)
    : m_fileName(listFile + QStringLiteral(".lock")), m_lock(m_fileName) {
    // The program runs for days: a lock is stale only when its owner is gone, never by age.
    m_lock.setStaleLockTime(0);
}

InstanceLock::Result InstanceLock::tryLock() {
    if (m_lock.tryLock(0))
        return Result::Locked;
    return m_lock.error() == QLockFile::LockFailedError ? Result::HeldByAnother
                                                        : Result::CannotCreate;
}

QString InstanceLock::failure() const {
    switch (m_lock.error()) {
    case QLockFile::PermissionError:
        return QStringLiteral("the folder cannot be written");
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        return {};
    default:
        return QStringLiteral("the lock file cannot be made");
    }
}
