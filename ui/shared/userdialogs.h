// The modal dialogs the window runs: the file dialogs, the message box and the error box.
//
// The window reaches them only through this interface, so that tests can answer them in
// advance; SystemDialogs is the real thing.
#pragma once

#include "commands/windowoperations.h"

#include <QString>

#include <optional>

class QWidget;

namespace veltrum {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // OpenDialog1 or SaveDialog1: the chosen path, or nothing when the user cancels.
    virtual std::optional<QString> chooseFile(QWidget* parent, FileDialog dialog) = 0;
    // A message with an OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A question with はい and いいえ, いいえ the default (Enter and Escape take it); true
    // for はい.
    virtual bool askYesNo(QWidget* parent, const QString& question) = 0;
    // The application's error box: an error icon, the message and OK.
    virtual void showError(QWidget* parent, const QString& text) = 0;
};

// The file dialogs open in the folder of the file chosen last, remembered across runs in the
// user's settings (QSettings under the application's organisation and name), and in the
// program's current folder the first time or when that folder is gone.
class SystemDialogs : public UserDialogs {
public:
    std::optional<QString> chooseFile(QWidget* parent, FileDialog dialog) override;
    void showMessage(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& question) override;
    void showError(QWidget* parent, const QString& text) override;

    // Where the next file dialog opens.
    static QString startFolder();

private:
    static void rememberFolderOf(const QString& chosenFile);
};

// The title of message and error boxes: the application's display name.
QString applicationTitle();

} // namespace veltrum
