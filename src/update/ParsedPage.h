#pragma once

#include "HtmlDocument.h"
#include "PageSkeleton.h"

#include <QString>
#include <memory>

// One fetched page as the fields of an item are read from it: its text, and its parsed
// document (of the page's skeleton), made the first time a field asks for it and then shared by
// every field.
class ParsedPage {
public:
    // text must be valid UTF-16 (no lone surrogates).
    explicit ParsedPage(QString text) : m_text(std::move(text)) {}

    const QString& text() const { return m_text; }
    const HtmlDocument& document() const {
        if (!m_document)
            m_document = std::make_unique<HtmlDocument>(PageSkeleton::of(m_text));
        return *m_document;
    }
    bool parsed() const { return m_document != nullptr; }

private:
    QString m_text;
    mutable std::unique_ptr<HtmlDocument> m_document;
};
