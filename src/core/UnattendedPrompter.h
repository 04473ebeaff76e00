#pragma once

#include "Prompter.h"

// The answers of a run with nobody at the screen (benchmarks, tools): every message is taken as
// read, every question is cancelled.
class UnattendedPrompter : public Prompter {
public:
    Answer MsgBox(const QString&, Buttons, Icon, const QString&) override { return Answer::Ok; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};
