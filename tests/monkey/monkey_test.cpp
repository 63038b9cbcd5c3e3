// A seeded monkey on the real program: thousands of random user actions on
// the main window and the windows it opens, with the program's invariants
// checked after every one. The random sequence depends only on the seed, so
// a failure replays exactly:
//
//   QT_QPA_PLATFORM=offscreen LC_NUMERIC=<the failing run's locale>
//   MAGCIRC_MONKEY_SEED=<seed> MAGCIRC_MONKEY_ACTIONS=<index + 1> MAGCIRC_MONKEY_TRACE=1 test_monkey
//
// MAGCIRC_MONKEY_SEED takes one seed or a comma-separated list; every seed
// starts a fresh run of the program.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <thread>
#include <unistd.h>

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "core/error.h"
#include "core/magnetization_curve.h"
#include "core/number_text.h"
#include "io/kns_file.h"
#include "io/kns_record.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/AppLocale.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace {

// ---- Where the monkey is, for crash and hang reports ------------------------

// Written before every action, read by the signal handler and the watchdog;
// both may only copy it out, so it is a plain buffer.
char whereText[256] = "monkey: not started\n";
std::atomic<long long> actionStartedMs{0};
std::atomic<bool> watchdogRuns{false};

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetWhere(const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    const std::size_t size = std::min<std::size_t>(bytes.size(), sizeof whereText - 1);
    std::memcpy(whereText, bytes.constData(), size);
    whereText[size] = '\0';
    actionStartedMs = NowMs();
}

void WriteWhere()
{
    const ssize_t ignored = ::write(STDERR_FILENO, whereText, std::strlen(whereText));
    (void)ignored;
}

struct sigaction previousHandlers[32];

void OnFatalSignal(int signal)
{
    WriteWhere();
    sigaction(signal, &previousHandlers[signal], nullptr);
    std::raise(signal);
}

void InstallCrashReport()
{
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &previousHandlers[signal]);
    }
}

// One action that does not return within this time is a hang, also under
// the sanitizers, where the slowest action takes well under a second.
constexpr long long kHangMs = 60'000;

void StartWatchdog()
{
    if (watchdogRuns.exchange(true))
        return;
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const long long started = actionStartedMs;
            if (started != 0 && NowMs() - started > kHangMs) {
                const char hang[] = "monkey: an action runs for over a minute (hang) at\n";
                const ssize_t ignored = ::write(STDERR_FILENO, hang, sizeof hang - 1);
                (void)ignored;
                WriteWhere();
                std::abort();
            }
        }
    }).detach();
}

// ---- Random choices that replay the same on any machine ----------------------

class Random {
public:
    explicit Random(std::uint64_t seed) : State(seed) {}

    std::uint64_t Next()
    {
        State += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = State;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class List>
    const auto& Pick(const List& items) { return items[Below(static_cast<int>(items.size()))]; }

private:
    std::uint64_t State;
};

// ---- Texts a student types ----------------------------------------------------

QString Sep()
{
    return QString(QLatin1Char(DecimalSeparator()));
}

// A number as a student would type it, in the user's separator.
QString PlausibleNumber(Random& random)
{
    switch (random.Below(7)) {
    case 0:
        return QString::number(random.Between(0, 2000));
    case 1:
        return QString::number(random.Between(0, 3)) + Sep() + QString::number(random.Between(0, 99));
    case 2:
        return QStringLiteral("-") + QString::number(random.Between(1, 300));
    case 3:
        return QStringLiteral("0") + Sep() + QString::number(random.Between(1, 999));
    case 4:
        return QString::number(random.Between(1, 9)) + (random.Chance(50) ? QStringLiteral("E") : QStringLiteral("e")) +
               QString::number(random.Between(-4, 4));
    case 5:
        return random.Chance(50) ? QStringLiteral("0") : QStringLiteral("0") + Sep() + QStringLiteral("0");
    default:
        return QStringLiteral(" ") + QString::number(random.Between(1, 50)) + QStringLiteral(" ");
    }
}

// Texts that are not numbers, or numbers at the edges of a double.
QString OddText(Random& random)
{
    static const std::vector<QString> fixed{
        QString(),         QStringLiteral("-"),     QStringLiteral(","),       QStringLiteral("."),
        QStringLiteral("1.5"), QStringLiteral("1,5"), QStringLiteral("1e400"), QStringLiteral("-1E308"),
        QStringLiteral("1E308"), QStringLiteral("1E-320"), QStringLiteral("INF"), QStringLiteral("NAN"),
        QStringLiteral("$1F"), QStringLiteral("0x10"), QStringLiteral("1,2,3"), QStringLiteral("+"),
        QStringLiteral("e5"), QStringLiteral("5e"), QStringLiteral("ноль"), QStringLiteral("1 000"),
        QStringLiteral("99999999999999999999"), QStringLiteral("0,000000000000000000001"),
    };
    if (random.Chance(60))
        return random.Pick(fixed);
    static const QString pool = QStringLiteral("0123456789,.-+eE $xaZжФ");
    QString text;
    for (int i = random.Between(1, 6); i > 0; --i)
        text += pool[random.Below(static_cast<int>(pool.size()))];
    return text;
}

// Numbers that parse but overflow the calculation, or do not fit a double.
QString ExtremeNumber(Random& random)
{
    static const std::vector<QString> extremes{
        QStringLiteral("1E308"), QStringLiteral("-1E308"), QStringLiteral("1E200"), QStringLiteral("-3E250"),
        QStringLiteral("1e400"), QStringLiteral("1E-300"), QStringLiteral("5E-324"), QStringLiteral("1E160")};
    return random.Pick(extremes);
}

QString FieldText(Random& random)
{
    const int roll = random.Below(100);
    return roll < 82 ? PlausibleNumber(random) : roll < 88 ? ExtremeNumber(random) : OddText(random);
}

QString CountText(Random& random)
{
    static const std::vector<QString> odd{
        QStringLiteral("21"), QStringLiteral("-1"), QStringLiteral("100"), QStringLiteral("$A"),
        QStringLiteral("0x14"), QStringLiteral(" 7"), QStringLiteral("7 "), QString(),
        QStringLiteral("abc"), QStringLiteral("2147483648"), QStringLiteral("-2147483648"), QStringLiteral("05"),
        QStringLiteral("1") + Sep() + QStringLiteral("5"),
    };
    if (random.Chance(80))
        return QString::number(random.Between(0, 20));
    return random.Pick(odd);
}

// One key press and release carrying the character, as a keyboard sends it;
// QTest's own helpers only carry Latin-1.
void TypeCharacter(QWidget* widget, QChar character)
{
    Qt::Key key = Qt::Key_unknown;
    if (character.unicode() < 128)
        key = static_cast<Qt::Key>(character.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(character), Qt::NoModifier);
}

void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        TypeCharacter(widget, character);
}

// ---- The program's messages ---------------------------------------------------

