#pragma once

#include <QString>
#include <stdexcept>

// An error raised by an operation and caught by whoever answers for it. The number follows the
// classic runtime error numbers so a failing start can report "number: description".
class AppError : public std::runtime_error {
public:
    enum Number {
        InvalidProcedureCall = 5,
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        InvalidPropertyValue = 380,
        ObjectRequired = 424,
    };

    AppError(Number number, const QString& description);

    Number number() const { return m_number; }
    QString description() const { return QString::fromUtf8(what()); }

private:
    Number m_number;
};
