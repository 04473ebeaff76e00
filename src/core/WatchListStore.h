#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class AuctionCollection;
class Prompter;
struct WatchSettings;

// Keeps the watch list on disk: reads it at start, writes it after each change and at the end,
// and never loses it. A file read only in part is kept beside itself before anything replaces
// it. A file that cannot be read at all is left alone, and the session's list goes to a file of
// its own in the fallback folder; so does a list that cannot be written where it belongs. The
// user is told where it went and why.
class WatchListStore : public QObject {
    Q_OBJECT
public:
    // fallbackFolder: empty for the user's state folder.
    WatchListStore(QString fileName, QString fallbackFolder, Prompter& prompter,
                   std::function<QDateTime()> now, QObject* parent = nullptr);

    // $XDG_STATE_HOME/gavelry, or ~/.local/state/gavelry.
    static QString defaultFallbackFolder();

    // The settings as the file gives them, over the defaults they hold.
    void load(WatchSettings& settings, AuctionCollection& items);
    // After a change the user made. A failure is announced, once a run, without a message box.
    bool saveNow(const WatchSettings& settings, const AuctionCollection& items);
    // At the end: where the list belongs, else in the fallback folder.
    void saveAtEnd(const WatchSettings& settings, const AuctionCollection& items);
    // Not even the copy in the fallback folder could be written at the end.
    bool listLost() const { return m_listLost; }

Q_SIGNALS:
    // The list could not be written where it belongs; the text says where it went and why.
    void saveProblem(const QString& text);

private:
    QString sessionFallbackFile();
    void keepUnreadFile();
    void tell(const QString& text);

    QString m_fileName;
    QString m_fallbackFolder;
    Prompter& m_prompter;
    std::function<QDateTime()> m_now;
    // The file could not be read at start: it is left alone, the list goes to the fallback.
    bool m_saveElsewhere = false;
    QString m_fallbackFile;
    bool m_saveProblemTold = false;
    bool m_listLost = false;
};