// Every message the program may show, as patterns made from the code's own
// message builders: each builder is run once with a marker where the variable
// part goes, and the marker becomes a wildcard.
class KnownMessages {
public:
    explicit KnownMessages(const QString& scratchFolder)
    {
        const QString marker = QStringLiteral("MONKEYMARKER");
        AddThrown(QStringLiteral("not a number"), marker,
                  [&] { magcirc::ParseFloat(ToStd(marker), DecimalSeparator()); });
        AddThrown(QStringLiteral("not an integer"), marker, [&] { magcirc::ParseInteger(ToStd(marker)); });
        Add(QStringLiteral("overflow"),
            QRegularExpression::escape(ErrorReportText(QString::fromUtf8(magcirc::kFloatingPointOverflow))));
        Add(QStringLiteral("invalid operation"),
            QRegularExpression::escape(ErrorReportText(QString::fromUtf8(magcirc::kInvalidFloatingPointOperation))));
        const std::int32_t count = 987654321;
        Add(QStringLiteral("count out of range"),
            QRegularExpression::escape(ErrorReportText(ToQString(magcirc::PointCountOutOfRangeMessage(count))))
                .replace(QString::number(count), QStringLiteral("-?\\d+")));

        // The curve file messages name the file and then the reason after ": ".
        const QString missing = QDir(scratchFolder).filePath(marker);
        LoadPattern = FileMessagePattern(missing, [&] {
            magcirc::KnsRecord record;
            magcirc::ReadKnsFile(missing, record);
        });
        const QString unwritable = QDir(missing).filePath(marker);
        SavePattern = FileMessagePattern(unwritable, [&] { magcirc::WriteKnsFile(unwritable, magcirc::KnsRecord{}); });
        Add(QStringLiteral("load refused"), LoadPattern);
        Add(QStringLiteral("save refused"), SavePattern);
        // A record refused after it was read: the reason follows the first ": ".
        magcirc::KnsRecord refused;
        refused.Count = -1;
        magcirc::MagnetizationCurve curve;
        const QString applyText = Thrown([&] {
            struct : magcirc::CurveTable {
                std::string CellText(int, int) const override { return {}; }
                void SetCellText(int, int, const std::string&) override {}
                void SetColumnCount(int) override {}
            } table;
            struct : magcirc::CurvePlot {
                void ClearPoints() override {}
                void AddPoint(double, double) override {}
            } plot;
            magcirc::ApplyKnsRecord(refused, curve, table, plot, {}, {}, DecimalSeparator());
        });
        Add(QStringLiteral("record refused"),
            QRegularExpression::escape(applyText.left(applyText.indexOf(QStringLiteral(": ")) + 2)) +
                QStringLiteral(".+"));
    }

    // The name of the message's kind, or nothing for a message the program
    // does not have.
    std::optional<QString> Kind(const QString& text) const
    {
        for (const auto& [name, pattern] : Patterns)
            if (QRegularExpression(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z")).match(text).hasMatch())
                return name;
        return std::nullopt;
    }

    // A refused load or save of this very file.
    bool LoadRefused(const QString& text, const QString& path) const { return Names(LoadPattern, text, path); }
    bool SaveRefused(const QString& text, const QString& path) const { return Names(SavePattern, text, path); }

private:
    template <class Body>
    QString Thrown(Body body)
    {
        try {
            body();
        } catch (const std::exception& error) {
            return ErrorReportText(QString::fromUtf8(error.what()));
        }
        qFatal("monkey: a message builder did not throw");
    }

    template <class Body>
    void AddThrown(const QString& name, const QString& marker, Body body)
    {
        Add(name, QRegularExpression::escape(Thrown(body)).replace(marker, QStringLiteral(".*")));
    }

    // "<prefix><path><separator><reason>." with the path kept as a group.
    template <class Body>
    QString FileMessagePattern(const QString& path, Body body)
    {
        const QString text = Thrown(body);
        const QString native = QDir::toNativeSeparators(path);
        const qsizetype at = text.indexOf(native);
        const qsizetype reason = text.indexOf(QStringLiteral(": "), at + native.size()) + 2;
        if (at < 0 || reason < 2)
            qFatal("monkey: a curve file message does not name its file");
        return QRegularExpression::escape(text.left(at)) + QStringLiteral("(?<path>.+)") +
               QRegularExpression::escape(text.mid(at + native.size(), reason - at - native.size())) +
               QStringLiteral(".+");
    }

    static bool Names(const QString& pattern, const QString& text, const QString& path)
    {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z")).match(text);
        return match.hasMatch() && match.captured(QStringLiteral("path")) == QDir::toNativeSeparators(path);
    }

    void Add(const QString& name, const QString& pattern) { Patterns.emplace_back(name, pattern); }

    std::vector<std::pair<QString, QString>> Patterns;
    QString LoadPattern;
    QString SavePattern;
};

// ---- Snapshots for before-and-after comparisons ------------------------------

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameCurve(const magcirc::MagnetizationCurve& a, const magcirc::MagnetizationCurve& b)
{
    if (a.CurvePointCount != b.CurvePointCount || a.CurveLastIndex != b.CurveLastIndex)
        return false;
    for (int i = 0; i < magcirc::kCurveCapacity; ++i)
        if (!SameBits(a.CurveH[i], b.CurveH[i]) || !SameBits(a.CurveB[i], b.CurveB[i]))
            return false;
    return true;
}

// A value as it comes back from a grid cell: printed, then parsed.
double ThroughCell(double value)
{
    const char separator = DecimalSeparator();
    return magcirc::ParseFloat(magcirc::FormatGeneral(value, separator), separator);
}

QString Printed(double value)
{
    return ToQString(magcirc::FormatGeneral(value, DecimalSeparator()));
}

// ---- The pictures of one branch and the edits they follow --------------------

struct BranchView {
    QLineEdit* Gap;
    PictureBox* PlainLeg;
    PictureBox* GappedLeg;
    QLineEdit* Mmf;
    PictureBox* Coil;
    PictureBox* CurrentRight;
    PictureBox* CurrentLeft;
    PictureBox* MmfUp;
    PictureBox* MmfDown;
    EditableCombo* Direction;
    PictureBox* FluxDown;
    PictureBox* FluxUp;
};

std::vector<BranchView> Branches()
{
    TForm1& f = *Form1;
    return {
        {f.Edit4, f.Image4, f.Image5, f.Edit_F1, f.Image3, f.Image18, f.Image19, f.Image20, f.Image21, f.ComboBox1,
         f.Image12, f.Image13},
        {f.Edit5, f.Image6, f.Image7, f.Edit_F2, f.Image11, f.Image22, f.Image23, f.Image24, f.Image25, f.ComboBox2,
         f.Image14, f.Image15},
        {f.Edit6, f.Image8, f.Image9, f.Edit_F3, f.Image10, f.Image26, f.Image27, f.Image28, f.Image29, f.ComboBox3,
         f.Image16, f.Image17},
    };
}

std::optional<double> Parsed(const QLineEdit* edit)
{
    try {
        return magcirc::ParseFloat(ToStd(edit->text()), DecimalSeparator());
    } catch (const magcirc::Error&) {
        return std::nullopt;
    }
}

// QTest's move helper does not carry a held button to the widget, so moves
// are sent as events of their own.
void Drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(widget, button, Qt::NoModifier, from);
    for (int i = 1; i <= 3; ++i) {
        const QPoint at = from + (to - from) * i / 3;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, button,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, button, Qt::NoModifier, to);
}

// ---- The monkey ----------------------------------------------------------------

class Monkey {
public:
    Monkey(std::uint64_t seed, ProgramRun& run, const QString& folder)
        : Seed(seed), Dice(seed), Run(run), Folder(folder), Messages(folder)
    {
        MemoLines = Form1->Memo1->Lines().size();
    }

