// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/whole_file.h"

#include <sys/statvfs.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/error.h"

namespace magcirc {

namespace {

std::string Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

std::string Text(const MessageText& message)
{
    return std::string(message.Text);
}

// Longer than the file system takes: a name on the way (the file's own or
// a folder's), or the whole path.
bool NameTooLong(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The limits of the nearest folder that exists (the folders named may be
    // missing too).
    QString existing = QFileInfo(absolute).absolutePath();
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    const QByteArray folder = QFile::encodeName(existing);
    const long nameMax = pathconf(folder.constData(), _PC_NAME_MAX);
    const long pathMax = pathconf(folder.constData(), _PC_PATH_MAX);
    if (pathMax > 0 && QFile::encodeName(absolute).size() >= pathMax)
        return true;
    if (nameMax <= 0)
        return false;
    for (const QString& name : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (QFile::encodeName(name).size() > nameMax)
            return true;
    return false;
}

// The first folder on the way to the file that exists but cannot be
// entered (no search right), or an empty string. Behind it nothing can be
// seen, so a file there looks missing to every other check.
QString FolderNotEnterable(const QString& path)
{
    const QString absolute = QFileInfo(path).absolutePath();
    QString folder = QDir::rootPath();
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QFileInfo info(folder);
        if (info.isDir() && access(QFile::encodeName(folder).constData(), X_OK) != 0)
            return folder;
        folder = QDir(folder).filePath(part);
    }
    const QFileInfo last(folder);
    if (last.isDir() && access(QFile::encodeName(folder).constData(), X_OK) != 0)
        return folder;
    return {};
}

bool OnReadOnlyFileSystem(const QString& folder)
{
    struct statvfs facts {};
    return statvfs(QFile::encodeName(folder).constData(), &facts) == 0 && (facts.f_flag & ST_RDONLY) != 0;
}

// The file system only says "cannot open"; the user needs to know what to
// change, so look at the target and its folder to name the cause.
std::string WhyTargetCannotBeCreated(const QString& path)
{
    if (std::string why = WhyPathCannotBeReached(path); !why.empty())
        return why;
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists()) {
        return FillMessage(messages::FolderMissing, {{"folder", Native(folder)}});
    }
    if (!folderInfo.isDir()) {
        return FillMessage(messages::FolderIsAFile, {{"folder", Native(folder)}});
    }
    if (OnReadOnlyFileSystem(folder))
        return Text(messages::ReadOnlyFileSystem);
    if (target.exists() && !target.isWritable()) {
        return Text(messages::FileReadOnly);
    }
    if (!folderInfo.isWritable()) {
        return FillMessage(messages::FolderNotWritable, {{"folder", Native(folder)}});
    }
    return Text(messages::CannotCreate);
}

std::string WhyWriteFailed(const QString& path, QFileDevice::FileError error)
{
    // The temporary file has a short name of its own; only putting it in
    // place under the chosen name finds that name too long.
    if (std::string why = WhyPathCannotBeReached(path); !why.empty())
        return why;
    switch (error) {
    case QFileDevice::ResourceError:
        return Text(messages::DiskFull);
    case QFileDevice::RenameError:
        return Text(messages::CannotReplace);
    default:
        return Text(messages::WriteIncomplete);
    }
}

}  // namespace

std::string WhyPathCannotBeReached(const QString& path)
{
    if (NameTooLong(path))
        return Text(messages::NameTooLong);
    if (const QString folder = FolderNotEnterable(path); !folder.isEmpty()) {
        return FillMessage(messages::FolderNotEnterable, {{"folder", Native(folder)}});
    }
    return {};
}

// A folder, a device or a pipe is never a file to save: QSaveFile would rename
// its temporary file over a device (replacing /dev/full itself when run as
// root), and opening a pipe would block the window until something writes
// into it. Only a regular file or a new name passes.
std::string WhyNotARegularFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return Text(messages::IsAFolder);
    if (!info.isFile())
        return Text(messages::NotARegularFile);
    return {};
}

std::string WhyCannotSaveTo(const QString& path)
{
    if (std::string why = WhyPathCannotBeReached(path); !why.empty())
        return why;
    if (std::string why = WhyNotARegularFile(path); !why.empty())
        return why;
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return FillMessage(messages::FolderMissing, {{"folder", Native(folder)}});
    if (!folderInfo.isDir())
        return FillMessage(messages::FolderIsAFile, {{"folder", Native(folder)}});
    return {};
}

void SaveWholeFile(const QString& path, const QByteArray& bytes, const MessageText& refused)
{
    const auto fail = [&](const std::string& reason) {
        throw Error(FillMessage(refused, {{"file", Native(path)}, {"reason", reason}}));
    };
    if (const std::string why = WhyNotARegularFile(path); !why.empty())
        fail(why);

    QSaveFile file(path);
    // Unbuffered: a buffered write fails only in the flush inside commit(),
    // and Qt 6.4 then still renames the short file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(WhyTargetCannotBeCreated(path));
    if (file.write(bytes) != bytes.size()) {
        const QFileDevice::FileError error = file.error();
        file.cancelWriting();  // the temporary file goes with `file`
        fail(WhyWriteFailed(path, error));
    }
    if (!file.commit())
        fail(WhyWriteFailed(path, file.error()));
}

}  // namespace magcirc
