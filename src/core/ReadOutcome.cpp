/*
 * Classifies the result of reading an item's page and turns it into a tool tip. of picks the kind
 * from the fetch results in a fixed order of priority, follow carries the last good time forward
 * from the item's previous outcome, and toolTip formats both times in the current locale.
 */
#include "ReadOutcome.h"

#include <QLocale>

namespace {

QString when(const QDateTime& time) {
    return QLocale().toString(time, QLocale::ShortFormat);
}

} // namespace

ReadOutcome ReadOutcome::of(bool described, bool pageEmpty, int httpStatus, const QString& failure,
                            const QDateTime& at) {
    ReadOutcome outcome;
    outcome.m_at = at;
    // A description wins over any status: a page that was read well counts as Read even if the
    // server sent an error status.
    if (described) {
        outcome.m_kind = Kind::Read;
        outcome.m_lastGood = at;
    } else if (httpStatus == 404 || httpStatus == 410) {
        outcome.m_kind = Kind::NotFound;
        outcome.m_reason = failure;
    } else if (pageEmpty || httpStatus >= 400) {
        outcome.m_kind = Kind::NetworkError;
        outcome.m_reason = failure.isEmpty() ? QStringLiteral("no answer") : failure;
    } else {
        // Reached only with a non-empty page and a status below 400, such as 200 or 0.
        outcome.m_kind = Kind::NoDescription;
    }
    return outcome;
}

void ReadOutcome::follow(const ReadOutcome& previous) {
    // A Read keeps its own time as the last good one; every other kind takes the previous one,
    // which may itself be invalid.
    if (m_kind != Kind::Read)
        m_lastGood = previous.m_lastGood;
}

QString ReadOutcome::toolTip() const {
    QString text;
    // NotYet and Read return early and carry no last-good line.
    switch (m_kind) {
    case Kind::NotYet:
        return QStringLiteral("Not read since Gavelry started.");
    case Kind::Read:
        return QStringLiteral("Read %1.").arg(when(m_at));
    case Kind::NoDescription:
        text = QStringLiteral("Page fetched %1, but its site file found no description: the "
                              "site's pages may have changed.")
                   .arg(when(m_at));
        break;
    case Kind::NotFound:
        text = QStringLiteral("Not found %1 (%2): the item may have been removed.")
                   .arg(when(m_at), m_reason);
        break;
    case Kind::NetworkError:
        text = QStringLiteral("Could not be fetched %1: %2.").arg(when(m_at), m_reason);
        break;
    }
    return text + u'\n' +
           (m_lastGood.isValid() ? QStringLiteral("Last read well %1.").arg(when(m_lastGood))
                                 : QStringLiteral("Not read well since Gavelry started."));
}
