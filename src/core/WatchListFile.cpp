/*
 * Loads and saves the watch list, a text file of key="value" lines ending in CR LF: version and
 * settings first, then the item count, then nine lines per item. Lines are read by position and
 * their keys are ignored, so SaveAuctions must write them in exactly the order readSettings and
 * readItem read them. On load, LineReader decodes each line, and a missing line or bad number
 * throws ReadError, which ends the load as Incomplete. On save, the whole text is built in memory,
 * written to a temporary file beside the target, checked, and renamed over the target.
 */
#include "WatchListFile.h"

#include "AppError.h"
#include "Money.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Raised inside the loader when a line is missing or a value does not convert.
struct ReadError {};

// Windows-1252 differs from Latin-1 only in 0x80-0x9F.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Each byte becomes one character, so the text has as many characters as there are bytes; bytes
// outside 0x80-0x9F keep their own code point.
QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
    return text;
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Resizing instead of assigning lets a reused QString keep its buffer; each ASCII byte becomes the
// same character.
void widen(QByteArrayView bytes, QString& out) {
    out.resize(bytes.size());
    QChar* to = out.data();
    for (const char c : bytes)
        *to++ = QLatin1Char(c);
}

// Hands out the file's lines one by one. A line ends at CR LF or a lone CR; a lone LF belongs to
// the line's text. Reading past the last line is a read error.
class LineReader {
public:
    // The encoding is chosen once for the whole file: valid UTF-8, which includes plain ASCII, is
    // read as UTF-8, and anything else as Windows-1252. A byte order mark is skipped only in the
    // UTF-8 case.
    explicit LineReader(QByteArrayView bytes) : m_bytes(bytes), m_utf8(bytes.isValidUtf8()) {
        if (m_utf8 && m_bytes.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
    }

    // Only line ends and spaces are left: a file that ends here was read whole.
    bool atEnd() const {
        return std::all_of(m_bytes.begin() + m_at, m_bytes.end(),
                           [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
    }

    // Fills line with the next line, reusing its storage.
    void next(QString& line) {
        if (m_at >= m_bytes.size())
            throw ReadError{};
        // Only CR ends a line, so a file with LF-only line ends is one long line and the second
        // read throws; "a\r\nb\rc" gives "a", "b" and "c".
        qsizetype end = m_bytes.indexOf('\r', m_at);
        if (end < 0)
            end = m_bytes.size();
        const QByteArrayView bytes = m_bytes.sliced(m_at, end - m_at);
        // Steps past the CR and then one LF after it, so CR LF counts as a single line end.
        m_at = end + 1;
        if (m_at < m_bytes.size() && m_bytes.at(m_at) == '\n')
            ++m_at;
        // ASCII lines skip both decoders and are copied into the line's existing buffer.
        if (isAscii(bytes))
            widen(bytes, line);
        else
            line = m_utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
    }

private:
    QByteArrayView m_bytes;
    bool m_utf8;
    qsizetype m_at = 0;
};

QString valueOf(LineReader& reader) {
    // The key is not compared with anything; the line and key buffers are reused.
    static thread_local QString line;
    static thread_local QString key;
    QString value;
    // ParsePair counts positions from 1.
    qint32 position = 1;
    reader.next(line);
    WatchListFile::ParsePair(line, position, key, value);
    return value;
}

double toNumber(const QString& text) {
    // Allows an optional sign and digits with at most one point, with spaces around; "1." and ".5"
    // pass, while exponents, commas and empty text are read errors.
    static const QRegularExpression decimal(
        QStringLiteral("^ *[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+) *$"));
    if (!decimal.match(text).hasMatch())
        throw ReadError{};
    // The C locale makes the point the decimal separator whatever the user's locale is.
    return QLocale::c().toDouble(text.trimmed());
}

bool toBoolean(const QString& text) {
    // The words match in any letter case; any other text must be a number, and any non-zero
    // number, such as -1, is true.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return toNumber(text) != 0.0;
}

qint32 toWhole(const QString& text) {
    const double rounded = std::nearbyint(toNumber(text)); // ties to even
    // Values that round outside the 32-bit range are a read error instead of wrapping; 2.5 becomes
    // 2 and 3.5 becomes 4.
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max()))
        throw ReadError{};
    return static_cast<qint32>(rounded);
}

bool isNotFalse(const QString& text) {
    // Anything but "FALSE" in some letter case is true, including empty text and "0".
    return text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0;
}

// out = text, reusing out's storage.
void assignText(QString& out, QStringView text) {
    out.resize(text.size());
    std::copy(text.begin(), text.end(), out.data());
}

// out = text with each pair of double quotes made one, reusing out's storage.
void assignUnquoted(QString& out, QStringView text) {
    // The result is never longer than the input, so the buffer is sized to the input and cut back
    // at the end; a""b becomes a"b.
    out.resize(text.size());
    QChar* to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        *to++ = text.at(i);
        if (text.at(i) == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
            ++i;
    }
    out.truncate(to - out.constData());
}

QString booleanWord(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

void readSettings(LineReader& reader, WatchSettings& settings) {
    // The version line's key is not checked; only its value decides whether the ticker lines
    // follow.
    const double version = toNumber(valueOf(reader));
    settings.m_bUpdateEnabled = toBoolean(valueOf(reader));
    settings.m_nUpdateRateIndex = toWhole(valueOf(reader));
    // A rate the list cannot show would stop the main window from starting.
    if (settings.m_nUpdateRateIndex < -1 || settings.m_nUpdateRateIndex > 4)
        settings.m_nUpdateRateIndex = WatchSettings{}.m_nUpdateRateIndex;
    // A version 1.0 file ends its settings after the rate, and the ticker fields keep whatever
    // values settings already held.
    if (version > 1.0) {
        settings.m_bTickerEnabled = toBoolean(valueOf(reader));
        settings.m_bTickerBordered = toBoolean(valueOf(reader));
        settings.m_bTickerTopMost = toBoolean(valueOf(reader));
        settings.m_nLeft = toWhole(valueOf(reader));
        settings.m_nTop = toWhole(valueOf(reader));
        settings.m_nWidth = toWhole(valueOf(reader));
        settings.m_nHeight = toWhole(valueOf(reader));
    }
}

// previous lets items of the same site share one copy of the site identifier.
AuctionCollection::ItemPtr readItem(LineReader& reader, const AuctionItem* previous) {
    // The nine values are taken in the same fixed order SaveAuctions writes them.
    auto item = std::make_shared<AuctionItem>();
    const QString source = valueOf(reader);
    item->setSource(previous && previous->Source() == source ? previous->Source() : source);
    item->setItemId(valueOf(reader));
    item->setDescription(valueOf(reader));
    item->setMyBid(valueOf(reader));
    item->setHighBid(valueOf(reader));
    item->setHighBidder(valueOf(reader));
    item->setClosingDate(valueOf(reader));
    // Closed and Highest Bid are true unless the line says FALSE, so an unreadable value comes in
    // as true.
    item->setClosed(isNotFalse(valueOf(reader)));
    item->setHighestBid(isNotFalse(valueOf(reader)));
    return item;
}

// An item never compared yet has no flag of its own: it is written as the comparison gives it,
// so that one such item does not stop the others from being written.
bool highestBidOf(const AuctionItem& item) {
    try {
        return item.HighestBid();
    } catch (const AppError&) {
        // The fallback counts an item with no monitored bid as highest.
        return Money::HighestBidder(item.MyBid(), item.HighBid());
    }
}

QString reason(const QString& what, const QString& path, const QString& why) {
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), why);
}

