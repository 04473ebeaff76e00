#include "MessageBoxPrompter.h"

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

Prompter::Answer MessageBoxPrompter::MsgBox(const QString& text, Buttons buttons, Icon icon,
                                            const QString& title) {
    QMessageBox box(owner());
    box.setWindowTitle(titleOrDefault(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                        : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<QString> MessageBoxPrompter::InputBox(const QString& prompt, const QString& title,
                                                    const QString& defaultText) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(titleOrDefault(title));
    dialog.setLabelText(prompt);
    // The prompt label must never interpret markup.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(defaultText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
