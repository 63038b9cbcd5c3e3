// SPDX-License-Identifier: GPL-3.0-or-later
// The program on the desktop: its help menu's licence and About Qt items,
// its icon on every window, its desktop file name, and Qt's standard
// dialogs in Russian.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "magcirc_identity.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/ModalDialogs.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/desktop/Desktop.h"
#include "ui/desktop/LicenceWindow.h"

#ifndef MAGCIRC_SOURCE_DIR
#error "MAGCIRC_SOURCE_DIR must name the source tree, for the LICENSE file"
#endif

namespace {

// The buttons of a dialog's button box, by their visible text (mnemonic
// ampersands removed).
QStringList ButtonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text().remove(QLatin1Char('&'));
    return texts;
}

// How many pixels of an image are not transparent.
int Opaque(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    return count;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void helpMenuEndsWithLicenceAndAboutQt();
    void licenceWindowShowsTheShippedLicenceReadOnly();
    void aboutQtGoesThroughTheDialogSeam();
    void everyWindowCarriesTheProgramIcon();
    void desktopFileNameIsTheApplicationId();
    void saveDialogSpeaksRussian();
    void fileDialogShowsLongNamesWhole();
};

void DesktopTest::initTestCase()
{
    SetUpDesktop(*qApp);
}

void DesktopTest::helpMenuEndsWithLicenceAndAboutQt()
{
    ProgramRun run;
    QStringList items;
    for (const QAction* action : Form1->N2->actions())
        items << action->text();
    QCOMPARE(Form1->N2->title(), QStringLiteral("Помощь"));
    QCOMPARE(items, (QStringList{"О программе", "Лицензия", "О Qt"}));
}

void DesktopTest::licenceWindowShowsTheShippedLicenceReadOnly()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->N13->trigger();
    Form1->N13->trigger();
    const QList<QPlainTextEdit*> windows = Form1->findChildren<QPlainTextEdit*>(QStringLiteral("LicenceWindow"));
    QCOMPARE(windows.size(), 1);
    QPlainTextEdit* window = windows.front();
    QVERIFY(window->isWindow());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Лицензия"));
    QVERIFY(window->isReadOnly());

    QFile shipped(QStringLiteral(MAGCIRC_SOURCE_DIR "/LICENSE"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shipped.readAll());
    QVERIFY(text.startsWith(QStringLiteral("                    GNU GENERAL PUBLIC LICENSE")));
    QCOMPARE(window->toPlainText().trimmed(), text.trimmed());

    // Typing changes nothing; closing only hides, and the menu shows it again.
    window->setFocus();
    QTest::keyClicks(window, QStringLiteral("x"));
    QCOMPARE(window->toPlainText().trimmed(), text.trimmed());
    window->close();
    QVERIFY(!window->isVisible());
    Form1->N13->trigger();
    QVERIFY(window->isVisible());
    QCOMPARE(&LicenceWindow(*Form1), window);
    // Escape puts it away as it does the chart windows.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(run.Dialogs.Errors.empty());
}

void DesktopTest::aboutQtGoesThroughTheDialogSeam()
{
    ProgramRun run;
    Form1->N14->trigger();
    QCOMPARE(run.Dialogs.AboutQtCaptions, QStringList{QStringLiteral("О Qt")});
}

void DesktopTest::everyWindowCarriesTheProgramIcon()
{
    ProgramRun run;
    const QIcon icon = ApplicationIcon();
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    // Drawn, not blank: the core and its coil cover a good part of the square.
    for (const int size : {16, 256}) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY2(Opaque(image) > size * size / 3, qPrintable(QString::number(size)));
    }
    const QImage expected = icon.pixmap(32).toImage();
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                            static_cast<QWidget*>(Form_About), static_cast<QWidget*>(Form4), &LicenceWindow(*Form1)})
        QCOMPARE(window->windowIcon().pixmap(32).toImage(), expected);
}

void DesktopTest::desktopFileNameIsTheApplicationId()
{
    QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(magcirc::kApplicationId));
}

// Qt's own dialogs take the program's language: the save dialog the curve
// save opens (Qt's widget dialog when the desktop offers none) says
// "Сохранить" and "Отмена".
void DesktopTest::saveDialogSpeaksRussian()
{
    QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("Кривая намагничивания стали (*.kns)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList buttons = ButtonTexts(dialog);
    QVERIFY2(buttons.contains(QStringLiteral("Сохранить")), qPrintable(buttons.join(", ")));
    QVERIFY2(buttons.contains(QStringLiteral("Отмена")), qPrintable(buttons.join(", ")));
    dialog.reject();
}

// A student's curve files carry long names; the open dialog shows them
// whole, with their size, type and date, and stays on the screen.
void DesktopTest::fileDialogShowsLongNamesWhole()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTemporaryDir folder;
    const QString longName = QStringLiteral("66 Лабораторная работа по ТОЭ, вариант 12 — кривая стали 1211.kns");
    for (const QString& name : {longName, QStringLiteral("a.kns")}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        const std::unique_ptr<QFileDialog> dialog =
            NewFileDialog(Form1, QStringLiteral("Кривая намагничивания стали (*.kns)"), mode);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(folder.path());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* view = dialog->findChild<QTreeView*>();
        QVERIFY(view != nullptr && view->isVisible());
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        const QModelIndex entry =
            qobject_cast<QFileSystemModel*>(dialog->findChild<QFileSystemModel*>())->index(folder.filePath(longName));
        QVERIFY(entry.isValid());
        // The name with its icon at the least; every column as wide as its
        // widest entry or heading.
        const int nameWidth = view->fontMetrics().horizontalAdvance(longName) + view->iconSize().width();
        QTRY_VERIFY2(view->header()->sectionSize(0) > nameWidth,
                     qPrintable(QStringLiteral("%1 for %2").arg(view->header()->sectionSize(0)).arg(nameWidth)));
        for (int column = 0; column < view->header()->count(); ++column)
            QVERIFY2(
                view->header()->sectionSize(column) >= static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
                qPrintable(QString::number(column)));
        // All of them side by side, with no need to scroll sideways.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        const QRect available = dialog->screen()->availableGeometry();
        QVERIFY(available.contains(dialog->frameGeometry()));
        dialog->reject();
    }
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