// The new file is complete on disk and reads back as written.
bool writeWhole(QTemporaryFile& file, const QByteArray& bytes, QString& error) {
    // A short write or a failed flush, such as on a full disk, is reported before the target is
    // touched.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error = reason(QStringLiteral("cannot write"), file.fileName(), file.errorString());
        return false;
    }
#ifdef Q_OS_UNIX
    // fsync forces the bytes to the disk before the rename, so the target name does not end up
    // pointing at data still held only in memory.
    if (::fsync(file.handle()) != 0) {
        error = reason(QStringLiteral("cannot write"), file.fileName(),
                       QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
#endif
    // Reading the copy back from the start and comparing it byte for byte catches a file that
    // differs from the buffer.
    if (file.size() != bytes.size() || !file.seek(0) || file.readAll() != bytes) {
        error = reason(QStringLiteral("the copy written does not read back whole in"),
                       file.fileName(), file.errorString());
        return false;
    }
    return true;
}

// Appends text as UTF-8 with every double quote doubled and every line break made a space:
// the format has no escape for line breaks, and one would shift every later line.
void appendValue(QByteArray& buffer, QStringView text) {
    // Pure ASCII text is copied byte by byte without building a QString; the other path makes the
    // same replacements and then encodes as UTF-8.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        QString written = text.toString();
        written.replace(u'"', QStringLiteral("\"\"")).replace(u'\r', u' ').replace(u'\n', u' ');
        buffer += written.toUtf8();
        return;
    }
    for (const QChar c : text) {
        const char byte = c == u'\r' || c == u'\n' ? ' ' : char(c.unicode());
        buffer += byte;
        // A quote is written twice, so say "hi" is stored as say ""hi"".
        if (byte == '"')
            buffer += '"';
    }
}

} // namespace

