// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey's curve files: random records written and loaded, and saves,
// each with what the program must show for them.
#include "tests/monkey/monkey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "core/error.h"
#include "core/magnetization_curve.h"
#include "core/number_text.h"
#include "io/kns_file.h"
#include "io/kns_record.h"
#include "ui/AppLocale.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace monkey {

// Builds a curve of n points stored symmetrically around index n: point k goes to n + k and its
// negative to n - k. With n = 3 and a rising curve, H[4], H[5] and H[6] hold 10, 40 and 90, while
// H[2], H[1] and H[0] hold -10, -40 and -90.
magcirc::KnsRecord Monkey::RandomRecord()
{
    magcirc::KnsRecord record;
    // n may be 0, which gives a record holding only the origin entry.
    const int n = Dice.Between(0, magcirc::kMaxPointCount);
    record.Count = n;
    const bool rising = Dice.Chance(70);
    for (int k = 1; k <= n; ++k) {
        // 10·k² grows with k, so a rising record's H strictly increases. The other branch draws
        // unordered values, negative ones included.
        const double h = rising ? 10.0 * k * k : Dice.Between(-500, 3000);
        const double b = Dice.Between(-50, 250) / 100.0;
        record.H[n + k] = h;
        record.H[n - k] = -h;
        record.B[n + k] = b;
        record.B[n - k] = -b;
    }
    // A file may carry an origin other than (0, 0).
    if (Dice.Chance(20)) {
        // Otherwise the origin entries keep whatever value a default KnsRecord holds.
        record.H[n] = 5;
        record.B[n] = 0.01;
    }
    return record;
}

QString Monkey::WriteFile(const QByteArray& bytes)
{
    // The name carries Index, so there is one load file per step index, and these files never
    // share a name with the saved-… files.
    const QString path = QDir(Folder).filePath(QStringLiteral("load-%1.kns").arg(Index));
    QFile file(path);
    // A failed open or a short write stops the whole run, since every later check would rest on
    // this file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("monkey: cannot write a test file");
    return path;
}

