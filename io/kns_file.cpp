// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/kns_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/error.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "io/whole_file.h"

namespace magcirc {

namespace {

// Compared case-insensitively by KnsSaveFileName, so a name that already ends in ".KNS" is kept as
// typed.
const QString kExtension = QStringLiteral(".kns");

std::string Text(const MessageText& message)
{
    return std::string(message.Text);
}

// Every load failure goes through here, so each message names the shown path and the reason in the
// same way; it never returns.
[[noreturn]] void ThrowLoadError(const QString& path, const std::string& reason)
{
    throw Error(FillMessage(messages::LoadRefused, {{"file", ShownPath(path)}, {"reason", reason}}));
}

// Called only after the open has failed. Path-level causes come first because an overlong name or
// a folder that cannot be entered makes the file look missing to the checks after them.
std::string WhySourceCannotBeOpened(const QString& path)
{
    if (std::string why = WhyPathCannotBeReached(path); !why.empty())
        return why;
    const QFileInfo source(path);
    if (!source.exists())
        return Text(messages::FileNotFound);
    if (!source.isReadable())
        return Text(messages::FileNotReadable);
    return Text(messages::CannotOpen);
}

}  // namespace

QString QtDialogFilter(const QString& barSeparatedFilter)
{
    const QStringList parts = barSeparatedFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in description/pattern pairs, and an odd last part is dropped. For example,
    // "Text|*.txt;*.csv" gives "Text (*.txt *.csv)", while "A (*.kns)|*.kns" is kept as "A
    // (*.kns)" because it already shows "(*.kns)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QStringLiteral("(") + patterns + QStringLiteral(")");
        filters << (description.contains(shown) ? description : description + QLatin1Char(' ') + shown);
    }
    return filters.join(QStringLiteral(";;"));
}

QString KnsDialogFilter()
{
    return QtDialogFilter(QStringLiteral("Кривая намагничивания стали (*.kns)|*.kns"));
}

QString KnsSaveFileName(const QString& chosenName)
{
    // "curve.KNS" is returned unchanged, "curve" becomes "curve.kns", and "curve.kns.bak" becomes
    // "curve.kns.bak.kns".
    if (chosenName.endsWith(kExtension, Qt::CaseInsensitive))
        return chosenName;
    return chosenName + kExtension;
}

void WriteKnsFile(const QString& path, const KnsRecord& record)
{
    const KnsBytes bytes = EncodeKnsRecord(record);
    // The fixed-size encoding is copied into a QByteArray; SaveWholeFile either replaces the old
    // file whole or leaves it untouched.
    SaveWholeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                  messages::SaveRefused);
}

void ReadKnsFile(const QString& path, KnsRecord& buffer)
{
    // A folder, device or pipe is refused before the open, which would otherwise block on a pipe.
    if (const std::string why = WhyNotARegularFile(path); !why.empty())
        ThrowLoadError(path, why);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ThrowLoadError(path, WhySourceCannotBeOpened(path));
    }
    KnsBytes bytes{};
    qint64 total = 0;
    // A read may return fewer bytes than asked for, so the loop continues until the record is
    // full, the end of the file (0) is reached or an error occurs (<0). Bytes after the first
    // record are never read.
    while (total < static_cast<qint64>(bytes.size())) {
        const qint64 got =
            file.read(reinterpret_cast<char*>(bytes.data()) + total, static_cast<qint64>(bytes.size()) - total);
        if (got < 0)
            ThrowLoadError(path, Text(messages::ReadFailed));
        if (got == 0)
            break;
        total += got;
    }
    // An empty file gets its own message; a 100-byte file instead gets FileTooShort with size 100
    // and record 664.
    if (total == 0)
        ThrowLoadError(path, Text(messages::FileEmpty));
    if (total < static_cast<qint64>(bytes.size())) {
        ThrowLoadError(path, FillMessage(messages::FileTooShort,
                                         {{"size", WholeNumberText(total)},
                                          {"record", WholeNumberText(static_cast<std::int64_t>(kKnsRecordSize))}}));
    }

    // Every check runs on a local copy, and the buffer is assigned only after all of them pass.
    const KnsRecord record = DecodeKnsRecord(bytes);
    // No curve file holds such a count: the file is something else.
    if (record.Count < 0 || record.Count > kMaxPointCount) {
        ThrowLoadError(path, FillMessage(messages::NotACurveFile, {{"count", WholeNumberText(record.Count)},
                                                                   {"min", WholeNumberText(0)},
                                                                   {"max", WholeNumberText(kMaxPointCount)}}));
    }
    if (const std::string defect = CurveValuesDefect(KnsCurveValues(record)); !defect.empty()) {
        ThrowLoadError(path, defect);
    }
    buffer = record;
}

}  // namespace magcirc