// The quotes around the value are what ParsePair uses to find where the value ends.
void WatchListFile::AppendPair(QByteArray& buffer, const QString& key, const QString& value) {
    appendValue(buffer, key);
    buffer += "=\"";
    appendValue(buffer, value);
    buffer += "\"\r\n";
}

void WatchListFile::ParsePair(QStringView line, qint32& position, QString& key, QString& value) {
    // The length is capped so that position + 2 can never pass the 32-bit range.
    const qint32 length = static_cast<qint32>(qMin<qsizetype>(line.size(), INT32_MAX - 2));
    const auto at = [&](qint32 pos) { return line.at(pos - 1); };

    const qint32 start = position;
    // The key runs from the start position to the first '='; with no '=' both the key and the
    // value are cleared.
    while (position <= length && at(position) != u'=')
        ++position;
    if (position > length || position < 1) {
        key.clear();
        value.clear();
        return;
    }
    // Only spaces are trimmed from the key, not tabs.
    assignText(key, Text::trimSpaces(line.mid(start - 1, position - start)));
    ++position;
    value.clear();
    if (position > length)
        return;
    // The opening quote is skipped if present; without it the value starts right after the '='.
    if (at(position) == u'"')
        ++position;

    const qint32 valueStart = position;
    while (position <= length) {
        // A doubled quote belongs to the value and is stepped over whole, so it never ends the
        // scan.
        if (at(position) == u'"' && position + 1 <= length && at(position + 1) == u'"') {
            position += 2;
        } else if (at(position) == u'"') {
            assignUnquoted(value,
                           Text::trimSpaces(line.mid(valueStart - 1, position - valueStart)));
            // Leaves position past the closing quote and the character after it.
            position += 2;
            return;
        } else {
            ++position;
        }
    }
}

namespace {

bool replaceWith(const QString& fileName, const QByteArray& bytes, QString& error) {
    const QFileInfo target(fileName);
    // A folder or device at the target path is refused before any temporary file is made.
    if (target.exists() && !target.isFile()) {
        error = reason(QStringLiteral("cannot replace"), fileName,
                       QStringLiteral("it is not a regular file"));
        return false;
    }
    // The temporary file sits in the target's own folder, under a leading dot, so the rename stays
    // within one file system.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        error = reason(QStringLiteral("cannot create a file in"), target.absolutePath(),
                       file.errorString());
        return false;
    }
    if (!writeWhole(file, bytes, error))
        return false;
    // An existing file's permissions carry over; a new file gets owner read and write, and read
    // for group and others.
    file.setPermissions(target.exists() ? target.permissions()
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther);
    std::error_code failed;
    // The error-code form of rename reports failure through failed instead of throwing, and it
    // replaces an existing target.
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), failed);
    if (failed) {
        error = reason(QStringLiteral("cannot replace"), fileName,
                       QString::fromLocal8Bit(failed.message()));
        return false;
    }
    // Every failure return above leaves auto-removal on, so the temporary file is deleted when
    // file goes out of scope; it is turned off only once the rename has succeeded.
    file.setAutoRemove(false);
    return true;
}

} // namespace