    // Runs the actions; returns the first broken invariant, or nothing.
    QString Go(int actions)
    {
        const bool trace = qEnvironmentVariableIntValue("MAGCIRC_MONKEY_TRACE") != 0;
        for (Index = 0; Index < actions; ++Index) {
            SetWhere(QStringLiteral("monkey: seed %1, action %2, decimal separator '%3'")
                         .arg(Seed)
                         .arg(Index)
                         .arg(Sep()));
            FirstNewMessage = Run.Dialogs.Errors.size();
            Action.clear();
            Step();
            // What the event loop would do between two user actions: deliver
            // activations, focus changes and paints.
            QCoreApplication::processEvents();
            if (trace)
                qInfo().noquote() << QStringLiteral("#%1 %2").arg(Index).arg(Action);
            Recent.push_back(QStringLiteral("#%1 %2").arg(Index).arg(Action));
            if (Recent.size() > 12)
                Recent.erase(Recent.begin());
            Check();
            if (!Problems.isEmpty())
                return Report();
        }
        actionStartedMs = 0;
        QStringList kinds;
        for (const auto& [kind, count] : MessageKinds)
            kinds << QStringLiteral("%1 %2").arg(count).arg(kind);
        qInfo().noquote() << QStringLiteral("monkey: messages: %1; %2 quiet builds of %3, %4 loads of %5 accepted, %6 saves")
                                 .arg(kinds.join(QStringLiteral(", ")))
                                 .arg(QuietBuilds)
                                 .arg(Builds)
                                 .arg(LoadsAccepted)
                                 .arg(Loads)
                                 .arg(SavedFiles.size());
        return {};
    }

private:
    // ---- actions ----

    void Step()
    {
        const int roll = Dice.Below(100);
        if (roll < 16) TypeIntoEdit();
        else if (roll < 22) CorrectAField();
        else if (roll < 35) EditCellInGrid();
        else if (roll < 39) SetCellDirectly();
        else if (roll < 46) LeaveGrid();
        else if (roll < 53) ClickSpinner();
        else if (roll < 56) ChooseDirection();
        else if (roll < 58) TypeDirection();
        else if (roll < 62) ToggleCheckBox();
        else if (roll < 66) PickColour();
        else if (roll < 74) Build();
        else if (roll < 76) RestoreScales();
        else if (roll < 78) ShowCurve();
        else if (roll < 80) About();
        else if (roll < 87) Load();
        else if (roll < 92) Save();
        else if (roll < 95) DragChart();
        else if (roll < 97) CloseAWindow();
        else if (roll < 98) TypeIntoMemo();
        else UseMenuItemsWithoutHandlers();
    }

    // A click on the main window makes it the active one first, as on a
    // desktop; the focus change that follows is what ends a grid edit.
    void Activate()
    {
        if (!Form1->isActiveWindow()) {
            Form1->activateWindow();
            if (!QTest::qWaitForWindowActive(Form1, 2000))
                Problems << QStringLiteral("the main window did not become active");
        }
    }

