/*
 * Browser launcher that opens nothing and records each requested address in order.
 */
#pragma once

#include "BrowserLauncher.h"

#include <QStringList>

class RecordingLauncher : public BrowserLauncher {
public:
    QStringList opened;
    void open(const QString& address) override { opened << address; }
};