bool WatchListFile::SaveAuctions(const QString& fileName, const WatchSettings& settings,
                                 const AuctionCollection& items, QString* error) {
    QByteArray buffer;
    try {
        // The reserve is only an estimate; a list too large for memory ends in bad_alloc, which is
        // caught below.
        buffer.reserve(1024 + items.Count() * 256);
        // The version is always written as 1.2, so the ticker lines always follow; the order of
        // the pairs below must match readSettings and readItem.
        AppendPair(buffer, QStringLiteral("Version"), QStringLiteral("1.2"));
        AppendPair(buffer, QStringLiteral("Update Enabled"),
                   booleanWord(settings.m_bUpdateEnabled));
        AppendPair(buffer, QStringLiteral("Update Rate"),
                   QString::number(settings.m_nUpdateRateIndex));
        AppendPair(buffer, QStringLiteral("Ticker Enabled"),
                   booleanWord(settings.m_bTickerEnabled));
        AppendPair(buffer, QStringLiteral("Ticker Bordered"),
                   booleanWord(settings.m_bTickerBordered));
        AppendPair(buffer, QStringLiteral("Ticker Topmost"),
                   booleanWord(settings.m_bTickerTopMost));
        AppendPair(buffer, QStringLiteral("Ticker Left"), QString::number(settings.m_nLeft));
        AppendPair(buffer, QStringLiteral("Ticker Top"), QString::number(settings.m_nTop));
        AppendPair(buffer, QStringLiteral("Ticker Width"), QString::number(settings.m_nWidth));
        AppendPair(buffer, QStringLiteral("Ticker Height"), QString::number(settings.m_nHeight));
        AppendPair(buffer, QStringLiteral("Items"), QString::number(items.Count()));
        // The collection is indexed from 1.
        for (qsizetype i = 1; i <= items.Count(); ++i) {
            const auto item = items.Item(i);
            AppendPair(buffer, QStringLiteral("Source"), item->Source());
            AppendPair(buffer, QStringLiteral("Item Id"), item->ItemId());
            AppendPair(buffer, QStringLiteral("Description"), item->Description());
            AppendPair(buffer, QStringLiteral("My Bid"), item->MyBid());
            AppendPair(buffer, QStringLiteral("High Bid"), item->HighBid());
            AppendPair(buffer, QStringLiteral("High Bidder"), item->HighBidder());
            AppendPair(buffer, QStringLiteral("Closing Date"), item->ClosingDate());
            AppendPair(buffer, QStringLiteral("Closed"), booleanWord(item->Closed()));
            AppendPair(buffer, QStringLiteral("Highest Bid"), booleanWord(highestBidOf(*item)));
        }
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("not enough memory to write the list");
        return false;
    }
    QString failure;
    const bool saved = replaceWith(fileName, buffer, failure);
    // On success failure is still empty, so the caller's error text is cleared.
    if (error)
        *error = failure;
    return saved;
}

WatchListFile::LoadResult WatchListFile::LoadAuctions(const QString& fileName,
                                                      WatchSettings& settings,
                                                      AuctionCollection& items, QString* error) {
    const QFileInfo info(fileName);
    // A dangling symbolic link does not exist but is a link, so it goes on to the regular-file
    // check and is reported as unreadable, not as missing.
    if (!info.exists() && !info.isSymLink())
        return LoadResult::NoFile;
    // A FIFO would block the start and a device would never end.
    if (!info.isFile()) {
        if (error)
            *error = info.isDir() ? QStringLiteral("it is a folder")
                                  : QStringLiteral("it is not a regular file");
        return LoadResult::Unreadable;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return LoadResult::Unreadable;
    }
    // Read in place where the file can be mapped: a large list is not copied first.
    QByteArray copy;
    QByteArrayView bytes;
    // An empty file is not mapped and goes through readAll, which gives no bytes and so an
    // Incomplete result. The view stays valid only while file and copy live, which covers the call
    // to readAuctions.
    if (const uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        bytes = QByteArrayView(mapped, file.size());
    } else {
        copy = file.readAll();
        bytes = copy;
    }

    return readAuctions(bytes, settings, items);
}

WatchListFile::LoadResult WatchListFile::readAuctions(QByteArrayView bytes, WatchSettings& settings,
                                                      AuctionCollection& items) {
    LineReader reader(bytes);
    try {
        readSettings(reader, settings);
        // A count of zero or less reads no items.
        const qint32 count = toWhole(valueOf(reader));
        const AuctionItem* previous = nullptr;
        // Items are added as they are read, so after a read error the collection and settings keep
        // everything read before it.
        for (qint32 i = 1; i <= count; ++i) {
            auto item = readItem(reader, previous);
            previous = item.get();
            items.Add(std::move(item));
        }
        // Lines left after the last item mean the count is wrong: taking what was read as the
        // whole list would drop the rest at the next save.
        if (!reader.atEnd())
            return LoadResult::Incomplete;
    } catch (const ReadError&) {
        return LoadResult::Incomplete;
    }
    return LoadResult::Complete;
}
