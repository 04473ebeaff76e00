/*
 * Tests the scrolling arithmetic apart from any widget, then the Marquee widget itself.
 * MarqueeScroll takes a measuring function, a strip width and some text. Each tick moves the text
 * block one pixel left. Once the block has wholly left the strip, it restarts at the right edge
 * and reports FinishedDisplay, or PassEnded if it swapped in queued text. The widget test checks
 * that Marquee raises those pass ends and clicks as signals, and that it measures and draws its
 * text unrendered.
 */
#include "Marquee.h"
#include "MarqueeScroll.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Eight pixels a character, the widest line counting.
int measure(const QString& text) {
    // Lines split on CRLF, so "abc\r\nabcdef" measures 6 × 8 = 48.
    qsizetype widest = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        widest = qMax(widest, line.size());
    return int(widest * 8);
}

} // namespace

class TestMarqueeScroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstPassStartsAtTheLeftEdge();
    void textChangeKeepsThePosition();
    void queuedTextIsTakenSilentlyAtPassEnd();
    void finishedDisplayEverySecondPassWhenRequeued();
    void widgetRaisesItsEventsAndDrawsPlainText();
};

void TestMarqueeScroll::firstPassStartsAtTheLeftEdge() {
    MarqueeScroll scroll(measure);
    scroll.setStripWidth(100);
    scroll.setText(QStringLiteral("abc\r\nabcdef")); // 48 pixels wide
    QCOMPARE(scroll.position(), 0);
    // The position starts at 0 and drops one per tick, reaching -47 after 47 ticks.
    for (int i = 1; i < 48; ++i)
        QCOMPARE(scroll.tick(), MarqueeScroll::TickResult::Moved);
    QCOMPARE(scroll.position(), -47);
    // The 48th step takes the block wholly beyond the left edge: it re-enters from the right.
    QCOMPARE(scroll.tick(), MarqueeScroll::TickResult::FinishedDisplay);
    QCOMPARE(scroll.position(), 100);
    // A later pass starts at 100 and must reach -48, which takes 148 ticks: 147 moves and then the
    // end.
    for (int i = 0; i < 147; ++i)
        QCOMPARE(scroll.tick(), MarqueeScroll::TickResult::Moved);
    QCOMPARE(scroll.tick(), MarqueeScroll::TickResult::FinishedDisplay);
}

void TestMarqueeScroll::textChangeKeepsThePosition() {
    MarqueeScroll scroll(measure);
    scroll.setStripWidth(100);
    scroll.setText(QStringLiteral("abcdefgh"));
    for (int i = 0; i < 10; ++i)
        scroll.tick();
    // Changing the text mid-pass keeps the position at -10 but remeasures at once: 18 characters
    // are 144 pixels.
    scroll.setText(QStringLiteral("a much longer text"));
    QCOMPARE(scroll.position(), -10);
    QCOMPARE(scroll.text(), QStringLiteral("a much longer text"));
    QCOMPARE(scroll.blockWidth(), 18 * 8);
}

void TestMarqueeScroll::queuedTextIsTakenSilentlyAtPassEnd() {
    MarqueeScroll scroll(measure);
    scroll.setStripWidth(20);
    scroll.setText(QStringLiteral("a"));
    scroll.setNextDisplayString(QStringLiteral("next"));
    // The 8-pixel block leaves the 20-pixel strip on the 8th tick. Because text is queued, that
    // end is PassEnded, the queued text replaces the old one and the queue empties.
    for (int i = 0; i < 7; ++i)
        scroll.tick();
    QCOMPARE(scroll.text(), QStringLiteral("a"));
    QCOMPARE(scroll.tick(), MarqueeScroll::TickResult::PassEnded);
    QCOMPARE(scroll.text(), QStringLiteral("next"));
    QVERIFY(!scroll.queued());
    QCOMPARE(scroll.position(), 20);
}

void TestMarqueeScroll::finishedDisplayEverySecondPassWhenRequeued() {
    MarqueeScroll scroll(measure);
    scroll.setStripWidth(10);
    scroll.setText(QStringLiteral("ab"));
    scroll.setNextDisplayString(QStringLiteral("ab"));
    QList<MarqueeScroll::TickResult> ends;
    // A pass that ends with text queued reports PassEnded and empties the queue, so the next pass
    // ends as FinishedDisplay. Requeuing at that point makes the two alternate. The 200-tick cap
    // only stops a failing run.
    for (int i = 0; i < 200 && ends.size() < 6; ++i) {
        const auto result = scroll.tick();
        if (result == MarqueeScroll::TickResult::Moved)
            continue;
        ends << result;
        if (result == MarqueeScroll::TickResult::FinishedDisplay)
            scroll.setNextDisplayString(QStringLiteral("ab")); // what the ticker's handler does
    }
    using R = MarqueeScroll::TickResult;
    QCOMPARE(ends, QList<R>({R::PassEnded, R::FinishedDisplay, R::PassEnded, R::FinishedDisplay,
                             R::PassEnded, R::FinishedDisplay}));
}

void TestMarqueeScroll::widgetRaisesItsEventsAndDrawsPlainText() {
    Marquee marquee;
    marquee.resize(50, 30);
    QVERIFY(marquee.font().fixedPitch());
    QCOMPARE(marquee.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(marquee.palette().color(QPalette::Window), QColor(Qt::black));
    // The markup is measured and drawn as plain characters, so the block width is the raw string's
    // advance.
    marquee.setText(QStringLiteral("<b>x</b>"));
    QSignalSpy finished(&marquee, &Marquee::FinishedDisplay);
    QSignalSpy clicked(&marquee, &Marquee::Click);
    const int width = marquee.scrollState().blockWidth();
    QCOMPARE(width, marquee.fontMetrics().horizontalAdvance(QStringLiteral("<b>x</b>")));
    // The first pass starts at 0, so exactly width ticks end it once.
    for (int i = 0; i < width; ++i)
        marquee.tick();
    QCOMPARE(finished.count(), 1);
    marquee.show();
    QVERIFY(QTest::qWaitForWindowExposed(&marquee));
    QTest::mouseClick(&marquee, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    const QImage shot = marquee.grab().toImage();
    // After that pass the text restarts at the right edge, 50, so the left corner shows only the
    // black background.
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
}

QTEST_MAIN(TestMarqueeScroll)
#include "tst_marqueescroll.moc"
