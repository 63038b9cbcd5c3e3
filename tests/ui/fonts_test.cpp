// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts the layouts ask for stand for installed families, and every
// widget of the four windows asks for one installed family alone, so that
// what it asks for is what it gets without a fallback search.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include "tests/ui/ProgramFixture.h"
#include "ui/Fonts.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

// Checks the family lookups InstalledFamily and WithInstalledFamilies on their own, then on every
// widget of the four windows.
class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void standIns_data();
    void standIns();
    void resolvingKeepsEveryOtherAttribute();
    void everyWidgetAsksForOneInstalledFamily();
    void aFontSetLaterIsResolvedToo();
};

namespace {

// The check is case-insensitive, matching the lookups, which accept names in any case.
bool Installed(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// Both writing systems must be reported, so Russian text and Greek letters render in one family.
bool CarriesRussianAndGreek(const QString& family)
{
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::Cyrillic) && systems.contains(QFontDatabase::Greek);
}

}  // namespace

// Rows marked replaced need an installed result that carries Cyrillic and Greek. A non-empty
// sameAs names another request that must resolve to the same family. Rows not marked replaced must
// come back unchanged.
void FontsTest::standIns_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("sameAs");  // another request with the same stand-in, or empty
    QTest::addColumn<bool>("replaced");
    QTest::newRow("the layouts' window font") << "MS Sans Serif"
                                              << "" << true;
    QTest::newRow("names match in any case") << "ms sans SERIF"
                                             << "MS Sans Serif" << true;
    QTest::newRow("the web address font is a sans") << "Arial"
                                                    << "MS Sans Serif" << true;
    QTest::newRow("Greek from code points, not a symbol font") << "Symbol"
                                                               << "MS Sans Serif" << true;
    QTest::newRow("the formula's serif") << "Times New Roman"
                                         << "" << true;
    QTest::newRow("an installed family stays") << "DejaVu Sans"
                                               << "" << false;
    QTest::newRow("an unknown family is left to Qt") << "No Such Family"
                                                     << "" << false;
}

void FontsTest::standIns()
{
    QFETCH(QString, requested);
    QFETCH(QString, sameAs);
    QFETCH(bool, replaced);
    const QString installed = InstalledFamily(requested);
    if (!replaced) {
        QCOMPARE(installed, requested);
        return;
    }
    QVERIFY2(Installed(installed), qPrintable(installed));
    QVERIFY2(CarriesRussianAndGreek(installed), qPrintable(installed));
    if (!sameAs.isEmpty())
        QCOMPARE(installed, InstalledFamily(sameAs));
    QCOMPARE(InstalledFamily(requested), installed);  // asked again, answered alike
}

// Arial and MS Sans Serif resolve to one family, so the list holds it only once, and the size,
// bold and italic carry over. A font that already names an installed family stays equal after
// resolving.
void FontsTest::resolvingKeepsEveryOtherAttribute()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("MS Sans Serif")});
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    const QFont resolved = WithInstalledFamilies(font);
    // Both requests have the same stand-in: it is asked for once, and alone.
    QCOMPARE(resolved.families(), QStringList{InstalledFamily(QStringLiteral("Arial"))});
    QCOMPARE(resolved.pointSize(), 14);
    QVERIFY(resolved.bold());
    QVERIFY(resolved.italic());

    QFont installed(QStringLiteral("DejaVu Sans"), 9);
    QCOMPARE(WithInstalledFamilies(installed), installed);
}

// Opening the About window brings its widgets in too. Every widget, each window included, is
// checked, except child widgets that are windows of their own.
void FontsTest::everyWidgetAsksForOneInstalledFamily()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->N3Click();
    QVERIFY(QTest::qWaitForWindowExposed(Form_About));
    for (QWidget* window : std::initializer_list<QWidget*>{Form1, Form2, Form_About, Form4}) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (const QWidget* widget : widgets) {
            // Menus and drop-down lists open windows of their own, in the
            // desktop's font.
            if (widget != window && widget->isWindow())
                continue;
            const QFont font = widget->font();
            const QString where = window->objectName() + QLatin1Char('/') + widget->objectName() + QLatin1Char(' ') +
                                  font.families().join(QLatin1Char(','));
            // A widget may ask for at most one family. One with none is skipped.
            QCOMPARE_LE(font.families().size(), qsizetype(1));
            if (font.families().isEmpty())
                continue;
            QVERIFY2(Installed(font.families().first()), qPrintable(where));
            // QFontInfo reports the family actually used, so matching the requested name shows
            // that no fallback was searched.
            QVERIFY2(QFontInfo(font).family().compare(font.families().first(), Qt::CaseInsensitive) == 0,
                     qPrintable(where + QStringLiteral(" is drawn in ") + QFontInfo(font).family()));
        }
    }
    // The web address keeps the size and style the layout gives it.
    const QFont address = Form_About->Label2->font();
    QCOMPARE(address.families(), QStringList{InstalledFamily(QStringLiteral("Arial"))});
    QCOMPARE(address.pointSize(), 14);
    QVERIFY(address.bold() && address.italic());
}

// A font set after start-up is resolved too: the label's family list holds the family that Times
// New Roman resolves to, and the size of 12 stays.
void FontsTest::aFontSetLaterIsResolvedToo()
{
    ProgramRun run;
    QFont font(QStringLiteral("Times New Roman"), 12);
    Form1->Label40->setFont(font);
    QCOMPARE(Form1->Label40->font().families(), QStringList{InstalledFamily(QStringLiteral("Times New Roman"))});
    QCOMPARE(Form1->Label40->font().pointSize(), 12);
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
