// The question the program asks before replacing a file or saving a stale report: worded in
// Japanese, and no unless the user picks はい.
#include "formdriver.h"
#include "ui/shared/userdialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class QuestionBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { veltrum::testing::startLikeTheProgram(); }
    void answers_data();
    void answers();
};

void QuestionBoxTest::answers_data() {
    QTest::addColumn<QString>("action"); // "enter", "escape", "yes", "no"
    QTest::addColumn<bool>("answer");
    QTest::newRow("Enter takes the default, no") << "enter" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("はい clicked") << "yes" << true;
    QTest::newRow("いいえ clicked") << "no" << false;
}

void QuestionBoxTest::answers() {
    QFETCH(QString, action);
    QFETCH(bool, answer);
    QStringList captions;
    QString text;
    // askYesNo blocks until the box is answered, so the reply has to be queued first; the timer
    // then fires inside the box's own event loop. Capturing locals by reference works because they
    // outlive that call.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            qWarning("no question box");
            return;
        }
        // The wording is copied before any key or click, as the answer closes the box.
        text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            captions << button->text();
        }
        if (action == QLatin1String("enter")) {
            // The key goes to the box and not to a button, so the default button decides the
            // result.
            QTest::keyClick(box, Qt::Key_Return);
        } else if (action == QLatin1String("escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            // Buttons are found by their standard role, so a wrong caption shows up only in the
            // caption check.
            box->button(action == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No)
                ->click();
        }
    });
    veltrum::SystemDialogs dialogs;
    QCOMPARE(dialogs.askYesNo(nullptr, QStringLiteral("置き換えますか？")), answer);
    QCOMPARE(text, QStringLiteral("置き換えますか？"));
    // Sorting makes the check independent of the order in which the box lists its buttons; い sorts
    // before は.
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));
}

QTEST_MAIN(QuestionBoxTest)
#include "questionbox_test.moc"
