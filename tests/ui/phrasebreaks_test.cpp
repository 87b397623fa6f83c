// Messages wrap between phrases: laid out at any width that holds their longest phrase, every
// line starts where a phrase does.
#include "ui/main/startup.h"
#include "ui/shared/fonts.h"
#include "ui/shared/phrasebreaks.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QSet>
#include <QTest>
#include <QTextLayout>

class PhraseBreaksTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first row, so the application is set up before any font is measured.
    void initTestCase() { veltrum::startApplication(*qApp); }
    void linesStartAtPhrases_data();
    void linesStartAtPhrases();
};

void PhraseBreaksTest::linesStartAtPhrases_data() {
    QTest::addColumn<QString>("phrases"); // the message with '|' where a line may start
    QTest::newRow("count") << "中止しました。|それまでに|1234個の|解が|見つかりました。";
    QTest::newRow("saved") << "保存を|中止しました。|ファイルは|元のままです。";
    QTest::newRow("bracket and particle") << "2行目 |12文字目: |等号|（＝）がありません。";
    QTest::newRow("failure") << "探索を|続けられませんでした|（メモリが|足りません）。";
}

void PhraseBreaksTest::linesStartAtPhrases() {
    QFETCH(QString, phrases);
    const QString text = QString(phrases).remove(u'|');
    // Collects the offsets in the plain message where a line may start. The "saved" row has
    // phrases of 3, 7, 5 and 7 characters, which gives 0, 3, 10, 15 and 22; the last is the end of
    // the text.
    QSet<int> starts{0};
    int at = 0;
    for (const QString& phrase : phrases.split(u'|')) {
        at += int(phrase.size());
        starts << at;
    }
    const QFont font = veltrum::fonts::proportionalGothic(14);
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& phrase : phrases.split(u'|')) {
        widest = std::max(widest, metrics.horizontalAdvance(phrase));
    }

    const QString shown = veltrum::keepPhrasesWhole(text);
    // The joiners must be the only change: taking them out has to give back the message exactly.
    QCOMPARE(QString(shown).remove(veltrum::wordJoiner), text);
    // Starts just above the widest phrase, since a narrower line could not hold it whole, and goes
    // up in steps of 3 to about the width of the full message on one line.
    for (qreal width = widest + 1; width < metrics.horizontalAdvance(text) + 2; width += 3) {
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap); // as a QLabel with word wrap
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where this line ends, so it has to be set before createLine is
            // asked for the next one.
            line.setLineWidth(width);
            // The line's start in the message as written.
            const int start = int(shown.left(line.textStart()).remove(veltrum::wordJoiner).size());
            // textStart counts the joiners as well, so they were removed from the text before the
            // line to make the offset comparable with those in starts.
            QVERIFY2(starts.contains(start),
                     qPrintable(QStringLiteral("width %1: a line starts at 「%2」")
                                    .arg(width)
                                    .arg(text.mid(start))));
        }
        layout.endLayout();
    }
}

QTEST_MAIN(PhraseBreaksTest)
#include "phrasebreaks_test.moc"
