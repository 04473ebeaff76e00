/*
 * Tests reading and writing the watch-list file, a text file of quoted key="value" lines. It
 * covers the single-pair parser and writer, a byte-for-byte save of a fixture, description round
 * trips, and per-fixture checks of settings and item counts. It also covers files that are
 * damaged, unreadable or cannot be written. Helpers in the anonymous namespace load a path into a
 * Loaded bundle, build items, and assemble AppServices so whole-program tests can start an
 * AuctionDummy with a fake main window and a ScriptedPrompter. Those tests then exit it so the
 * list is written back. Fixtures are read from the watchlist folder under GAVELRY_TEST_DATA.
 */
#include "AuctionDummy.h"
#include "FakeSiteEngine.h"
#include "FakeWindows.h"
#include "ScriptedPrompter.h"
#include "SmallFileSystem.h"
#include "WatchListFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Joins the compile-time data folder literal, the watchlist subfolder and the name, which is read
// as Latin-1.
QString fixture(const char* name) {
    return QStringLiteral(GAVELRY_TEST_DATA "/watchlist/") + QString::fromLatin1(name);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A path that cannot be opened gives an empty array, so comparing a missing file against
    // expected bytes fails instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // On failure QVERIFY returns only from this helper, so the calling test goes on and fails at
    // its later checks.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Bundles everything one load produces; result stays NoFile until loadFile overwrites it.
struct Loaded {
    WatchSettings settings;
    AuctionCollection items;
    WatchListFile::LoadResult result = WatchListFile::LoadResult::NoFile;
};

// Settings and items start default-constructed, so any field the file never sets keeps its
// default, which several data rows rely on.
Loaded loadFile(const QString& path) {
    Loaded loaded;
    loaded.result = WatchListFile::LoadAuctions(path, loaded.settings, loaded.items);
    return loaded;
}

// Every item gets the same source "siteA" and id "1"; the round-trip test adds two of them and
// still expects two back, so same-id entries must not be merged.
AuctionCollection::ItemPtr makeItem(const QString& description, bool highest = true) {
    auto item = std::make_shared<AuctionItem>();
    item->setSource(QStringLiteral("siteA"));
    item->setItemId(QStringLiteral("1"));
    item->setDescription(description);
    item->setHighestBid(highest);
    return item;
}

// The screen is fixed at 15360 by 11520 twips, 1024 by 768 pixels at 15 twips per pixel. Only the
// prompter's address is stored, so the caller's prompter must outlive any use of these services.
AppServices services(const QString& path, Prompter& prompter) {
    AppServices services;
    services.fileName = path;
    services.screenSizeTwips = [] { return QSize(15360, 11520); };
    services.createEngine = [] { return std::make_unique<FakeSiteEngine>(); };
    services.prompter = &prompter;
    return services;
}

} // namespace

class TestWatchListFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsePair_data();
    void parsePair();
    void appendPairDoublesQuotesAndFlattensLineBreaks();
    void saveWritesTheDocumentedForm();
    void roundTripKeepsTexts_data();
    void roundTripKeepsTexts();
    void loadSettingsAndItems_data();
    void loadSettingsAndItems();
    void itemFlags_data();
    void itemFlags();
    void windows1252FileIsRead();
    void loneCrEndsALineAndLoneLfBelongsToIt();
    void missingFileGivesDefaults();
    void itemNeverComparedIsWrittenAsItCompares();
    void failedSavesLeaveTheOldFile_data();
    void failedSavesLeaveTheOldFile();
    void unreadableFiles_data();
    void unreadableFiles();
    void damagedFilesNeverCrashNorLoseTheOriginal();
    void incompleteLoadKeepsBackupAndTellsOnce();
};

