/*
 * Compiles an XPath expression with libxml2 into a query whose copies share the compiled form,
 * which is freed with the last copy.
 */
#include "XPathQuery.h"

#include "LibXml.h"

#include <libxml/xpath.h>

std::optional<XPathQuery> XPathQuery::compile(const QString& expression, QString& fault) {
    LibXml::initialise();
    // Clears any stale error so that a failure reports this compile's own reason.
    LibXml::takeLastError();
    const QByteArray utf8 = expression.toUtf8();
    xmlXPathCompExprPtr compiled =
        xmlXPathCompile(reinterpret_cast<const xmlChar*>(utf8.constData()));
    if (!compiled) {
        const QString reason = LibXml::takeLastError();
        fault = QStringLiteral("bad XPath \"%1\": %2")
                    .arg(expression, reason.isEmpty() ? QStringLiteral("not XPath 1.0") : reason);
        return std::nullopt;
    }
    XPathQuery query;
    query.m_expression = expression;
    query.m_compiled.reset(compiled, xmlXPathFreeCompExpr);
    return query;
}
