#include "io/kns_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <sys/statvfs.h>
#include <unistd.h>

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

// Longer than the file system takes: a name on the way (the file's own or
// a folder's), or the whole path.
bool NameTooLong(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The limits of the nearest folder that exists (the folders named may be
    // missing too).
    QString existing = QFileInfo(absolute).absolutePath();
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot()) existing = QFileInfo(existing).absolutePath();
    const QByteArray folder = QFile::encodeName(existing);
    const long nameMax = pathconf(folder.constData(), _PC_NAME_MAX);
    const long pathMax = pathconf(folder.constData(), _PC_PATH_MAX);
    if (pathMax > 0 && QFile::encodeName(absolute).size() >= pathMax) return true;
    if (nameMax <= 0) return false;
    for (const QString& name : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (QFile::encodeName(name).size() > nameMax) return true;
    return false;
}

// The first folder on the way to the file that exists but cannot be
// entered (no search right), or an empty string. Behind it nothing can be
// seen, so a file there looks missing to every other check.
QString FolderNotEnterable(const QString& path) {
    const QString absolute = QFileInfo(path).absolutePath();
    QString folder = QDir::rootPath();
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QFileInfo info(folder);
        if (info.isDir() && access(QFile::encodeName(folder).constData(), X_OK) != 0) return folder;
        folder = QDir(folder).filePath(part);
    }
    const QFileInfo last(folder);
    if (last.isDir() && access(QFile::encodeName(folder).constData(), X_OK) != 0) return folder;
    return {};
}

bool OnReadOnlyFileSystem(const QString& folder) {
    struct statvfs facts {};
    return statvfs(QFile::encodeName(folder).constData(), &facts) == 0 && (facts.f_flag & ST_RDONLY) != 0;
}

// What hides the file from the start, for a save and a load alike.
std::string WhyPathCannotBeReached(const QString& path) {
    if (NameTooLong(path)) return Text(messages::NameTooLong);
    if (const QString folder = FolderNotEnterable(path); !folder.isEmpty()) {
        return FillMessage(messages::FolderNotEnterable, {{"folder", Native(folder)}});
    }
    return {};
}

// The file system only says "cannot open"; the user needs to know what to
// change, so look at the target and its folder to name the cause.
std::string WhyTargetCannotBeCreated(const QString& path) {
    if (std::string why = WhyPathCannotBeReached(path); !why.empty()) return why;
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists()) {
        return FillMessage(messages::FolderMissing, {{"folder", Native(folder)}});
    }
    if (!folderInfo.isDir()) {
        return FillMessage(messages::FolderIsAFile, {{"folder", Native(folder)}});
    }
    if (OnReadOnlyFileSystem(folder)) return Text(messages::ReadOnlyFileSystem);
    if (target.exists() && !target.isWritable()) {
        return Text(messages::FileReadOnly);
    }
    if (!folderInfo.isWritable()) {
        return FillMessage(messages::FolderNotWritable, {{"folder", Native(folder)}});
    }
    return Text(messages::CannotCreate);
}

std::string WhyWriteFailed(const QString& path, QFileDevice::FileError error) {
    // The temporary file has a short name of its own; only putting it in
    // place under the chosen name finds that name too long.
    if (std::string why = WhyPathCannotBeReached(path); !why.empty()) return why;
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
    if (std::string why = WhyPathCannotBeReached(path); !why.empty()) return why;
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
        ThrowSaveError(path, WhyWriteFailed(path, error));
    }
    if (!file.commit()) {
        ThrowSaveError(path, WhyWriteFailed(path, file.error()));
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