QByteArray Monkey::Bytes(const magcirc::KnsRecord& record)
{
    const magcirc::KnsBytes bytes = magcirc::EncodeKnsRecord(record);
    // Copies the encoded record into a QByteArray of the same length.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void Monkey::Load()
{
    // Valid and Saved appear twice each, so each is drawn twice as often as any other kind.
    static const std::vector<std::pair<FileKind, QString>> kinds{
        {FileKind::Valid, QStringLiteral("valid")},
        {FileKind::Valid, QStringLiteral("valid")},
        {FileKind::LongerValid, QStringLiteral("valid with bytes after the record")},
        {FileKind::NanAboveCurve, QStringLiteral("valid with NaN above 2n")},
        {FileKind::Saved, QStringLiteral("saved earlier")},
        {FileKind::Saved, QStringLiteral("saved earlier")},
        {FileKind::Truncated, QStringLiteral("truncated")},
        {FileKind::Empty, QStringLiteral("empty")},
        {FileKind::CountTooBig, QStringLiteral("count above 20")},
        {FileKind::CountNegative, QStringLiteral("negative count")},
        {FileKind::NanEntry, QStringLiteral("NaN in the curve")},
        {FileKind::InfiniteEntry, QStringLiteral("infinity in the curve")},
        {FileKind::Missing, QStringLiteral("missing")},
        {FileKind::Folder, QStringLiteral("a folder")},
        {FileKind::Cancel, QStringLiteral("cancelled")}};
    auto [kind, name] = Dice.Pick(kinds);
    // With nothing saved yet, a Saved draw falls back to a fresh valid file.
    if (kind == FileKind::Saved && SavedFiles.empty()) {
        kind = FileKind::Valid;
        name = QStringLiteral("valid");
    }

    // Every kind starts from a random record, and the broken kinds then spoil one part of it.
    magcirc::KnsRecord record = RandomRecord();
    const int n = record.Count;
    std::optional<QString> path;
    // valid says whether the program must accept the file. Cancel keeps it true but has no path,
    // and the checks below treat an empty path as a cancelled dialog.
    bool valid = true;
    switch (kind) {
    case FileKind::Valid:
        path = WriteFile(Bytes(record));
        break;
    case FileKind::LongerValid:
        // The extra bytes follow a whole record, and the file still counts as valid.
        path = WriteFile(Bytes(record) + QByteArray(Dice.Between(1, 700), '\x7f'));
        break;
    case FileKind::NanAboveCurve:
        // NaN goes into the last H slot and into B just past index 2n. While n is below
        // kMaxPointCount the load must succeed. At n = kMaxPointCount the B index is clamped to
        // the last slot, and the load must be refused.
        record.H[magcirc::kCurveCapacity - 1] = std::numeric_limits<double>::quiet_NaN();
        record.B[std::min(2 * n + 1, magcirc::kCurveCapacity - 1)] = std::numeric_limits<double>::quiet_NaN();
        valid = n < magcirc::kMaxPointCount;
        path = WriteFile(Bytes(record));
        break;
    case FileKind::Saved: {
        // The decoded first record of the saved file replaces the random one, so the checks
        // compare against what the file holds.
        path = Dice.Pick(SavedFiles);
        QFile file(*path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.read(magcirc::kKnsRecordSize);
        record = magcirc::DecodeKnsRecord(std::span<const std::uint8_t, magcirc::kKnsRecordSize>(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), magcirc::kKnsRecordSize));
        break;
    }
    case FileKind::Truncated:
        // The kept length ranges from one byte up to one byte short of a full record.
        path = WriteFile(Bytes(record).left(Dice.Between(1, magcirc::kKnsRecordSize - 1)));
        valid = false;
        break;
    case FileKind::Empty:
        path = WriteFile({});
        valid = false;
        break;
    case FileKind::CountTooBig:
        // The count is either just one above the limit or a far larger value.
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
        const double bad = kind == FileKind::NanEntry
                               ? std::numeric_limits<double>::quiet_NaN()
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
        // Folder is a directory, not a file, so the load must be refused.
        path = Folder;
        valid = false;
        break;
    case FileKind::Cancel:
        break;
    }
    Action = QStringLiteral("load %1 (%2)").arg(name, path.value_or(QStringLiteral("-")));

    TForm1& f = *Form1;
    // These snapshots are taken before the menu action, so the checks can show that a refused or
    // cancelled load changed nothing.
    const magcirc::MagnetizationCurve before = f.Curve;
    const qsizetype memoBefore = f.Memo1->LineCount();
    const QString countBefore = f.Edit7->text();
    // The path, or its absence for a cancel, is queued in Run.Dialogs.Paths before N11 is
    // triggered.
    Run.Dialogs.Paths.push_back(path);
    f.N11->trigger();
    ++Loads;
    // shown counts the error messages recorded past FirstNewMessage.
    const std::size_t shown = Run.Dialogs.Errors.size() - FirstNewMessage;

    // A refused load must raise exactly one message that LoadRefused matches to the path. A
    // cancelled load must raise none. Both must leave the curve, the memo and the count as they
    // were.
    if (!path || !valid) {
        if (path && (shown != 1 || !Messages.LoadRefused(Run.Dialogs.Errors.back().Text, *path)))
            Problems << QStringLiteral("a refused load showed %1 messages, not one naming the file").arg(shown);
        if (!path && shown != 0)
            Problems << QStringLiteral("a cancelled load showed a message");
        if (!SameCurve(before, f.Curve) || f.Memo1->LineCount() != memoBefore || f.Edit7->text() != countBefore)
            Problems << QStringLiteral("a load that did not happen changed the curve, the memo or the count");
        return;
    }
    if (shown != 0) {
        Problems << QStringLiteral("a valid file's load showed a message");
        return;
    }
    ++LoadsAccepted;
    // m is the count the file itself carries. For a Saved load, it comes from the decoded file.
    const int m = record.Count;
    if (f.Curve.CurvePointCount != m)
        Problems << QStringLiteral("a load of %1 points left n = %2").arg(m).arg(f.Curve.CurvePointCount);
    // The count text decides: a new text rebuilds from the grid just
    // written, the same text keeps the file's values bit for bit.
    const bool rebuilt = countBefore != Printed(m);
    // For example, the count showed "5" and the file holds 3 points, so Printed(3) differs and the
    // store is rebuilt. Entries 4..6 become the file's values passed through ThroughCell, entries
    // 0..2 their negatives, and entry 3 becomes (0, 0) even if the file's origin was (5, 0.01).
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
            // Only the first mismatching entry is reported.
            break;
        }
    }
    // Grid column i + 1 shows point i of the positive half, with column 1 as the origin. Even when
    // the store was rebuilt, it must print the file's own values.
    for (int i = 0; i <= m; ++i)
        if (f.StringGrid1->Cell(i + 1, 0) != Printed(record.H[m + i]) ||
            f.StringGrid1->Cell(i + 1, 1) != Printed(record.B[m + i])) {
            Problems << QStringLiteral("after the load grid column %1 shows \"%2\" / \"%3\"")
                            .arg(i + 1)
                            .arg(f.StringGrid1->Cell(i + 1, 0), f.StringGrid1->Cell(i + 1, 1));
            break;
        }
    // An accepted load adds 2m + 2 memo lines; for example, 3 points add 8 lines.
    if (f.Memo1->LineCount() != memoBefore + 2 * m + 2)
        Problems << QStringLiteral("a load of %1 points took the memo from %2 to %3 lines")
                        .arg(m)
                        .arg(memoBefore)
                        .arg(f.Memo1->LineCount());
    if (f.Edit7->text() != Printed(m))
        Problems << QStringLiteral("after a load of %1 points the count shows \"%2\"").arg(m).arg(f.Edit7->text());
}

