#pragma once

#include "Prompter.h"

class QWidget;

// Modal Qt dialogs; every text is shown as plain text.
class MessageBoxPrompter : public Prompter {
public:
    // The program is ending: the open boxes close (as Cancel) and no new box opens; a message
    // box answers its default, an input box Cancel.
    void dismissAll();
    bool dismissed() const { return m_dismissed; }

    Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

private:
    static QWidget* owner();

    bool m_dismissed = false;
};
