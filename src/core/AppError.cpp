/*
 * Keeps the description as the runtime_error message, with the number beside it.
 */
#include "AppError.h"

AppError::AppError(Number number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number) {}