void Monkey::Save()
{
    enum class Target { NewName, WithExtension, Existing, NoFolder, Cancel };
    // NewName is listed twice, so it is drawn twice as often as each other target.
    static const std::vector<std::pair<Target, QString>> targets{
        {Target::NewName, QStringLiteral("new name")},
        {Target::NewName, QStringLiteral("new name")},
        {Target::WithExtension, QStringLiteral("name ending in .kns")},
        {Target::Existing, QStringLiteral("over a saved file")},
        {Target::NoFolder, QStringLiteral("into a missing folder")},
        {Target::Cancel, QStringLiteral("cancelled")}};
    auto [target, name] = Dice.Pick(targets);
    // With nothing saved yet, overwriting falls back to a new name.
    if (target == Target::Existing && SavedFiles.empty())
        target = Target::NewName;
    std::optional<QString> chosen;
    switch (target) {
    case Target::NewName:
        // No extension is given here, and KnsSaveFileName below derives the name actually written.
        chosen = QDir(Folder).filePath(QStringLiteral("saved-%1").arg(Index));
        break;
    case Target::WithExtension:
        chosen = QDir(Folder).filePath(QStringLiteral("saved-%1.kns").arg(Index));
        break;
    case Target::Existing:
        chosen = Dice.Pick(SavedFiles);
        break;
    case Target::NoFolder:
        // The subfolder is never created, so the save must be refused with one message.
        chosen = QDir(Folder).filePath(QStringLiteral("no-such-folder/saved-%1").arg(Index));
        break;
    case Target::Cancel:
        break;
    }
    Action = QStringLiteral("save, %1 (%2)").arg(name, chosen.value_or(QStringLiteral("-")));

    TForm1& f = *Form1;
    // This copy of the store before the save is what the written file is compared against.
    const magcirc::MagnetizationCurve curve = f.Curve;
    Run.Dialogs.Paths.push_back(chosen);
    f.N12->trigger();
    const std::size_t shown = Run.Dialogs.Errors.size() - FirstNewMessage;
    if (!chosen) {
        if (shown != 0)
            Problems << QStringLiteral("a cancelled save showed a message");
        return;
    }
    // written is the name the program writes for the chosen path. It is used both to match the
    // refusal message and to find the file.
    const QString written = magcirc::KnsSaveFileName(*chosen);
    if (target == Target::NoFolder) {
        if (shown != 1 || !Messages.SaveRefused(Run.Dialogs.Errors.back().Text, written))
            Problems << QStringLiteral("a save into a missing folder showed %1 messages, not one naming the file")
                            .arg(shown);
        return;
    }
    if (shown != 0) {
        Problems << QStringLiteral("a save into the test folder showed a message");
        return;
    }
    QFile file(written);
    // A saved file must be exactly one record long.
    if (!file.open(QIODevice::ReadOnly) || file.size() != static_cast<qint64>(magcirc::kKnsRecordSize)) {
        Problems << QStringLiteral("the save left no file of one record at %1").arg(written);
        return;
    }
    const QByteArray bytes = file.readAll();
    const magcirc::KnsRecord record = magcirc::DecodeKnsRecord(std::span<const std::uint8_t, magcirc::kKnsRecordSize>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), magcirc::kKnsRecordSize));
    // The count must match, and every entry up to CurveLastIndex must pass SameBits for both H and
    // B. Entries past CurveLastIndex are not compared.
    bool same = record.Count == curve.CurvePointCount;
    for (int i = 0; same && i <= curve.CurveLastIndex; ++i)
        same = SameBits(record.H[i], curve.CurveH[i]) && SameBits(record.B[i], curve.CurveB[i]);
    if (!same)
        Problems << QStringLiteral("the saved file does not hold the curve of the store");
    // A file saved over again is not added twice, so Saved loads draw each file with equal weight.
    if (!SavedFiles.contains(written))
        SavedFiles.push_back(written);
}

}  // namespace monkey
