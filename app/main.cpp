// Starts the application, creates the main window (with its hidden about box) and runs the
// message loop until the window is closed. The program always ends with exit code 0.
#include "ui/exceptionmessage.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"
#include "ui/userdialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    try {
        veltrum::startApplication(app);

        veltrum::TForm1 Form1;
        Form1.show();
        QApplication::exec();
    } catch (...) {
        veltrum::SystemDialogs().showError(nullptr,
                                           veltrum::exceptionMessage(std::current_exception()));
    }
    return 0;
}
