/*
 * Loads the watch list through WatchListFile and saves it either to its own file or to a fallback
 * file named once per session. load decides where later saves go: an unreadable file sets
 * m_saveElsewhere, so saveNow and saveAtEnd both write to the name sessionFallbackFile fixes on
 * first use. A file read only in part is first copied to ".bak", then saved over as usual.
 * Problems go to standard error and the saveProblem signal, and load and end-of-run problems also
 * get a message box; saveNow reports only its first failure, and saveAtEnd sets listLost when even
 * the fallback write fails.
 */
#include "WatchListStore.h"

#include "AuctionCollection.h"
#include "Prompter.h"
#include "WatchListFile.h"
#include "WatchSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

WatchListStore::WatchListStore(QString fileName, QString fallbackFolder, Prompter& prompter,
                               std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), m_fileName(std::move(fileName)), m_fallbackFolder(std::move(fallbackFolder)),
      m_prompter(prompter), m_now(std::move(now)) {}

void WatchListStore::load(WatchSettings& settings, AuctionCollection& items) {
    QString error;
    const auto result = WatchListFile::LoadAuctions(m_fileName, settings, items, &error);
    // The settings and items read before the error stay in place, and later saves still go to the
    // own file, so the copy is the only record of the unread lines.
    if (result == WatchListFile::LoadResult::Incomplete)
        keepUnreadFile();
    // NoFile, Complete and Incomplete all end here; only Unreadable sends this session's saves to
    // the fallback file.
    if (result != WatchListFile::LoadResult::Unreadable)
        return;
    // This is set before any save can run, so neither saveNow nor saveAtEnd ever writes over the
    // file that could not be read.
    m_saveElsewhere = true;
    tell(QStringLiteral(
             "The watch list in \"%1\" could not be read: %2. Gavelry starts with an empty list "
             "and leaves that file as it is; this session's list will be saved in \"%3\".")
             .arg(QDir::toNativeSeparators(QFileInfo(m_fileName).absoluteFilePath()), error,
                  QDir::toNativeSeparators(sessionFallbackFile())));
}

// An empty or relative XDG_STATE_HOME is ignored, as the XDG base directory rules ask; for
// example, with it unset and the home folder /home/a, this gives /home/a/.local/state/gavelry.
QString WatchListStore::defaultFallbackFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/gavelry");
}

// One file a session, named for the time it was first needed.
QString WatchListStore::sessionFallbackFile() {
    // The name is built on the first call and cached, so every later save in the session reuses
    // it, even after the clock has moved on.
    if (m_fallbackFile.isEmpty()) {
        const QString folder =
            m_fallbackFolder.isEmpty() ? defaultFallbackFolder() : m_fallbackFolder;
        m_fallbackFile = folder + QStringLiteral("/Auctions-") +
                         m_now().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                         QStringLiteral(".dat");
    }
    return m_fallbackFile;
}

// Standard error always; a message box where one can still be shown (the prompter answers at
// once while the program is being ended from outside); a notification for whoever listens.
void WatchListStore::tell(const QString& text) {
    std::fprintf(stderr, "gavelry: %s\n", qPrintable(text));
    Q_EMIT saveProblem(text);
    m_prompter.MsgBox(text, Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

// The next save would replace lines this load never took in: keep the file as it was.
void WatchListStore::keepUnreadFile() {
    const QString backup = m_fileName + QStringLiteral(".bak");
    // QFile::copy does not overwrite an existing file, so an older backup is removed first; if
    // that removal fails, the copy fails and the message says no copy was kept.
    QFile::remove(backup);
    const bool kept = QFile::copy(m_fileName, backup);
    const QString shownName = QFileInfo(m_fileName).fileName();
    const QString text =
        kept ? QStringLiteral(
                   "The watch list in \"%1\" could not be read whole. The file as it was is kept "
                   "in \"%2\".")
                   .arg(shownName, QDir::toNativeSeparators(QFileInfo(backup).absoluteFilePath()))
             : QStringLiteral(
                   "The watch list in \"%1\" could not be read whole, and a copy of it could not "
                   "be kept.")
                   .arg(shownName);
    // Unlike tell, this writes nothing to standard error and emits no signal.
    m_prompter.MsgBox(text, Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

// The list is written where it belongs, else in the fallback folder; the user is told where
// it went and why. Nothing is written over a file that could not be read.
void WatchListStore::saveAtEnd(const WatchSettings& settings, const AuctionCollection& items) {
    QString error;
    // With m_saveElsewhere set, the own file is never tried, and error stays empty.
    if (!m_saveElsewhere && WatchListFile::SaveAuctions(m_fileName, settings, items, &error))
        return;
    const QString fallback = sessionFallbackFile();
    QString fallbackError;
    // If mkpath fails, SaveAuctions is never called and fallbackError stays empty; the final
    // message turns that into "the folder cannot be made".
    const bool kept = QDir().mkpath(QFileInfo(fallback).absolutePath()) &&
                      WatchListFile::SaveAuctions(fallback, settings, items, &fallbackError);
    const QString shownFallback = QDir::toNativeSeparators(fallback);
    // load already told the user where this session's list would go, so a successful save here is
    // only logged.
    if (kept && m_saveElsewhere) {
        std::fprintf(stderr, "gavelry: the watch list was saved in %s\n",
                     qPrintable(shownFallback));
        return;
    }
    if (kept) {
        tell(
            QStringLiteral("The watch list could not be saved: %1. It was saved in \"%2\" instead.")
                .arg(error, shownFallback));
        return;
    }
    m_listLost = true;
    // When m_saveElsewhere is set, error is empty because the own file was never tried, so the
    // reason given is the failed read at start.
    tell(QStringLiteral(
             "The watch list could not be saved: %1. Nor could it be saved in \"%2\": %3. The "
             "changes of this session are lost.")
             .arg(m_saveElsewhere ? QStringLiteral("its file could not be read at start") : error,
                  shownFallback,
                  fallbackError.isEmpty() ? QStringLiteral("the folder cannot be made")
                                          : fallbackError));
}

bool WatchListStore::saveNow(const WatchSettings& settings, const AuctionCollection& items) {
    // saveNow does not fall back to another file on its own: with a readable file, it retries the
    // same path at each call.
    const QString target = m_saveElsewhere ? sessionFallbackFile() : m_fileName;
    QString error;
    if (m_saveElsewhere && !QDir().mkpath(QFileInfo(target).absolutePath()))
        error = QStringLiteral("the folder \"%1\" cannot be made")
                    .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
    else if (WatchListFile::SaveAuctions(target, settings, items, &error))
        return true;
    // The flag is never reset, so after the first failure every later failure just returns false,
    // with no further text and no message box.
    if (!m_saveProblemTold) {
        m_saveProblemTold = true;
        const QString text =
            QStringLiteral(
                "The watch list could not be saved: %1. Gavelry tries again at every change and "
                "when it ends.")
                .arg(error);
        std::fprintf(stderr, "gavelry: %s\n", qPrintable(text));
        Q_EMIT saveProblem(text);
    }
    return false;
}
