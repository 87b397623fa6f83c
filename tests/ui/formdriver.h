// Drives a shown main window through its widgets, found by their names.
#pragma once

#include "scripteddialogs.h"
#include "ui/main/mainwindow.h"
#include "ui/main/startup.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace veltrum::testing {

class FormDriver {
public:
    FormDriver() : form(&dialogs) {
        form.show();
        exposed = QTest::qWaitForWindowExposed(&form);
    }

    template <class Widget> Widget* find(const QString& name) const {
        auto* widget = form.findChild<Widget*>(name);
        if (!widget) {
            qFatal("no control named %s", qPrintable(name));
        }
        return widget;
    }
    QPlainTextEdit* memo(int n) const {
        return find<QPlainTextEdit>(QStringLiteral("Memo%1").arg(n));
    }
    QPushButton* button(int n) const {
        return find<QPushButton>(QStringLiteral("Button%1").arg(n));
    }
    QString memoText(int n) const { return memo(n)->toPlainText(); }

    // Types the problem as a user would paste it into Memo1.
    void setProblem(const QString& text) const { memo(1)->setPlainText(text); }
    void click(const QString& buttonName) const {
        QTest::mouseClick(find<QPushButton>(buttonName), Qt::LeftButton);
    }
    void solve(const QString& problem) const {
        setProblem(problem);
        click(QStringLiteral("Button1"));
    }

    // Button1 .. Button10 as '1' (enabled) and '0' (disabled), Button1 first.
    QString buttonStates() const {
        QString states;
        for (int n = 1; n <= 10; ++n) {
            states += button(n)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        }
        return states;
    }
    // Button4 .. Button7 alone.
    QString navigationStates() const { return buttonStates().mid(3, 4); }

    ScriptedDialogs dialogs;
    TForm1 form;
    bool exposed = false;
};

// Sets up the application as the program does at start-up.
inline void startLikeTheProgram() {
    startApplication(*qApp);
}

} // namespace veltrum::testing
