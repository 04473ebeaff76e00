/*
 * Translates a CSS selector into one XPath 1.0 expression with a small hand-written parser.
 * Translator reads the text once with the cursor m_at: run reads comma-separated alternatives,
 * complex reads compounds joined by a space or ">", and compound reads a type followed by #id,
 * .class, [attribute] and :pseudo parts, turning each test into an XPath condition as it goes.
 * Only the first fault is kept, and run then reports it instead of a result. path and joined turn
 * the compounds into steps joined by "/" or "//", and the alternatives into a union joined by "|".
 */
#include "CssSelector.h"

#include <QList>
#include <QStringList>
#include <algorithm>

namespace {

bool isNameChar(QChar c) {
    // Any character from U+0080 up counts as part of a name, so non-ASCII ids and class names are
    // read whole.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

// Reads one selector text left to right; the first fault stops it.
class Translator {
public:
    explicit Translator(const QString& text) : m_text(text) {}

    std::optional<QString> run(QString& fault) {
        QList<QList<Compound>> alternatives;
        do {
            skipSpace();
            alternatives << complex();
            skipSpace();
        } while (m_fault.isEmpty() && take(u','));
        // Text left after the last alternative, such as the ")" in "a)", is refused rather than
        // dropped.
        if (m_fault.isEmpty() && m_at < m_text.size())
            m_fault = QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_at, 1));
        if (!m_fault.isEmpty()) {
            fault = QStringLiteral("unsupported selector \"%1\": %2").arg(m_text, m_fault);
            return std::nullopt;
        }
        return joined(alternatives);
    }

private:
    QChar peek() const { return m_at < m_text.size() ? m_text.at(m_at) : QChar(); }
    bool take(QChar c) {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    bool skipSpace() {
        const qsizetype start = m_at;
        while (peek().isSpace())
            ++m_at;
        return m_at > start;
    }
    // Only the first fault is kept, since later checks may fail merely because of it.
    void fail(const QString& why) {
        if (m_fault.isEmpty())
            m_fault = why;
    }

    // One element's tests: its type ("*" for any) and the conditions on it.
    struct Compound {
        QString type;
        QString id; // from "#id", when the compound has one
        QStringList conditions;
        bool child = false; // joined to the one before by ">"
    };

    static QString step(const Compound& compound) {
        QString text = compound.type;
        if (!compound.id.isEmpty())
            text += QStringLiteral("[@id=%1]").arg(CssSelector::literal(compound.id));
        for (const QString& condition : std::as_const(compound.conditions))
            text += u'[' + condition + u']';
        return text;
    }

    // A path starting at an element with an id starts from the page's index of ids, not a
    // walk over every element.
    static QString path(const QList<Compound>& compounds) {
        QString text;
        for (qsizetype i = 0; i < compounds.size(); ++i) {
            const Compound& compound = compounds.at(i);
            if (i == 0 && !compound.id.isEmpty()) {
                QStringList conditions = compound.conditions;
                // After id() the type cannot be a name test, so it becomes a self:: condition:
                // "div#main > p" becomes id('main')[self::div]/p.
                if (compound.type != u'*')
                    conditions.prepend(QStringLiteral("self::") + compound.type);
                text = QStringLiteral("id(%1)").arg(CssSelector::literal(compound.id));
                for (const QString& condition : std::as_const(conditions))
                    text += u'[' + condition + u']';
                continue;
            }
            // ">" gives a child step "/" and a space gives a descendant step "//". The first
            // compound has child set to false, so "div p" becomes //div//p.
            text += (compound.child ? QStringLiteral("/") : QStringLiteral("//")) + step(compound);
        }
        return text;
    }

    static QString joined(const QList<QList<Compound>>& alternatives) {
        QStringList parts;
        for (const QList<Compound>& compounds : alternatives)
            parts << path(compounds);
        return parts.join(QStringLiteral(" | "));
    }

    // compound (combinator compound)*
    QList<Compound> complex() {
        QList<Compound> path = {compound()};
        while (m_fault.isEmpty()) {
            // Spaces are noted before looking for a combinator, so "a > b" and "a>b" both take the
            // child branch, while a bare space before another compound means a descendant.
            const bool spaced = skipSpace();
            if (take(u'>')) {
                skipSpace();
                path << compound();
                path.last().child = true;
            } else if (peek() == u'+' || peek() == u'~') {
                fail(QStringLiteral("the \"%1\" combinator is not supported").arg(peek()));
            } else if (spaced && !peek().isNull() && peek() != u',') {
                path << compound();
            } else {
                break;
            }
        }
        return path;
    }

    Compound compound() {
        Compound found;
        // The type is "*" or a lowered name, so "DIV" and "div" give the same step. With neither,
        // the type is set to "*" below, after the other tests are read.
        if (take(u'*'))
            found.type = QStringLiteral("*");
        else if (isNameChar(peek()))
            found.type = name().toLower();
        for (bool more = true; more && m_fault.isEmpty();) {
            if (take(u'#')) {
                const QString id = required();
                // Only the first id feeds id() in path; a second one, as in "#a#b", becomes an
                // ordinary @id condition.
                if (found.id.isEmpty())
                    found.id = id;
                else
                    found.conditions << QStringLiteral("@id=%1").arg(CssSelector::literal(id));
            } else if (take(u'.'))
                found.conditions << classTest(QStringLiteral("@class"), required());
            else if (take(u'['))
                found.conditions << attribute();
            else if (take(u':'))
                found.conditions << pseudoClass();
            else
                more = false;
        }
        // A compound with no test at all, as in "a >" or ", b", is a fault naming the character
        // that stopped it, or the end of the text.
        if (found.type.isEmpty() && found.id.isEmpty() && found.conditions.isEmpty())
            fail(peek().isNull() ? QStringLiteral("a selector is missing")
                                 : QStringLiteral("unexpected \"%1\"").arg(peek()));
        if (found.type.isEmpty())
            found.type = QStringLiteral("*");
        return found;
    }

    QString name() {
        const qsizetype start = m_at;
        while (isNameChar(peek()))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }

    QString required() {
        QString text = name();
        if (text.isEmpty())
            fail(QStringLiteral("a name is missing"));
        return text;
    }

    // The plain contains() first: it is cheap and turns away almost every element before the
    // exact test for a whole word.
    static QString classTest(const QString& attribute, const QString& word) {
        // For ".note" the class "notes" passes the first contains() but fails the test against '
        // note ' inside the padded, space-normalised attribute.
        return QStringLiteral(
                   "contains(%1, %2) and contains(concat(' ', normalize-space(%1), ' '), %3)")
            .arg(attribute, CssSelector::literal(word), CssSelector::literal(u' ' + word + u' '));
    }

    QString attribute() {
        skipSpace();
        const QString attr = QStringLiteral("@") + required().toLower();
        skipSpace();
        if (take(u']'))
            return attr;
        QChar op;
        // op stays null for a plain "="; otherwise the character before "=" is the operator, as
        // the "^" of "^=".
        if (!take(u'=')) {
            op = peek();
            ++m_at;
            if (!take(u'='))
                fail(QStringLiteral("unknown attribute operator"));
        }
        skipSpace();
        const QString value = attributeValue();
        skipSpace();
        if (!take(u']'))
            fail(QStringLiteral("\"]\" is missing"));
        const QString v = CssSelector::literal(value);
        if (op.isNull())
            return QStringLiteral("%1=%2").arg(attr, v);
        switch (op.unicode()) {
        case u'~':
            return classTest(attr, value);
        case u'^':
            return QStringLiteral("starts-with(%1, %2)").arg(attr, v);
        // XPath 1.0 has no ends-with, so the tail is cut from the attribute: for @href 'a.pdf' and
        // the value '.pdf' this is substring(@href, 5 - 4 + 1) = '.pdf'.
        case u'$':
            return QStringLiteral("substring(%1, string-length(%1) - string-length(%2) + 1) = %2")
                .arg(attr, v);
        case u'*':
            return QStringLiteral("contains(%1, %2)").arg(attr, v);
        default:
            fail(QStringLiteral("the attribute operator \"%1=\" is not supported").arg(op));
            return {};
        }
    }

    QString attributeValue() {
        const QChar quote = peek();
        // An unquoted value must be a name. A quoted value runs to the next matching quote with no
        // escapes, so it may hold spaces and the other kind of quote.
        if (quote != u'"' && quote != u'\'')
            return required();
        ++m_at;
        const qsizetype end = m_text.indexOf(quote, m_at);
        if (end < 0) {
            fail(QStringLiteral("a quote is not closed"));
            m_at = m_text.size();
            return {};
        }
        const QString value = m_text.mid(m_at, end - m_at);
        m_at = end + 1;
        return value;
    }

    QString pseudoClass() {
        const QString which = required().toLower();
        if (which == QStringLiteral("first-child"))
            return QStringLiteral("not(preceding-sibling::*)");
        if (which != QStringLiteral("nth-child") || !take(u'(')) {
            fail(QStringLiteral("\":%1\" is not supported").arg(which));
            return {};
        }
        skipSpace();
        const qsizetype start = m_at;
        while (peek().isDigit())
            ++m_at;
        bool ok = false;
        // Only digits are read: "-1" leaves no digits and fails, and "2n+1" stops at "n" where ")"
        // is required, so it fails too.
        const int n = m_text.mid(start, m_at - start).toInt(&ok);
        skipSpace();
        if (!ok || n < 1 || !take(u')')) {
            fail(QStringLiteral(":nth-child takes a whole number from 1"));
            return {};
        }
        // :nth-child(3) becomes count(preceding-sibling::*) = 2, since n counts from 1 and only
        // element siblings are counted.
        return QStringLiteral("count(preceding-sibling::*) = %1").arg(n - 1);
    }

    // A reference to the caller's selector, so a Translator must not outlive that string; toXPath
    // uses it at once.
    const QString& m_text;
    qsizetype m_at = 0;
    QString m_fault;
};

} // namespace

std::optional<QString> CssSelector::toXPath(const QString& selector, QString& fault) {
    return Translator(selector).run(fault);
}

// XPath 1.0 string literals have no escapes, so the quote the text lacks is used. When the text
// holds both, it is split at each ' and rejoined with concat: a'b"c becomes concat('a', "'",
// 'b"c').
QString CssSelector::literal(const QString& text) {
    if (!text.contains(u'\''))
        return u'\'' + text + u'\'';
    if (!text.contains(u'"'))
        return u'"' + text + u'"';
    QStringList parts;
    for (const QString& piece : text.split(u'\''))
        parts << u'\'' + piece + u'\'';
    return QStringLiteral("concat(") + parts.join(QStringLiteral(", \"'\", ")) + u')';
}
