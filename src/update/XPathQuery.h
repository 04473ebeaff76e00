#pragma once

#include <QString>
#include <memory>
#include <optional>

struct _xmlXPathCompExpr;

// An XPath 1.0 expression compiled once, when its site file is read, and evaluated against
// every page of the site.
class XPathQuery {
public:
    // nullopt and a one-line reason when the expression is not valid XPath 1.0.
    static std::optional<XPathQuery> compile(const QString& expression, QString& fault);

    QString expression() const { return m_expression; }
    _xmlXPathCompExpr* compiled() const { return m_compiled.get(); }

private:
    QString m_expression;
    std::shared_ptr<_xmlXPathCompExpr> m_compiled;
};
