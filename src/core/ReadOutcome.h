#pragma once

#include <QDateTime>
#include <QString>

// How the last read of an item's page went, kept in memory only: it tells the user why an
// item stopped changing (the site is down, the item is gone, or the site's pages changed).
class ReadOutcome {
public:
    enum class Kind {
        NotYet,        // not read since the program started
        Read,          // the page gave a description
        NoDescription, // a page came, but the site file found no description in it
        NotFound,      // the server said the page does not exist
        NetworkError,  // no page came
    };

    // Classifies a read from what the fetch gave and whether a description was found.
    static ReadOutcome of(bool described, bool pageEmpty, int httpStatus, const QString& failure,
                          const QDateTime& at);

    Kind kind() const { return m_kind; }
    QString reason() const { return m_reason; }
    QDateTime at() const { return m_at; }
    QDateTime lastGood() const { return m_lastGood; }
    // Keeps the time of the last good read across reads that failed.
    void follow(const ReadOutcome& previous);
    // A page arrived from the site (whether or not the site file could read it).
    bool pageArrived() const { return m_kind == Kind::Read || m_kind == Kind::NoDescription; }

    QString toolTip() const;

private:
    Kind m_kind = Kind::NotYet;
    QString m_reason;
    QDateTime m_at;
    QDateTime m_lastGood;
};
