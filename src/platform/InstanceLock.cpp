#include "InstanceLock.h"

InstanceLock::InstanceLock(const QString& listFile)
    : m_fileName(listFile + QStringLiteral(".lock")), m_lock(m_fileName) {
    // The program runs for days: a lock is stale only when its owner is gone, never by age.
    m_lock.setStaleLockTime(0);
}

bool InstanceLock::tryLock() {
    return m_lock.tryLock(0);
}
