// SPDX-License-Identifier: GPL-3.0-or-later
// The memo as a log the program appends to: the newest line stays in view.
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"

class MemoTest : public QObject {
    Q_OBJECT

private slots:
    void newestLineIsShownFromItsStart();
    void buildLeavesItsLastLineInView();
};

namespace {
// The start of the memo's last line lies inside what the memo shows.
bool NewestLineStartShown(const Memo& memo)
{
    const QRect start = memo.cursorRect(QTextCursor(memo.document()->lastBlock()));
    return memo.viewport()->rect().contains(start);
}
}  // namespace

// Once a line wider than the memo has given it a horizontal scroll bar, and
// even after the user has scrolled sideways, every append shows the newest
// line from its left edge.
void MemoTest::newestLineIsShownFromItsStart()
{
    ProgramRun run;
    run.ShowMainWindow();
    Memo& memo = *Form1->Memo1;
    memo.AppendLine(QStringLiteral("-1,23456789012345E-5 -1,23456789012345E-5"));
    QVERIFY(memo.horizontalScrollBar()->maximum() > 0);
    memo.horizontalScrollBar()->setValue(memo.horizontalScrollBar()->maximum());
    for (int line = 1; line <= 12; ++line) {
        memo.AppendLine(QString::number(line));
        QCOMPARE(memo.horizontalScrollBar()->value(), 0);
        QVERIFY2(NewestLineStartShown(memo), qPrintable(QStringLiteral("after line %1").arg(line)));
    }
}

// The build appends its seven lines in one go, the first long enough to make
// the horizontal scroll bar appear, which is laid out only once the event
// loop runs: the view that then shrinks still shows the newest line.
void MemoTest::buildLeavesItsLastLineInView()
{
    ProgramRun run;
    run.ShowMainWindow();
    Memo& memo = *Form1->Memo1;
    QTest::keyClick(Form1->Button1, Qt::Key_Space);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(memo.Lines().size(), 8);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTest::qWait(50);
    QVERIFY(memo.horizontalScrollBar()->isVisible());
    QVERIFY(NewestLineStartShown(memo));
    QCOMPARE(memo.horizontalScrollBar()->value(), 0);
}

QTEST_MAIN(MemoTest)
#include "memo_test.moc"