    void ClickWidget(QWidget* widget)
    {
        Activate();
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(6, widget->width() / 2), widget->height() / 2));
    }

    std::vector<QLineEdit*> Edits() const
    {
        TForm1& f = *Form1;
        return {f.Edit4,   f.Edit5,   f.Edit6,   f.Edit_L1, f.Edit_L2, f.Edit_L3, f.Edit_S1, f.Edit_S2,
                f.Edit_S3, f.Edit_F1, f.Edit_F2, f.Edit_F3, f.Edit1,   f.Edit2,   f.Edit3,   f.Edit7};
    }

    void TypeIntoEdit()
    {
        QLineEdit* edit = Dice.Chance(20) ? Form1->Edit7 : Dice.Pick(Edits());
        const QString text = edit == Form1->Edit7 ? CountText(Dice) : FieldText(Dice);
        if (Dice.Chance(60))
            ClickWidget(edit);
        switch (Dice.Below(4)) {
        case 0:
        case 1:
            Action = QStringLiteral("type \"%1\" over %2").arg(text, edit->objectName());
            edit->selectAll();
            TypeText(edit, text);
            break;
        case 2: {
            const int count = Dice.Between(1, 4);
            Action = QStringLiteral("%1 backspaces in %2").arg(count).arg(edit->objectName());
            edit->end(false);
            for (int i = 0; i < count; ++i)
                QTest::keyClick(edit, Qt::Key_Backspace);
            break;
        }
        default: {
            const int at = Dice.Between(0, static_cast<int>(edit->text().size()));
            Action = QStringLiteral("insert \"%1\" at %2 in %3").arg(text).arg(at).arg(edit->objectName());
            edit->setCursorPosition(at);
            TypeText(edit, text);
        }
        }
    }

    // What a student does after an error message: retype the field it
    // named, so that later builds get past the fields more often than not.
    void CorrectAField()
    {
        std::vector<QLineEdit*> wrong;
        for (QLineEdit* edit : Edits()) {
            const bool count = edit == Form1->Edit7;
            bool fine = false;
            try {
                const std::int32_t n = magcirc::ParseInteger(ToStd(edit->text()));
                fine = !count || (n >= 0 && n <= magcirc::kMaxPointCount);
            } catch (const magcirc::Error&) {
            }
            if (!count)
                fine = Parsed(edit).has_value();
            if (!fine)
                wrong.push_back(edit);
        }
        if (wrong.empty()) {
            Action = QStringLiteral("no field to correct");
            return;
        }
        QLineEdit* edit = Dice.Pick(wrong);
        const QString text = edit == Form1->Edit7 ? QString::number(Dice.Between(1, 20)) : PlausibleNumber(Dice);
        Action = QStringLiteral("correct %1 to \"%2\"").arg(edit->objectName(), text);
        ClickWidget(edit);
        edit->selectAll();
        TypeText(edit, text);
    }

    // A cell of the visible columns, clicked or double-clicked, then typed
    // into through the cell editor and left in one of the ways a user leaves it.
    void EditCellInGrid()
    {
        CurveGrid* grid = Form1->StringGrid1;
        const int column = Dice.Between(1, grid->ColumnCount() - 1);
        const int row = Dice.Below(2);
        const QString text = Dice.Chance(80) ? PlausibleNumber(Dice) : OddText(Dice);
        static const std::vector<QString> endings{QStringLiteral("Return"), QStringLiteral("Escape"),
                                                  QStringLiteral("Tab"), QStringLiteral("nothing")};
        const QString ending = Dice.Pick(endings);
        const bool twice = Dice.Chance(30);
        Action = QStringLiteral("%1 cell (%2, %3), type \"%4\", then %5")
                     .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"))
                     .arg(column)
                     .arg(row)
                     .arg(text, ending);
        Activate();
        QTableWidgetItem* item = grid->item(row, column - 1);
        grid->scrollToItem(item);
        const QRect cell = grid->visualItemRect(item);
        if (cell.isEmpty()) {
            Problems << QStringLiteral("cell (%1, %2) of a shown column has no place on screen").arg(column).arg(row);
            return;
        }
        const QList<QWidget*> editors = grid->viewport()->findChildren<QWidget*>();
        const bool editorWasOpen =
            std::any_of(editors.begin(), editors.end(), [](const QWidget* editor) { return editor->isVisible(); });
        const QString before = grid->Cell(column, row);
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        for (const QChar character : text)
            TypeCharacter(QApplication::focusWidget() ? QApplication::focusWidget() : grid, character);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        if (ending == QStringLiteral("Return"))
            QTest::keyClick(focus, Qt::Key_Return);
        else if (ending == QStringLiteral("Escape"))
            QTest::keyClick(focus, Qt::Key_Escape);
        else if (ending == QStringLiteral("Tab"))
            QTest::keyClick(focus, Qt::Key_Tab);
        // A fresh single-click edit replaces the cell's text on Return (the
        // editor commits once the event loop runs) and keeps it on Escape.
        if (!twice && !editorWasOpen && !text.isEmpty() &&
            (ending == QStringLiteral("Return") || ending == QStringLiteral("Escape")))
            ExpectedCell = {column, row, ending == QStringLiteral("Escape") ? before : text};
    }

    // Any of the forty text columns, the hidden ones included.
    void SetCellDirectly()
    {
        const int column = Dice.Between(1, magcirc::kGridTextColumns - 1);
        const int row = Dice.Below(2);
        const QString text = Dice.Chance(80) ? PlausibleNumber(Dice) : OddText(Dice);
        Action = QStringLiteral("set cell (%1, %2) to \"%3\"").arg(column).arg(row).arg(text);
        Form1->StringGrid1->SetCell(column, row, text);
    }

    void LeaveGrid()
    {
        TForm1& f = *Form1;
        const std::vector<QWidget*> targets{f.Button1, f.Button2, f.Button3, f.Edit_L1, f.Edit_S2,
                                            f.Edit7,   f.Edit2,   f.Memo1,   f.CheckBox2};
        QWidget* target = Dice.Pick(targets);
        const bool enterFirst = Dice.Chance(70);
        Action = QStringLiteral("%1leave the grid for %2")
                     .arg(enterFirst ? QStringLiteral("click into the grid and ") : QString(), target->objectName());
        if (enterFirst) {
            Activate();
            CurveGrid* grid = Form1->StringGrid1;
            grid->scrollToItem(grid->item(0, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
        }
        BeforeClick();
        ClickWidget(target);
        AfterClick(target);
    }

    void ClickSpinner()
    {
        TForm1& f = *Form1;
        const std::vector<UpDown*> spinners{f.UpDown1, f.UpDown1, f.UpDown2, f.UpDown3, f.UpDown4};
        UpDown* spinner = Dice.Pick(spinners);
        const bool up = Dice.Chance(50);
        const int clicks = Dice.Between(1, 3);
        Action = QStringLiteral("%1 × %2 on %3").arg(clicks).arg(up ? QStringLiteral("up") : QStringLiteral("down"),
                                                              spinner->objectName());
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(up ? spinner->UpButton() : spinner->DownButton(), Qt::LeftButton);
        // The spinner writes a position of its range into its edit.
        QLineEdit* edit = spinner == f.UpDown1 ? f.Edit7 : spinner == f.UpDown2 ? f.Edit1 : spinner == f.UpDown3 ? f.Edit2 : f.Edit3;
        bool number = false;
        const int shown = edit->text().toInt(&number);
        if (!number || shown < spinner->Minimum() || shown > spinner->Maximum() || shown != spinner->Position())
            Problems << QStringLiteral("%1 shows \"%2\" after a spinner click, position %3")
                            .arg(edit->objectName(), edit->text())
                            .arg(spinner->Position());
    }

    void ChooseDirection()
    {
        TForm1& f = *Form1;
        EditableCombo* box = Dice.Pick(std::vector<EditableCombo*>{f.ComboBox1, f.ComboBox2, f.ComboBox3});
        const bool down = Dice.Chance(50);
        Action = QStringLiteral("key %1 on %2").arg(down ? QStringLiteral("Down") : QStringLiteral("Up"), box->objectName());
        QTest::keyClick(box, down ? Qt::Key_Down : Qt::Key_Up);
    }

    void TypeDirection()
    {
        TForm1& f = *Form1;
        EditableCombo* box = Dice.Pick(std::vector<EditableCombo*>{f.ComboBox1, f.ComboBox2, f.ComboBox3});
        const QString text = Dice.Pick(std::vector<QString>{QStringLiteral("Вниз"), QStringLiteral("Вверх"),
                                                            QStringLiteral("вверх"), QStringLiteral("left"), QString()});
        Action = QStringLiteral("type \"%1\" into %2").arg(text, box->objectName());
        box->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        else
            TypeText(box->lineEdit(), text);
    }

    void ToggleCheckBox()
    {
        TForm1& f = *Form1;
        QCheckBox* box = Dice.Pick(std::vector<QCheckBox*>{f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4});
        Action = QStringLiteral("click %1").arg(box->objectName());
        const bool before = box->isChecked();
        ClickWidget(box);
        // An error box raised by leaving the grid ends the click.
        const bool quiet = Run.Dialogs.Errors.size() == FirstNewMessage;
        if (box->isChecked() == before && quiet)
            Problems << QStringLiteral("a click on %1 did not toggle it").arg(box->objectName());
        if (box->isChecked() != before && !quiet)
            Problems << QStringLiteral("a click on %1 toggled it after an error box").arg(box->objectName());
    }

    void PickColour()
    {
        TForm1& f = *Form1;
        const int number = Dice.Between(1, 4);
        ColorPicker* picker = std::vector<ColorPicker*>{f.ColorBox1, f.ColorBox2, f.ColorBox3, f.ColorBox4}[number - 1];
        static const std::vector<std::pair<Qt::Key, QString>> keys{
            {Qt::Key_Down, QStringLiteral("Down")}, {Qt::Key_Up, QStringLiteral("Up")},
            {Qt::Key_PageDown, QStringLiteral("PageDown")}, {Qt::Key_PageUp, QStringLiteral("PageUp")},
            {Qt::Key_Home, QStringLiteral("Home")}, {Qt::Key_End, QStringLiteral("End")}};
        const auto& [key, name] = Dice.Pick(keys);
        Action = QStringLiteral("key %1 on %2").arg(name, picker->objectName());
        const int before = picker->currentIndex();
        QTest::keyClick(picker, key);
        if (picker->currentIndex() != before)
            Picked[number - 1] = true;
    }

    void Build()
    {
        Action = QStringLiteral("click \"Построить графики \"");
        BeforeClick();
        ClickWidget(Form1->Button1);
        AfterClick(Form1->Button1);
    }

    void RestoreScales()
    {
        Action = QStringLiteral("click \"Восстановить масштаб\"");
        BeforeClick();
        ClickWidget(Form1->Button2);
        AfterClick(Form1->Button2);
    }

    void ShowCurve()
    {
        Action = QStringLiteral("click \"Показать КНС\"");
        BeforeClick();
        ClickWidget(Form1->Button3);
        AfterClick(Form1->Button3);
    }

    // The buttons' own outcomes, given what the program showed on the way.
    void BeforeClick()
    {
        MemoLinesBefore = Form1->Memo1->Lines().size();
    }

    void AfterClick(QWidget* target)
    {
        TForm1& f = *Form1;
        const bool quiet = Run.Dialogs.Errors.size() == FirstNewMessage;
        if (target == f.Button1) {
            ++Builds;
            QuietBuilds += quiet ? 1 : 0;
        }
        if (target == f.Button1 && quiet) {
            const int entries = f.Curve.CurveLastIndex + 1;
            const std::array<QCheckBox*, 3> ticks{f.CheckBox1, f.CheckBox2, f.CheckBox3};
            for (int k = 0; k < 3; ++k) {
                const int expected = ticks[k]->isChecked() ? entries : 0;
                if (Form2->SeriesNumber(k + 1)->Count() != expected)
                    Problems << QStringLiteral("a quiet build left %1 points in Series%2, not %3")
                                    .arg(Form2->SeriesNumber(k + 1)->Count())
                                    .arg(k + 1)
                                    .arg(expected);
            }
            // How many points the walk emits depends on the curve's order;
            // with a curve that does not rise it may emit none.
            if (!f.CheckBox4->isChecked() && Form2->Series4->Count() != 0)
                Problems << QStringLiteral("the sum series has %1 points with its box clear").arg(Form2->Series4->Count());
            if (Form2->Series5->Count() != 2 || Form2->Series6->Count() != 2)
                Problems << QStringLiteral("a quiet build drew axis lines of %1 and %2 points")
                                .arg(Form2->Series5->Count())
                                .arg(Form2->Series6->Count());
            if (f.Memo1->Lines().size() != MemoLinesBefore + static_cast<qsizetype>(magcirc::kProbeVoltages.size()))
                Problems << QStringLiteral("a quiet build took the memo from %1 to %2 lines")
                                .arg(MemoLinesBefore)
                                .arg(f.Memo1->Lines().size());
            if (!Form2->isVisible())
                Problems << QStringLiteral("a quiet build left the chart window hidden");
        }
        // An error box raised by leaving the grid ends the click: the button
        // does nothing, and it is not left pressed.
        if (auto* button = qobject_cast<QAbstractButton*>(target); button && button->isDown())
            Problems << QStringLiteral("%1 is left pressed").arg(target->objectName());
        if (!quiet)
            return;
        if (target == f.Button2) {
            for (TChart* chart : {Form2->Chart1, Form4->Chart1})
                if (!chart->ZoomState().Restored() || !chart->BottomAxis->Automatic || !chart->LeftAxis->Automatic)
                    Problems << QStringLiteral("\"Восстановить масштаб\" left a chart zoomed");
        }
        if (target == f.Button3 && !Form4->isVisible())
            Problems << QStringLiteral("\"Показать КНС\" left the curve chart hidden");
    }

    void About()
    {
        const bool ok = Dice.Chance(70);
        Action = ok ? QStringLiteral("menu \"О программе\", then OK") : QStringLiteral("menu \"О программе\"");
        Form1->N3->trigger();
        QCoreApplication::processEvents();
        if (!Form_About->isVisible())
            Problems << QStringLiteral("the About window did not show");
        if (ok) {
            QTest::mouseClick(Form_About->Button1, Qt::LeftButton);
            if (Form_About->isVisible())
                Problems << QStringLiteral("OK left the About window shown");
        }
    }

    // ---- curve files ----

    enum class FileKind { Valid, LongerValid, NanAboveCurve, Saved, Truncated, Empty, CountTooBig, CountNegative,
                          NanEntry, InfiniteEntry, Missing, Folder, Cancel };

    magcirc::KnsRecord RandomRecord()
    {
        magcirc::KnsRecord record;
        const int n = Dice.Between(0, magcirc::kMaxPointCount);
        record.Count = n;
        const bool rising = Dice.Chance(70);
        for (int k = 1; k <= n; ++k) {
            const double h = rising ? 10.0 * k * k : Dice.Between(-500, 3000);
            const double b = Dice.Between(-50, 250) / 100.0;
            record.H[n + k] = h;
            record.H[n - k] = -h;
            record.B[n + k] = b;
            record.B[n - k] = -b;
        }
        // A file may carry an origin other than (0, 0).
        if (Dice.Chance(20)) {
            record.H[n] = 5;
            record.B[n] = 0.01;
        }
        return record;
    }

    QString WriteFile(const QByteArray& bytes)
    {
        const QString path = QDir(Folder).filePath(QStringLiteral("load-%1.kns").arg(Index));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("monkey: cannot write a test file");
        return path;
    }

    static QByteArray Bytes(const magcirc::KnsRecord& record)
    {
        const magcirc::KnsBytes bytes = magcirc::EncodeKnsRecord(record);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    void Load()
    {
        static const std::vector<std::pair<FileKind, QString>> kinds{
            {FileKind::Valid, QStringLiteral("valid")}, {FileKind::Valid, QStringLiteral("valid")},
            {FileKind::LongerValid, QStringLiteral("valid with bytes after the record")},
            {FileKind::NanAboveCurve, QStringLiteral("valid with NaN above 2n")},
            {FileKind::Saved, QStringLiteral("saved earlier")}, {FileKind::Saved, QStringLiteral("saved earlier")},
            {FileKind::Truncated, QStringLiteral("truncated")}, {FileKind::Empty, QStringLiteral("empty")},
            {FileKind::CountTooBig, QStringLiteral("count above 20")},
            {FileKind::CountNegative, QStringLiteral("negative count")}, {FileKind::NanEntry, QStringLiteral("NaN in the curve")},
            {FileKind::InfiniteEntry, QStringLiteral("infinity in the curve")}, {FileKind::Missing, QStringLiteral("missing")},
            {FileKind::Folder, QStringLiteral("a folder")}, {FileKind::Cancel, QStringLiteral("cancelled")}};
        auto [kind, name] = Dice.Pick(kinds);
        if (kind == FileKind::Saved && SavedFiles.empty()) {
            kind = FileKind::Valid;
            name = QStringLiteral("valid");
        }

        magcirc::KnsRecord record = RandomRecord();
        const int n = record.Count;
        std::optional<QString> path;
        bool valid = true;
        switch (kind) {
        case FileKind::Valid:
            path = WriteFile(Bytes(record));
            break;
        case FileKind::LongerValid:
            path = WriteFile(Bytes(record) + QByteArray(Dice.Between(1, 700), '\x7f'));
            break;
        case FileKind::NanAboveCurve:
            record.H[magcirc::kCurveCapacity - 1] = std::numeric_limits<double>::quiet_NaN();
            record.B[std::min(2 * n + 1, magcirc::kCurveCapacity - 1)] = std::numeric_limits<double>::quiet_NaN();
            valid = n < magcirc::kMaxPointCount;
            path = WriteFile(Bytes(record));
            break;
        case FileKind::Saved: {
            path = Dice.Pick(SavedFiles);
            QFile file(*path);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.read(magcirc::kKnsRecordSize);
            record = magcirc::DecodeKnsRecord(
                std::span<const std::uint8_t, magcirc::kKnsRecordSize>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                                       magcirc::kKnsRecordSize));
            break;
        }
        case FileKind::Truncated:
            path = WriteFile(Bytes(record).left(Dice.Between(1, magcirc::kKnsRecordSize - 1)));
            valid = false;
            break;
        case FileKind::Empty:
            path = WriteFile({});
            valid = false;
            break;
        case FileKind::CountTooBig:
            record.Count = Dice.Chance(50) ? magcirc::kMaxPointCount + 1 : Dice.Between(22, 1 << 30);
            path = WriteFile(Bytes(record));
            valid = false;
            break;
        case FileKind::CountNegative:
            record.Count = -Dice.Between(1, 1 << 30);
            path = WriteFile(Bytes(record));
            valid = false;
            break;
        case FileKind::NanEntry:
        case FileKind::InfiniteEntry: {
            const double bad = kind == FileKind::NanEntry ? std::numeric_limits<double>::quiet_NaN()
                                                          : (Dice.Chance(50) ? 1 : -1) * std::numeric_limits<double>::infinity();
            (Dice.Chance(50) ? record.H : record.B)[Dice.Between(0, 2 * n)] = bad;
            path = WriteFile(Bytes(record));
            valid = false;
            break;
        }
        case FileKind::Missing:
            path = QDir(Folder).filePath(QStringLiteral("no-such-%1.kns").arg(Index));
            valid = false;
            break;
        case FileKind::Folder:
            path = Folder;
            valid = false;
            break;
        case FileKind::Cancel:
            break;
        }
        Action = QStringLiteral("load %1 (%2)").arg(name, path.value_or(QStringLiteral("-")));

        TForm1& f = *Form1;
        const magcirc::MagnetizationCurve before = f.Curve;
        const qsizetype memoBefore = f.Memo1->Lines().size();
        const QString countBefore = f.Edit7->text();
        Run.Dialogs.Paths.push_back(path);
        f.N11->trigger();
        ++Loads;
        const std::size_t shown = Run.Dialogs.Errors.size() - FirstNewMessage;

        if (!path || !valid) {
            if (path && (shown != 1 || !Messages.LoadRefused(Run.Dialogs.Errors.back().Text, *path)))
                Problems << QStringLiteral("a refused load showed %1 messages, not one naming the file").arg(shown);
            if (!path && shown != 0)
                Problems << QStringLiteral("a cancelled load showed a message");
            if (!SameCurve(before, f.Curve) || f.Memo1->Lines().size() != memoBefore || f.Edit7->text() != countBefore)
                Problems << QStringLiteral("a load that did not happen changed the curve, the memo or the count");
            return;
        }
        if (shown != 0) {
            Problems << QStringLiteral("a valid file's load showed a message");
            return;
        }
        ++LoadsAccepted;
        const int m = record.Count;
        if (f.Curve.CurvePointCount != m)
            Problems << QStringLiteral("a load of %1 points left n = %2").arg(m).arg(f.Curve.CurvePointCount);
        // The count text decides: a new text rebuilds from the grid just
        // written, the same text keeps the file's values bit for bit.
        const bool rebuilt = countBefore != Printed(m);
        for (int k = -m; k <= m; ++k) {
            const int i = m + k;
            double h = record.H[i];
            double b = record.B[i];
            if (rebuilt) {
                const int sign = k < 0 ? -1 : 1;
                h = k == 0 ? 0.0 : sign * ThroughCell(record.H[m + std::abs(k)]);
                b = k == 0 ? 0.0 : sign * ThroughCell(record.B[m + std::abs(k)]);
            }
            if (f.Curve.CurveH[i] != h || f.Curve.CurveB[i] != b) {
                Problems << QStringLiteral("after the load entry %1 is (%2, %3), not (%4, %5)")
                                .arg(i)
                                .arg(f.Curve.CurveH[i])
                                .arg(f.Curve.CurveB[i])
                                .arg(h)
                                .arg(b);
                break;
            }
        }
        for (int i = 0; i <= m; ++i)
            if (f.StringGrid1->Cell(i + 1, 0) != Printed(record.H[m + i]) ||
                f.StringGrid1->Cell(i + 1, 1) != Printed(record.B[m + i])) {
                Problems << QStringLiteral("after the load grid column %1 shows \"%2\" / \"%3\"")
                                .arg(i + 1)
                                .arg(f.StringGrid1->Cell(i + 1, 0), f.StringGrid1->Cell(i + 1, 1));
                break;
            }
        if (f.Memo1->Lines().size() != memoBefore + 2 * m + 2)
            Problems << QStringLiteral("a load of %1 points took the memo from %2 to %3 lines")
                            .arg(m)
                            .arg(memoBefore)
                            .arg(f.Memo1->Lines().size());
        if (f.Edit7->text() != Printed(m))
            Problems << QStringLiteral("after a load of %1 points the count shows \"%2\"").arg(m).arg(f.Edit7->text());
    }

    void Save()
    {
        enum class Target { NewName, WithExtension, Existing, NoFolder, Cancel };
        static const std::vector<std::pair<Target, QString>> targets{
            {Target::NewName, QStringLiteral("new name")}, {Target::NewName, QStringLiteral("new name")},
            {Target::WithExtension, QStringLiteral("name ending in .kns")},
            {Target::Existing, QStringLiteral("over a saved file")},
            {Target::NoFolder, QStringLiteral("into a missing folder")}, {Target::Cancel, QStringLiteral("cancelled")}};
        auto [target, name] = Dice.Pick(targets);
        if (target == Target::Existing && SavedFiles.empty())
            target = Target::NewName;
        std::optional<QString> chosen;
        switch (target) {
        case Target::NewName:
            chosen = QDir(Folder).filePath(QStringLiteral("saved-%1").arg(Index));
            break;
        case Target::WithExtension:
            chosen = QDir(Folder).filePath(QStringLiteral("saved-%1.kns").arg(Index));
            break;
        case Target::Existing:
            chosen = Dice.Pick(SavedFiles);
            break;
        case Target::NoFolder:
            chosen = QDir(Folder).filePath(QStringLiteral("no-such-folder/saved-%1").arg(Index));
            break;
        case Target::Cancel:
            break;
        }
        Action = QStringLiteral("save, %1 (%2)").arg(name, chosen.value_or(QStringLiteral("-")));

        TForm1& f = *Form1;
        const magcirc::MagnetizationCurve curve = f.Curve;
        Run.Dialogs.Paths.push_back(chosen);
        f.N12->trigger();
        const std::size_t shown = Run.Dialogs.Errors.size() - FirstNewMessage;
        if (!chosen) {
            if (shown != 0)
                Problems << QStringLiteral("a cancelled save showed a message");
            return;
        }
        const QString written = magcirc::KnsSaveFileName(*chosen);
        if (target == Target::NoFolder) {
            if (shown != 1 || !Messages.SaveRefused(Run.Dialogs.Errors.back().Text, written))
                Problems << QStringLiteral("a save into a missing folder showed %1 messages, not one naming the file").arg(shown);
            return;
        }
        if (shown != 0) {
            Problems << QStringLiteral("a save into the test folder showed a message");
            return;
        }
        QFile file(written);
        if (!file.open(QIODevice::ReadOnly) || file.size() != static_cast<qint64>(magcirc::kKnsRecordSize)) {
            Problems << QStringLiteral("the save left no file of one record at %1").arg(written);
            return;
        }
        const QByteArray bytes = file.readAll();
        const magcirc::KnsRecord record = magcirc::DecodeKnsRecord(std::span<const std::uint8_t, magcirc::kKnsRecordSize>(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), magcirc::kKnsRecordSize));
        bool same = record.Count == curve.CurvePointCount;
        for (int i = 0; same && i <= curve.CurveLastIndex; ++i)
            same = SameBits(record.H[i], curve.CurveH[i]) && SameBits(record.B[i], curve.CurveB[i]);
        if (!same)
            Problems << QStringLiteral("the saved file does not hold the curve of the store");
        if (!SavedFiles.contains(written))
            SavedFiles.push_back(written);
    }

    // ---- the chart windows ----

    void DragChart()
    {
        std::vector<TChart*> shown;
        for (QWidget* window : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form4)})
            if (window->isVisible())
                shown.push_back(window == Form2 ? Form2->Chart1 : Form4->Chart1);
        if (shown.empty()) {
            Action = QStringLiteral("no chart shown to drag");
            return;
        }
        TChart* chart = Dice.Pick(shown);
        const Qt::MouseButton button = Dice.Chance(70) ? Qt::LeftButton : Qt::RightButton;
        const QPoint from(Dice.Between(0, chart->width() - 1), Dice.Between(0, chart->height() - 1));
        const QPoint to(Dice.Between(0, chart->width() - 1), Dice.Between(0, chart->height() - 1));
        Action = QStringLiteral("%1 drag on %2 from (%3, %4) to (%5, %6)")
                     .arg(button == Qt::LeftButton ? QStringLiteral("left") : QStringLiteral("right"),
                          chart == Form2->Chart1 ? QStringLiteral("Form2") : QStringLiteral("Form4"))
                     .arg(from.x())
                     .arg(from.y())
                     .arg(to.x())
                     .arg(to.y());
        Drag(chart, button, from, to);
    }

    void CloseAWindow()
    {
        QWidget* window = Dice.Pick(std::vector<QWidget*>{Form2, Form4, Form_About});
        Action = QStringLiteral("close %1").arg(window->objectName());
        window->close();
        if (window->isVisible())
            Problems << QStringLiteral("closing %1 did not hide it").arg(window->objectName());
    }

    void TypeIntoMemo()
    {
        const QString text = OddText(Dice);
        Action = QStringLiteral("type \"%1\" at the end of the memo").arg(text);
        Form1->Memo1->moveCursor(QTextCursor::End);
        TypeText(Form1->Memo1, text);
    }

    void UseMenuItemsWithoutHandlers()
    {
        Action = QStringLiteral("menu \"Новый\", \"Открыть...\", \"Сохранить...\"");
        const magcirc::MagnetizationCurve before = Form1->Curve;
        for (QAction* item : {Form1->N4, Form1->N5, Form1->N6})
            item->trigger();
        if (!SameCurve(before, Form1->Curve) || Run.Dialogs.Errors.size() != FirstNewMessage)
            Problems << QStringLiteral("a menu item without a handler did something");
    }

    // ---- invariants ----

    void Check()
    {
        TForm1& f = *Form1;
        if (ExpectedCell) {
            const auto& [column, row, text] = *ExpectedCell;
            if (f.StringGrid1->Cell(column, row) != text)
                Problems << QStringLiteral("cell (%1, %2) holds \"%3\" after the edit, not \"%4\"")
                                .arg(column)
                                .arg(row)
                                .arg(f.StringGrid1->Cell(column, row), text);
            ExpectedCell.reset();
        }
        const magcirc::MagnetizationCurve& curve = f.Curve;
        const int n = curve.CurvePointCount;

        if (n < 0 || n > magcirc::kMaxPointCount || curve.CurveLastIndex != 2 * n)
            Problems << QStringLiteral("CurvePointCount %1 and CurveLastIndex %2").arg(n).arg(curve.CurveLastIndex);

        // The rebuild sets the column count with n; a refused count changes
        // neither, and a load that keeps the count text keeps both.
        CurveGrid* grid = f.StringGrid1;
        int shownColumns = 1;
        for (int column = 0; column < grid->columnCount(); ++column)
            shownColumns += grid->isColumnHidden(column) ? 0 : 1;
        if (grid->ColumnCount() != n + 2 || shownColumns != n + 2)
            Problems << QStringLiteral("the grid shows %1 columns (count %2) for n = %3")
                            .arg(shownColumns)
                            .arg(grid->ColumnCount())
                            .arg(n);

        // Every series of both charts is kept in X order and holds numbers.
        const std::vector<std::pair<QString, const TLineSeries*>> series{
            {QStringLiteral("Form2 Series1"), Form2->Series1}, {QStringLiteral("Form2 Series2"), Form2->Series2},
            {QStringLiteral("Form2 Series3"), Form2->Series3}, {QStringLiteral("Form2 Series4"), Form2->Series4},
            {QStringLiteral("Form2 Series5"), Form2->Series5}, {QStringLiteral("Form2 Series6"), Form2->Series6},
            {QStringLiteral("Form4 Series1"), Form4->Series1}};
        for (const auto& [name, points] : series) {
            const std::vector<double>& x = points->XValues.Stored();
            const std::vector<double>& y = points->YValues.Stored();
            if (!std::is_sorted(x.begin(), x.end()) || x.size() != y.size())
                Problems << QStringLiteral("%1 is not in X order: %2").arg(name, ::Points(*points));
            if (std::any_of(x.begin(), x.end(), [](double v) { return std::isnan(v); }) ||
                std::any_of(y.begin(), y.end(), [](double v) { return std::isnan(v); }))
                Problems << QStringLiteral("%1 holds NaN").arg(name);
        }
        for (const TLineSeries* line : {Form2->Series5, Form2->Series6})
            if (line->Count() != 0 && line->Count() != 2)
                Problems << QStringLiteral("an axis line of %1 points").arg(line->Count());

        // The curve chart is empty after a failed rebuild and otherwise shows
        // entries n..2n of the store, in X order, equal X in entry order.
        const TLineSeries& plotted = *Form4->Series1;
        if (plotted.Count() != 0) {
            std::vector<std::pair<double, double>> expected;
            for (int i = n; i <= 2 * n && i < magcirc::kCurveCapacity; ++i)
                expected.emplace_back(curve.CurveH[i], curve.CurveB[i]);
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            bool same = plotted.Count() == static_cast<int>(expected.size());
            for (int i = 0; same && i < plotted.Count(); ++i)
                same = plotted.XValues[i] == expected[static_cast<std::size_t>(i)].first &&
                       plotted.YValues[i] == expected[static_cast<std::size_t>(i)].second;
            if (!same)
                Problems << QStringLiteral("the curve chart shows %1 for n = %2").arg(::Points(plotted)).arg(n);
        }

        // The schematic follows each field's last text that was a number.
        for (const BranchView& branch : Branches()) {
            if (branch.PlainLeg->Visible() == branch.GappedLeg->Visible())
                Problems << QStringLiteral("%1: plain and gapped leg both %2")
                                .arg(branch.Gap->objectName(),
                                     branch.PlainLeg->Visible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
            if (const std::optional<double> gap = Parsed(branch.Gap); gap && branch.PlainLeg->Visible() != (*gap == 0))
                Problems << QStringLiteral("%1 = \"%2\" but the plain leg is %3")
                                .arg(branch.Gap->objectName(), branch.Gap->text(),
                                     branch.PlainLeg->Visible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
            const bool coil = branch.Coil->Visible();
            const bool right = branch.CurrentRight->Visible();
            const bool left = branch.CurrentLeft->Visible();
            const bool arrowsAgree = coil ? (right != left && branch.MmfUp->Visible() == right &&
                                             branch.MmfDown->Visible() == left)
                                          : !(right || left || branch.MmfUp->Visible() || branch.MmfDown->Visible());
            if (!arrowsAgree)
                Problems << QStringLiteral("%1: coil and arrows disagree").arg(branch.Mmf->objectName());
            if (const std::optional<double> mmf = Parsed(branch.Mmf);
                mmf && (coil != (*mmf != 0) || (coil && right != (*mmf > 0))))
                Problems << QStringLiteral("%1 = \"%2\" but coil %3, right arrow %4")
                                .arg(branch.Mmf->objectName(), branch.Mmf->text())
                                .arg(coil)
                                .arg(right);
            const bool down = branch.Direction->ItemIndex() == 0;
            if (branch.FluxDown->Visible() != down || branch.FluxUp->Visible() == down)
                Problems << QStringLiteral("%1 has item %2 but the flux arrows disagree")
                                .arg(branch.Direction->objectName())
                                .arg(branch.Direction->ItemIndex());
        }

        // A picked colour is the colour of its series.
        for (int k = 0; k < 4; ++k) {
            const ColorPicker* picker =
                std::array<const ColorPicker*, 4>{f.ColorBox1, f.ColorBox2, f.ColorBox3, f.ColorBox4}[k];
            if (Picked[k] && Form2->SeriesNumber(k + 1)->SeriesColor() != picker->Selected())
                Problems << QStringLiteral("Series%1 is not drawn in %2").arg(k + 1).arg(picker->SelectedName());
        }

        // Only the program's own messages, under the program's title.
        const QString title = ApplicationTitle(QCoreApplication::applicationFilePath());
        for (std::size_t i = FirstNewMessage; i < Run.Dialogs.Errors.size(); ++i) {
            const CapturedDialogs::Message& message = Run.Dialogs.Errors[i];
            if (const std::optional<QString> kind = Messages.Kind(message.Text))
                ++MessageKinds[*kind];
            else
                Problems << QStringLiteral("unknown message \"%1\"").arg(message.Text);
            if (message.Caption != title)
                Problems << QStringLiteral("message captioned \"%1\", not \"%2\"").arg(message.Caption, title);
        }

        if (!f.isVisible())
            Problems << QStringLiteral("the main window is gone");
        if (f.Memo1->Lines().size() < MemoLines)
            Problems << QStringLiteral("the memo lost lines");
        MemoLines = f.Memo1->Lines().size();
    }

    QString Report() const
    {
        QStringList lines;
        lines << QStringLiteral("seed %1, action %2, decimal separator '%3':").arg(Seed).arg(Index).arg(Sep());
        lines << Problems;
        lines << QStringLiteral("last actions:") << Recent;
        lines << QStringLiteral("replay: MAGCIRC_MONKEY_SEED=%1 MAGCIRC_MONKEY_ACTIONS=%2 MAGCIRC_MONKEY_TRACE=1")
                     .arg(Seed)
                     .arg(Index + 1);
        return lines.join(QLatin1Char('\n'));
    }

    std::uint64_t Seed;
    Random Dice;
    ProgramRun& Run;
    QString Folder;
    KnownMessages Messages;
    int Index = 0;
    std::size_t FirstNewMessage = 0;
    QString Action;
    QStringList Problems;
    QStringList Recent;
    QStringList SavedFiles;
    std::array<bool, 4> Picked{};
    qsizetype MemoLinesBefore = 0;
    struct CellText {
        int Column;
        int Row;
        QString Text;
    };
    std::optional<CellText> ExpectedCell;
    std::map<QString, int> MessageKinds;
    int Builds = 0;
    int QuietBuilds = 0;
    int Loads = 0;
    int LoadsAccepted = 0;
    qsizetype MemoLines = 0;
};

std::vector<std::uint64_t> Seeds()
{
    const QString text = qEnvironmentVariable("MAGCIRC_MONKEY_SEED", QStringLiteral("1,2,3"));
    std::vector<std::uint64_t> seeds;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const std::uint64_t seed = part.trimmed().toULongLong(&ok);
        if (!ok)
            qFatal("MAGCIRC_MONKEY_SEED: \"%s\" is not a seed", qPrintable(part));
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomActions_data();
    void randomActions();
};

namespace {
QtMessageHandler testMessages = nullptr;

// The offscreen platform warns on every window brought to the front; the
// monkey does that hundreds of times, and the warning says nothing here.
void QuietRaise(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text == QStringLiteral("This plugin does not support raise()"))
        return;
    testMessages(type, context, text);
}
}  // namespace

void MonkeyTest::initTestCase()
{
    testMessages = qInstallMessageHandler(QuietRaise);
    InstallCrashReport();
    StartWatchdog();
}

void MonkeyTest::randomActions_data()
{
    QTest::addColumn<quint64>("seed");
    for (const std::uint64_t seed : Seeds())
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << static_cast<quint64>(seed);
}

void MonkeyTest::randomActions()
{
    QFETCH(quint64, seed);
    const int actions = qEnvironmentVariableIsSet("MAGCIRC_MONKEY_ACTIONS")
                            ? qEnvironmentVariableIntValue("MAGCIRC_MONKEY_ACTIONS")
                            : 300;
    qInfo().noquote() << QStringLiteral("monkey: seed %1, %2 actions, decimal separator '%3'")
                             .arg(seed)
                             .arg(actions)
                             .arg(Sep());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ProgramRun run;
    run.ShowMainWindow();
    Monkey monkey(seed, run, folder.path());
    const QString failure = monkey.Go(actions);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
