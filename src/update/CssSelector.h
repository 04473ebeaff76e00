#pragma once

#include <QString>
#include <optional>

// Translates the CSS selectors a site file may use into XPath 1.0 over a parsed HTML page.
// The subset: type and *, #id, .class, [attr], [attr=v], [attr~=v], [attr^=v], [attr$=v],
// [attr*=v], the descendant (space) and child (>) combinators, lists with ",", :first-child
// and :nth-child(n) for a whole number n. Anything else is refused with a reason.
class CssSelector {
public:
    static std::optional<QString> toXPath(const QString& selector, QString& fault);
    // A string literal of XPath 1.0 holding exactly this text, quotes included.
    static QString literal(const QString& text);
};
