// What the program sets up before it creates its window: the application's name and icon, the
// stand-in fonts, and Qt's own texts in Japanese.
#pragma once

#include <QString>

class QApplication;
class QCoreApplication;

namespace veltrum {

// Call once, right after the QApplication is made and before any window exists.
void startApplication(QApplication& app);

// Loads Qt's Japanese translations (the file dialogs, the memos' context menu, the standard
// buttons) from `folder`, Qt's translations folder unless given. False when the file is not
// there or unreadable: Qt's texts then stay in English and everything else works as before.
bool loadQtTranslations(QCoreApplication& app, const QString& folder = {});

} // namespace veltrum
