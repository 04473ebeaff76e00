#pragma once

#include <QString>
#include <QStringView>
#include <memory>

class XPathQuery;
struct _xmlDoc;

// A page parsed as a browser would read it: broken markup recovered, attributes quoted or not,
// names in any letter case, entities decoded. Nothing is fetched while parsing: no network,
// no external entities.
class HtmlDocument {
public:
    explicit HtmlDocument(QStringView page);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // The first non-empty text the query selects, in document order: an element's text with
    // each tag read as a space, an attribute's or a text node's value, or the query's string,
    // number or boolean result. With an attribute name, that attribute of each selected
    // element instead. White space is left as it stands.
    QString first(const XPathQuery& query, const QString& attribute = {}) const;

private:
    std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> m_document;
};
