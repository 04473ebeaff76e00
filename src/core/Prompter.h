#pragma once

#include <QString>
#include <optional>

// Message boxes and input boxes. The real form shows modal dialogs; tests script the answers.
// Texts are always shown as plain text: they may come from web pages.
class Prompter {
public:
    enum class Buttons { Ok, OkCancel };
    enum class Icon { None, Exclamation };
    enum class Answer { Ok, Cancel };

    static QString applicationTitle() { return QStringLiteral("Gavelry"); }

    virtual ~Prompter() = default;
    // An empty title stands for the application's title.
    virtual Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok,
                          Icon icon = Icon::None, const QString& title = {}) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title = {},
                                            const QString& defaultText = {}) = 0;
};
