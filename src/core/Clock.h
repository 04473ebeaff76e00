#pragma once

#include <QDateTime>

// The local time, behind a seam so tests can set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};
