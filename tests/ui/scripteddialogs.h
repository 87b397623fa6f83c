// Dialogs answered in advance, and the messages and errors the window showed, for the tests.
#pragma once

#include "ui/shared/userdialogs.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStringList>

#include <optional>
#include <vector>

namespace veltrum::testing {

class ScriptedDialogs : public UserDialogs {
public:
    // Answers file dialogs from fileAnswers in turn; an empty answer, or none left, cancels.
    std::optional<QString> chooseFile(QWidget*, FileDialog dialog) override {
        noteCursor();
        dialogsRun.push_back(dialog);
        const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }
    void showMessage(QWidget*, const QString& text) override {
        noteCursor();
        messages << text;
    }
    // Answers from answers in turn; with none left, yes, so that a test that writes over its
    // own files need not say so.
    bool askYesNo(QWidget*, const QString& question) override {
        noteCursor();
        questions << question;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void showError(QWidget*, const QString& text) override {
        noteCursor();
        errors << text;
    }

    QStringList fileAnswers;
    std::vector<FileDialog> dialogsRun;
    QStringList messages;
    QList<bool> answers;
    QStringList questions;
    QStringList errors;
    // The program's cursor while each dialog ran; -1 where none was set over the windows'.
    QList<int> cursors;

private:
    void noteCursor() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursors << (cursor ? int(cursor->shape()) : -1);
    }
};

} // namespace veltrum::testing
