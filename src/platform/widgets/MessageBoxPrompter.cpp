/*
 * Shows message and input boxes as modal Qt dialogs owned by the active visible window, each
 * counted by a ModalScope while it runs. Once dismissAll sets the flag, it rejects the visible
 * dialogs, and every later or still-running box reports the dismissed answer.
 */
#include "MessageBoxPrompter.h"

#include "ModalScope.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

QString titleOrDefault(const QString& title) {
    return title.isEmpty() ? Prompter::applicationTitle() : title;
}

} // namespace

QWidget* MessageBoxPrompter::owner() {
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

void MessageBoxPrompter::dismissAll() {
    m_dismissed = true;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
}

Prompter::Answer MessageBoxPrompter::MsgBox(const QString& text, Buttons buttons, Icon icon,
                                            const QString& title) {
    if (m_dismissed)
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    const ModalScope modal;
    QMessageBox box(owner());
    box.setWindowTitle(titleOrDefault(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                        : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // dismissAll may close this box from inside exec; checking the flag afterwards turns even an
    // Ok into Cancel.
    return box.exec() == QMessageBox::Ok && !m_dismissed ? Answer::Ok : Answer::Cancel;
}

std::optional<QString> MessageBoxPrompter::InputBox(const QString& prompt, const QString& title,
                                                    const QString& defaultText) {
    if (m_dismissed)
        return std::nullopt;
    const ModalScope modal;
    QInputDialog dialog(owner());
    dialog.setWindowTitle(titleOrDefault(title));
    dialog.setLabelText(prompt);
    // The prompt label must never interpret markup.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(defaultText);
    // Rejection and dismissal both give nullopt, so a caller sees the end of the program as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || m_dismissed)
        return std::nullopt;
    return dialog.textValue();
}