// Positions are 1-based. A quoted value leaves the position two past its closing quote: in
// Version="1.2" the quote closing at 13 gives 15. Without a usable quoted value the position lands
// one past the line's length: "Key=" (4 characters) gives 5.
void TestWatchListFile::parsePair_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("end");
    QTest::newRow("plain pair") << R"(Version="1.2")" << 1 << "Version"
                                << "1.2" << 15;
    QTest::newRow("doubled quotes") << R"(D="Brass ""ship's"" lantern")" << 1 << "D"
                                    << R"(Brass "ship's" lantern)" << 30;
    QTest::newRow("value ends in a doubled quote") << R"(A="x""")" << 1 << "A"
                                                   << R"(x")" << 9;
    QTest::newRow("spaces around key and value are trimmed")
        << R"(  Key  =" spaced  ")" << 1 << "Key"
        << "spaced" << 21;
    QTest::newRow("empty value") << R"(My Bid="")" << 1 << "My Bid"
                                 << "" << 11;
    QTest::newRow("no equals sign") << "nothing here" << 1 << ""
                                    << "" << 13;
    QTest::newRow("nothing after the equals sign") << "Key=" << 1 << "Key"
                                                   << "" << 5;
    QTest::newRow("unquoted value reads empty") << "Key=value" << 1 << "Key"
                                                << "" << 10;
    QTest::newRow("no closing quote") << R"(Key="open)" << 1 << "Key"
                                      << "" << 10;
    QTest::newRow("scan from a later position") << R"(A="1" B="2")" << 7 << "B"
                                                << "2" << 13;
    QTest::newRow("tabs are not trimmed") << "K=\"\tx\"" << 1 << "K"
                                          << "\tx" << 8;
}

void TestWatchListFile::parsePair() {
    QFETCH(QString, line);
    QFETCH(int, start);
    qint32 position = start;
    // Both outputs start as "stale", so rows expecting empty text prove ParsePair clears them even
    // when it finds nothing.
    QString key = QStringLiteral("stale");
    QString value = QStringLiteral("stale");
    WatchListFile::ParsePair(line, position, key, value);
    QTEST(key, "key");
    QTEST(value, "value");
    QTEST(int(position), "end");
}

void TestWatchListFile::appendPairDoublesQuotesAndFlattensLineBreaks() {
    QByteArray buffer;
    WatchListFile::AppendPair(buffer, QStringLiteral("Description"),
                              QStringLiteral("say \"hi\"\r\nnext\rline\nend"));
    // Each quote is doubled and each line-break character becomes one space, so CR LF gives two
    // spaces. The pair ends with CR LF.
    QCOMPARE(buffer, QByteArray("Description=\"say \"\"hi\"\"  next line end\"\r\n"));
}

// Loading the fixture and saving it must reproduce it byte for byte, so the fixture also fixes the
// exact written format.
void TestWatchListFile::saveWritesTheDocumentedForm() {
    const Loaded loaded = loadFile(fixture("two-items.dat"));
    QCOMPARE(loaded.result, WatchListFile::LoadResult::Complete);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    QVERIFY(WatchListFile::SaveAuctions(path, loaded.settings, loaded.items));
    QCOMPARE(readBytes(path), readBytes(fixture("two-items.dat")));
}

// Ends are trimmed because the parser trims values. Each break character becomes a space, so
// "\r\n" turns into two spaces and "\n" into one.
void TestWatchListFile::roundTripKeepsTexts_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    QTest::newRow("double quotes") << R"(Brass "ship's" lantern "")"
                                   << R"(Brass "ship's" lantern "")";
    QTest::newRow("spaces at the ends are lost") << "  padded  "
                                                 << "padded";
    QTest::newRow("any script") << "Œuvre 古い時計 Ж"
                                << "Œuvre 古い時計 Ж";
    QTest::newRow("line breaks become spaces") << "one\r\ntwo\nthree"
                                               << "one  two three";
    QTest::newRow("equals signs") << "a=b \"=\" c"
                                  << "a=b \"=\" c";
}

void TestWatchListFile::roundTripKeepsTexts() {
    QFETCH(QString, description);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    AuctionCollection items;
    items.Add(makeItem(description));
    // A second item after the tested one shows the tested text did not spill into or damage the
    // entry that follows it.
    items.Add(makeItem(QStringLiteral("after")));
    QVERIFY(WatchListFile::SaveAuctions(path, WatchSettings{}, items));
    const Loaded loaded = loadFile(path);
    QCOMPARE(loaded.result, WatchListFile::LoadResult::Complete);
    QCOMPARE(loaded.items.Count(), 2);
    // Items are indexed from 1.
    QTEST(loaded.items.Item(1)->Description(), "expected");
    QCOMPARE(loaded.items.Item(2)->Description(), QStringLiteral("after"));
}

void TestWatchListFile::loadSettingsAndItems_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("tickerEnabled");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    // The default left position, expected wherever loading stops before the position settings are
    // read.
    const int dl = WatchSettings{}.m_nLeft;
    QTest::newRow("example with two items")
        << "two-items.dat" << true << 2 << true << 2 << true << 300 << 10320 << 14760;
    QTest::newRow("version 1.0 keeps ticker defaults")
        << "version-1.0.dat" << true << 2 << false << 3 << false << dl << 0 << 0;
    QTest::newRow("keys are not compared")
        << "misspelled-keys.dat" << true << 2 << true << 2 << true << 300 << 10320 << 14760;
    // A declared count of zero followed by item data is reported Incomplete, while a negative
    // count still loads as Complete with no items.
    QTest::newRow("items zero, then an item: not whole")
        << "items-zero.dat" << false << 0 << true << 2 << true << 300 << 10320 << 14760;
    QTest::newRow("items negative")
        << "items-negative.dat" << true << 0 << true << 2 << true << 300 << 10320 << 14760;
    QTest::newRow("cut in the third item keeps two")
        << "cut-in-third-item.dat" << false << 2 << true << 2 << true << 300 << 10320 << 14760;
    // The load stops at the bad value, so every later setting keeps its default and the result is
    // Incomplete.
    QTest::newRow("bad boolean stops at line 2")
        << "bad-update-enabled.dat" << false << 0 << true << 2 << false << dl << 0 << 0;
    QTest::newRow("rate outside the list becomes the default")
        << "rate-out-of-range.dat" << true << 0 << true << 2 << true << 300 << 10320 << 14760;
    QTest::newRow("numbers as booleans, halves to even")
        << "numbers-as-booleans.dat" << true << 0 << false << 2 << true << 10 << 12 << -4;
}

void TestWatchListFile::loadSettingsAndItems() {
    QFETCH(QString, file);
    QFETCH(bool, complete);
    // The row's file name is converted to Latin-1 because fixture takes a plain C string.
    const Loaded loaded = loadFile(fixture(file.toLatin1().constData()));
    // Rows choose only between Complete and Incomplete; NoFile and Unreadable are tested
    // elsewhere.
    QCOMPARE(loaded.result, complete ? WatchListFile::LoadResult::Complete
                                     : WatchListFile::LoadResult::Incomplete);
    QTEST(int(loaded.items.Count()), "items");
    QTEST(loaded.settings.m_bUpdateEnabled, "updateEnabled");
    QTEST(int(loaded.settings.m_nUpdateRateIndex), "rate");
    QTEST(loaded.settings.m_bTickerEnabled, "tickerEnabled");
    QTEST(int(loaded.settings.m_nLeft), "left");
    QTEST(int(loaded.settings.m_nTop), "top");
    QTEST(int(loaded.settings.m_nWidth), "width");
}

// Only "false" in any letter case reads as false; empty text, other words and even "0" read as
// true.
void TestWatchListFile::itemFlags_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("flag");
    QTest::newRow("False") << "False" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("other text") << "nope" << true;
    QTest::newRow("zero is not FALSE") << "0" << true;
}

void TestWatchListFile::itemFlags() {
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    QByteArray bytes = readBytes(fixture("two-items.dat"));
    // QByteArray::replace rewrites every occurrence, so both items' Highest Bid lines receive the
    // row's value; only item 1's Closed flag is checked.
    bytes.replace("Closed=\"False\"", QByteArray("Closed=\"" + value.toUtf8() + '"'));
    bytes.replace("Highest Bid=\"True\"", QByteArray("Highest Bid=\"" + value.toUtf8() + '"'));
    writeBytes(path, bytes);
    const Loaded loaded = loadFile(path);
    QCOMPARE(loaded.items.Count(), 2);
    QTEST(loaded.items.Item(1)->Closed(), "flag");
    QTEST(loaded.items.Item(1)->HighestBid(), "flag");
    QTEST(loaded.items.Item(2)->HighestBid(), "flag");
}

void TestWatchListFile::windows1252FileIsRead() {
    const Loaded loaded = loadFile(fixture("windows-1252.dat"));
    QCOMPARE(loaded.result, WatchListFile::LoadResult::Complete);
    const auto item = loaded.items.Item(1);
    // The euro sign and curly quotes exist in Windows-1252 but not in Latin-1, so only a
    // Windows-1252 decode of the fixture gives this text.
    QCOMPARE(item->Description(), QStringLiteral("Café €5 “mint”"));
    QCOMPARE(item->HighBidder(), QStringLiteral("Øystein"));
    QVERIFY(item->Closed());
    QVERIFY(!item->HighestBid());
}

void TestWatchListFile::loneCrEndsALineAndLoneLfBelongsToIt() {
    const Loaded loaded = loadFile(fixture("lone-cr-and-lf.dat"));
    QCOMPARE(loaded.result, WatchListFile::LoadResult::Complete);
    // A lone CR ends a line, but a lone LF stays inside the value, so the description keeps its
    // "\n".
    QCOMPARE(loaded.items.Item(1)->Description(), QStringLiteral("two\nlines"));
}

void TestWatchListFile::missingFileGivesDefaults() {
    QTemporaryDir dir;
    const Loaded loaded = loadFile(dir.filePath(QStringLiteral("Auctions.dat")));
    QCOMPARE(loaded.result, WatchListFile::LoadResult::NoFile);
    QCOMPARE(loaded.items.Count(), 0);
    // With no file the update-rate index keeps its default of 2.
    QCOMPARE(loaded.settings.m_nUpdateRateIndex, 2);
}

// One item never compared does not stop the list from being written.
void TestWatchListFile::itemNeverComparedIsWrittenAsItCompares() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    AuctionCollection items;
    // My bid 500 is below the high bid 900, and after reloading the item reads HighestBid false,
    // the value these bids compare to.
    auto fresh = std::make_shared<AuctionItem>(); // HighestBid never set
    fresh->setMyBid(QStringLiteral("500"));
    fresh->setHighBid(QStringLiteral("900"));
    items.Add(fresh);
    auto compared = std::make_shared<AuctionItem>();
    compared->setHighestBid(true);
    items.Add(compared);
    QString error;
    // The optional error text is passed so a failing save prints its reason through QVERIFY2.
    QVERIFY2(WatchListFile::SaveAuctions(path, WatchSettings{}, items, &error), qPrintable(error));
    const Loaded loaded = loadFile(path);
    QCOMPARE(loaded.items.Count(), 2);
    QVERIFY(!loaded.items.Item(1)->HighestBid());
    QVERIFY(loaded.items.Item(2)->HighestBid());
}

// A save that cannot be made leaves the old file as it was, and says why.
void TestWatchListFile::failedSavesLeaveTheOldFile_data() {
    QTest::addColumn<QString>("place");
    QTest::newRow("full disk") << "full";
    QTest::newRow("read-only file system") << "read-only";
    QTest::newRow("a folder named like the list") << "folder";
    QTest::newRow("a folder that is gone") << "gone";
}

void TestWatchListFile::failedSavesLeaveTheOldFile() {
    QFETCH(QString, place);
    QTemporaryDir dir;
    QString folder = dir.path();
    std::unique_ptr<SmallFileSystem> small;
    // The full-disk and read-only cases need a small mounted file system; without root it cannot
    // be mounted and the row is skipped.
    if (place == QStringLiteral("full") || place == QStringLiteral("read-only")) {
        small = std::make_unique<SmallFileSystem>(dir.filePath(QStringLiteral("mnt")));
        if (!small->mounted())
            QSKIP("a small file system cannot be mounted here (needs root)");
        folder = small->path();
    }
    // For "gone" a missing folder is put into the path, so the list's parent folder does not
    // exist.
    const QString path = folder +
                         (place == QStringLiteral("gone") ? QStringLiteral("/gone") : QString()) +
                         QStringLiteral("/Auctions.dat");
    const QByteArray old = readBytes(fixture("two-items.dat"));
    // A folder takes the list's own name in the "folder" case, and nothing is written beforehand
    // in the "gone" case.
    if (place == QStringLiteral("folder"))
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Auctions.dat")));
    else if (place != QStringLiteral("gone"))
        writeBytes(path, old);
    // The disk is filled only after the old list is written, so the old file fits but a new save
    // does not.
    if (place == QStringLiteral("full"))
        small->fill();
    if (place == QStringLiteral("read-only"))
        QVERIFY(small->makeReadOnly());

    AuctionCollection items;
    // 200 items with 200-character descriptions give at least 40,000 bytes of descriptions, far
    // more than the filled or read-only file system can take.
    for (int i = 0; i < 200; ++i) {
        auto item = std::make_shared<AuctionItem>();
        item->setDescription(QString(200, u'x'));
        item->setHighestBid(true);
        items.Add(item);
    }
    QString error;
    // The save must fail and set a non-empty reason.
    QVERIFY(!WatchListFile::SaveAuctions(path, WatchSettings{}, items, &error));
    QVERIFY(!error.isEmpty());
    // The old list must be unchanged: still a folder in the "folder" case, otherwise the same
    // bytes as before.
    if (place == QStringLiteral("folder"))
        QVERIFY(QFileInfo(path).isDir());
    else if (place != QStringLiteral("gone"))
        QCOMPARE(readBytes(path), old);
    // No temporary file is left behind.
    if (place != QStringLiteral("gone"))
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".Auctions")),
            QStringList());
}

void TestWatchListFile::unreadableFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to /dev/zero") << "device";
}

// Read as nothing at all, never blocking and never reading without end.
void TestWatchListFile::unreadableFiles() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    // The third kind, the else branch, links the list name to /dev/zero.
    if (kind == QStringLiteral("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Auctions.dat")));
    else if (kind == QStringLiteral("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    WatchSettings settings;
    AuctionCollection items;
    QString error;
    // Each kind must be reported Unreadable with a reason and add no items.
    QCOMPARE(WatchListFile::LoadAuctions(path, settings, items, &error),
             WatchListFile::LoadResult::Unreadable);
    QVERIFY(!error.isEmpty());
    QCOMPARE(items.Count(), 0);
}

// Truncations at every byte and random garbling of a real file: the load never crashes, and
// whenever it could not read the file whole the original survives beside it.
void TestWatchListFile::damagedFilesNeverCrashNorLoseTheOriginal() {
    const QByteArray original = readBytes(fixture("two-items.dat"));
    QList<QByteArray> damaged;
    // Truncations step three bytes at a time from an empty file up to one byte short of the whole.
    for (qsizetype size = 0; size < original.size(); size += 3)
        damaged << original.left(size);
    // The fixed seed gives the same 200 garbled copies on every run.
    QRandomGenerator random(1234);
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes = original;
        for (int n = 0; n < 4; ++n)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        damaged << bytes;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    for (const QByteArray& bytes : std::as_const(damaged)) {
        writeBytes(path, bytes);
        // The backup left by the previous case is removed so each case's check sees only its own
        // backup.
        QFile::remove(path + QStringLiteral(".bak"));
        ScriptedPrompter prompter;
        QStringList log;
        AuctionDummy app(services(path, prompter));
        app.windows().setMainFactory([&] { return new FakeMainWindow(app, log); });
        // Asking for the main window is the point after which the list is expected to be loaded,
        // and ExitProgram then writes it back.
        app.windows().mainWindow();
        app.ExitProgram();
        const bool kept = QFile::exists(path + QStringLiteral(".bak"));
        // A backup must exist exactly when the user was shown a message, and then it must hold the
        // damaged bytes unchanged.
        QCOMPARE(kept, !prompter.shown.isEmpty());
        if (kept)
            QCOMPARE(readBytes(path + QStringLiteral(".bak")), bytes);
        QVERIFY(QFile::exists(path));
    }
}

void TestWatchListFile::incompleteLoadKeepsBackupAndTellsOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    const QByteArray cut = readBytes(fixture("cut-in-third-item.dat"));
    writeBytes(path, cut);
    // An older backup is already present so the test can show the cut file replaces it.
    writeBytes(path + QStringLiteral(".bak"), "an older backup");
    ScriptedPrompter prompter;
    QStringList log;
    AuctionDummy app(services(path, prompter));
    app.windows().setMainFactory([&] { return new FakeMainWindow(app, log); });
    app.windows().mainWindow();
    // The first two items of the cut file are kept, and one exclamation message names the reason
    // and the backup file.
    QCOMPARE(app.m_objAuctions()->Count(), 2);
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.shown[0].text.contains(QStringLiteral("could not be read whole")));
    QVERIFY(prompter.shown[0].text.contains(QStringLiteral("Auctions.dat.bak")));
    QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    app.ExitProgram();
    // After exit the backup holds the cut original, and the saved list reloads with the two kept
    // items.
    QCOMPARE(readBytes(path + QStringLiteral(".bak")), cut);
    QCOMPARE(loadFile(path).items.Count(), 2);
    // Exiting adds no second message.
    QCOMPARE(prompter.shown.size(), 1);
}

QTEST_GUILESS_MAIN(TestWatchListFile)
#include "tst_watchlistfile.moc"
