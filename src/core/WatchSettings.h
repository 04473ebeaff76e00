#pragma once

#include <QtGlobal>

// The user's settings as the watch-list file keeps them. Geometry is in twips.
struct WatchSettings {
    bool m_bUpdateEnabled = true;
    qint32 m_nUpdateRateIndex = 2;
    bool m_bTickerEnabled = false;
    bool m_bTickerBordered = true;
    bool m_bTickerTopMost = false;
    qint32 m_nLeft = 300;
    qint32 m_nTop = 0;
    qint32 m_nWidth = 0;
    qint32 m_nHeight = 900;
};
