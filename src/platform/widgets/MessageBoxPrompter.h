#pragma once

#include "Prompter.h"

class QWidget;

// Modal Qt dialogs; every text is shown as plain text.
class MessageBoxPrompter : public Prompter {
public:
    Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

private:
    static QWidget* owner();
};
