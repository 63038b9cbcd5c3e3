#include "io/kns_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "core/error.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

const QString kExtension = QStringLiteral(".kns");

std::string Native(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

std::string Text(const MessageText& message) { return std::string(message.Text); }

[[noreturn]] void ThrowSaveError(const QString& path, const std::string& reason) {
    throw Error(FillMessage(messages::SaveRefused, {{"file", Native(path)}, {"reason", reason}}));
}

[[noreturn]] void ThrowLoadError(const QString& path, const std::string& reason) {
    throw Error(FillMessage(messages::LoadRefused, {{"file", Native(path)}, {"reason", reason}}));
}

// A folder, a device or a pipe is never a curve file: QSaveFile would rename
// its temporary file over a device (replacing /dev/full itself when run as
// root), and opening a pipe would block the window until something writes
// into it. Only a regular file or a new name passes.
std::string WhyNotARegularFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    if (info.isDir()) return Text(messages::IsAFolder);
    if (!info.isFile()) return Text(messages::NotARegularFile);
    return {};
}

// The file system only says "cannot open"; the user needs to know what to
// change, so look at the target and its folder to name the cause.
std::string WhyTargetCannotBeCreated(const QString& path) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists()) {
        return FillMessage(messages::FolderMissing, {{"folder", Native(folder)}});
    }
    if (!folderInfo.isDir()) {
        return FillMessage(messages::FolderIsAFile, {{"folder", Native(folder)}});
    }
    if (target.exists() && !target.isWritable()) {
        return Text(messages::FileReadOnly);
    }
    if (!folderInfo.isWritable()) {
        return FillMessage(messages::FolderNotWritable, {{"folder", Native(folder)}});
    }
    return Text(messages::CannotCreate);
}

std::string WhyWriteFailed(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::ResourceError:
        return Text(messages::DiskFull);
    case QFileDevice::RenameError:
        return Text(messages::CannotReplace);
    default:
        return Text(messages::WriteIncomplete);
    }
}

std::string WhySourceCannotBeOpened(const QString& path) {
    const QFileInfo source(path);
    if (!source.exists()) return Text(messages::FileNotFound);
    if (!source.isReadable()) return Text(messages::FileNotReadable);
    return Text(messages::CannotOpen);
}

}  // namespace

QString QtDialogFilter(const QString& barSeparatedFilter) {
    const QStringList parts = barSeparatedFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QStringLiteral("(") + patterns + QStringLiteral(")");
        filters << (description.contains(shown) ? description
                                                : description + QLatin1Char(' ') + shown);
    }
    return filters.join(QStringLiteral(";;"));
}

QString KnsDialogFilter() {
    return QtDialogFilter(QStringLiteral("Кривая намагничивания стали (*.kns)|*.kns"));
}

QString KnsSaveFileName(const QString& chosenName) {
    if (chosenName.endsWith(kExtension, Qt::CaseInsensitive)) return chosenName;
    return chosenName + kExtension;
}

void WriteKnsFile(const QString& path, const KnsRecord& record) {
    if (const std::string why = WhyNotARegularFile(path); !why.empty()) ThrowSaveError(path, why);

    QSaveFile file(path);
    // Unbuffered: a buffered write fails only in the flush inside commit(),
    // and Qt 6.4 then still renames the short file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ThrowSaveError(path, WhyTargetCannotBeCreated(path));
    }
    const KnsBytes bytes = EncodeKnsRecord(record);
    const qint64 written =
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) {
        const QFileDevice::FileError error = file.error();
        file.cancelWriting();  // the temporary file goes with `file`
        ThrowSaveError(path, WhyWriteFailed(error));
    }
    if (!file.commit()) {
        ThrowSaveError(path, WhyWriteFailed(file.error()));
    }
}

void ReadKnsFile(const QString& path, KnsRecord& buffer) {
    if (const std::string why = WhyNotARegularFile(path); !why.empty()) ThrowLoadError(path, why);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ThrowLoadError(path, WhySourceCannotBeOpened(path));
    }
    KnsBytes bytes{};
    qint64 total = 0;
    while (total < static_cast<qint64>(bytes.size())) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + total,
                                     static_cast<qint64>(bytes.size()) - total);
        if (got < 0) ThrowLoadError(path, Text(messages::ReadFailed));
        if (got == 0) break;
        total += got;
    }
    if (total == 0) ThrowLoadError(path, Text(messages::FileEmpty));
    if (total < static_cast<qint64>(bytes.size())) {
        ThrowLoadError(path, FillMessage(messages::FileTooShort,
                                         {{"size", WholeNumberText(total)},
                                          {"record", WholeNumberText(static_cast<std::int64_t>(kKnsRecordSize))}}));
    }

    const KnsRecord record = DecodeKnsRecord(bytes);
    if (const std::string defect = CurveValuesDefect(KnsCurveValues(record)); !defect.empty()) {
        ThrowLoadError(path, defect);
    }
    buffer = record;
}

}  // namespace magcirc
