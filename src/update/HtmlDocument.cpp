/*
 * Wraps libxml2's HTML parser and XPath engine. The constructor converts the page to UTF-8 and
 * parses it once; first then evaluates a compiled query over that tree and returns the text of its
 * first useful result. m_document owns the tree and frees it with xmlFreeDoc. When the parser
 * returns no document, m_document stays null and every query gives empty text.
 */
#include "HtmlDocument.h"

#include "LibXml.h"
#include "XPathQuery.h"

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

namespace {

// RECOVER parses broken markup rather than giving up, NOERROR and NOWARNING silence reports, NONET
// refuses network access, and IGNORE_ENC lets the "UTF-8" passed below override any encoding the
// page declares.
constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                              HTML_PARSE_NONET | HTML_PARSE_COMPACT | HTML_PARSE_IGNORE_ENC;

QString fromXml(const xmlChar* text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

void freeDocument(_xmlDoc* document) {
    if (document)
        xmlFreeDoc(document);
}

_xmlDoc* parse(QStringView page) {
    LibXml::initialise();
    const QByteArray utf8 = page.toUtf8();
    // The text is UTF-8 whatever the page's own <meta> says: it was decoded when fetched.
    _xmlDoc* document = htmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr,
                                       "UTF-8", kParseOptions);
    LibXml::takeLastError();
    return document;
}

// The text of an element and its descendants, each tag read as a space as in a pattern
// capture; comments are not text. Walks without recursion, as pages may nest deeply.
QString elementText(xmlNodePtr element) {
    QString text;
    // Example: <p>a<b>x</b>c</p> gives "a x c", with one space on entering b and one on leaving
    // it.
    xmlNodePtr node = element->children;
    while (node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
            text += fromXml(node->content);
        if (node->type == XML_ELEMENT_NODE) {
            text += u' ';
            if (node->children) {
                node = node->children;
                continue;
            }
        }
        while (node && !node->next && node != element) {
            node = node->parent;
            if (node != element)
                text += u' ';
        }
        if (!node || node == element)
            break;
        node = node->next;
    }
    return text;
}

QString nodeText(xmlNodePtr node, const QByteArray& attribute) {
    if (!attribute.isEmpty()) {
        if (node->type != XML_ELEMENT_NODE)
            return {};
        // An element without the attribute yields empty text, so resultText moves on to the next
        // selected node.
        xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute.constData()));
        const QString text = fromXml(value);
        xmlFree(value);
        return text;
    }
    switch (node->type) {
    case XML_ELEMENT_NODE:
        return elementText(node);
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: {
        xmlChar* value = xmlNodeGetContent(node);
        const QString text = fromXml(value);
        xmlFree(value);
        return text;
    }
    default:
        return {};
    }
}

QString resultText(xmlXPathObjectPtr result, const QByteArray& attribute) {
    switch (result->type) {
    case XPATH_NODESET:
        if (result->nodesetval) {
            // Blank texts, such as the white space between tags, are skipped; the text found is
            // returned untrimmed.
            for (int i = 0; i < result->nodesetval->nodeNr; ++i)
                if (QString text = nodeText(result->nodesetval->nodeTab[i], attribute);
                    !text.trimmed().isEmpty())
                    return text;
        }
        return {};
    case XPATH_STRING:
        return fromXml(result->stringval);
    case XPATH_NUMBER:
        // NaN, as from number() over non-numeric text, is read as no result.
        return xmlXPathIsNaN(result->floatval) ? QString() : QString::number(result->floatval);
    case XPATH_BOOLEAN:
        return result->boolval ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

} // namespace

HtmlDocument::HtmlDocument(QStringView page) : m_document(parse(page), freeDocument) {}

HtmlDocument::~HtmlDocument() = default;

QString HtmlDocument::first(const XPathQuery& query, const QString& attribute) const {
    if (!m_document)
        return {};
    // A fresh context is made for each call, and both it and the result are freed before
    // returning.
    xmlXPathContextPtr context = xmlXPathNewContext(m_document.get());
    if (!context)
        return {};
    xmlXPathObjectPtr result = xmlXPathCompiledEval(query.compiled(), context);
    QString text;
    if (result)
        text = resultText(result, attribute.toLower().toUtf8());
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    LibXml::takeLastError();
    return text;
}
