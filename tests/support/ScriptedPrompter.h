#pragma once

#include "Prompter.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Records every box and answers it from a script; unscripted boxes are answered with OK and an
// empty input. onShow runs while a box is "open", to act as events arriving meanwhile.
class ScriptedPrompter : public Prompter {
public:
    struct Box {
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        bool input = false;
    };

    QList<Box> shown;
    QList<Answer> answers;
    QList<std::optional<QString>> inputs;
    std::function<void()> onShow;

    Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override {
        shown.append({text, title.isEmpty() ? applicationTitle() : title, buttons, icon, false});
        runOnShow();
        return answers.isEmpty() ? Answer::Ok : answers.takeFirst();
    }

    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString&) override {
        shown.append({prompt, title.isEmpty() ? applicationTitle() : title, Buttons::OkCancel,
                      Icon::None, true});
        runOnShow();
        return inputs.isEmpty() ? std::optional<QString>(QString()) : inputs.takeFirst();
    }

private:
    void runOnShow() {
        if (onShow)
            onShow();
    }
};
