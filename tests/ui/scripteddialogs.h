// Dialogs answered in advance, and the messages and errors the window showed, for the tests.
#pragma once

#include "ui/userdialogs.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace veltrum::testing {

class ScriptedDialogs : public UserDialogs {
public:
    // Answers file dialogs from fileAnswers in turn; an empty answer, or none left, cancels.
    std::optional<QString> chooseFile(QWidget*, FileDialog dialog) override {
        dialogsRun.push_back(dialog);
        const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void showError(QWidget*, const QString& text) override { errors << text; }

    QStringList fileAnswers;
    std::vector<FileDialog> dialogsRun;
    QStringList messages;
    QStringList errors;
};

} // namespace veltrum::testing
