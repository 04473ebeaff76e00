/*
 * Test clock whose now() returns the public time field, which tests may set directly.
 */
#pragma once

#include "Clock.h"

class FakeClock : public Clock {
public:
    QDateTime time = QDateTime(QDate(2026, 12, 16), QTime(21, 5));
    QDateTime now() const override { return time; }
};
