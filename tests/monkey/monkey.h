// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The monkey: a seeded random walk of user actions over the real windows,
// with the program's invariants checked after every action. The actions live
// in actions.cpp, the invariants in invariants.cpp.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/magnetization_curve.h"
#include "io/kns_record.h"
#include "tests/monkey/known_messages.h"
#include "tests/monkey/typed_texts.h"
#include "tests/ui/ProgramFixture.h"

class QLineEdit;
class QWidget;

namespace monkey {

// Bit for bit: the sign of a zero and NaN payloads count.
bool SameBits(double a, double b);
bool SameCurve(const magcirc::MagnetizationCurve& a, const magcirc::MagnetizationCurve& b);
// A value as it comes back from a grid cell: printed, then parsed.
double ThroughCell(double value);
QString Printed(double value);
// The edit's number, or nothing when its text is not one.
std::optional<double> Parsed(const QLineEdit* edit);
// A drag with the button held, in three moves.
void Drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to);

class Monkey {
public:
    Monkey(std::uint64_t seed, ProgramRun& run, const QString& folder);

    // Runs the actions; returns the first broken invariant, or nothing.
    QString Go(int actions);

private:
    // ---- actions ----

    void Step();

    // A click on the main window makes it the active one first, as on a
    // desktop; the focus change that follows is what ends a grid edit.
    void Activate();
    void ClickWidget(QWidget* widget);
    std::vector<QLineEdit*> Edits() const;
    void TypeIntoEdit();

    // What a student does after an error message: retype the field it
    // named, so that later builds get past the fields more often than not.
    void CorrectAField();

    // A cell of the visible columns, clicked or double-clicked, then typed
    // into through the cell editor and left in one of the ways a user leaves it.
    void EditCellInGrid();

    // Any of the forty text columns, the hidden ones included.
    void SetCellDirectly();
    void LeaveGrid();
    QString StoreDiffersFromTheGrid() const;
    void ClickSpinner();
    void ChooseDirection();
    void TypeDirection();
    void ToggleCheckBox();
    void PickColour();
    void Build();
    void RestoreScales();
    void ShowCurve();

    // The buttons' own outcomes, given what the program showed on the way.
    void BeforeClick();
    void AfterClick(QWidget* target);
    void About();

    // ---- curve files ----

    enum class FileKind {
        Valid,
        LongerValid,
        NanAboveCurve,
        Saved,
        Truncated,
        Empty,
        CountTooBig,
        CountNegative,
        NanEntry,
        InfiniteEntry,
        Missing,
        Folder,
        Cancel
    };
    magcirc::KnsRecord RandomRecord();
    QString WriteFile(const QByteArray& bytes);
    static QByteArray Bytes(const magcirc::KnsRecord& record);
    void Load();
    void Save();

    // ---- the chart windows ----

    void DragChart();
    void CloseAWindow();
    void TypeIntoMemo();
    void UseMenuItemsWithoutHandlers();

    // ---- invariants ----

    void Check();

    // The broken invariants, the last actions and how to replay them.
    QString Report() const;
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

}  // namespace monkey
