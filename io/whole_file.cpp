// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/whole_file.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "core/error.h"

namespace magcirc {

namespace {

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
    // An empty name has no folder at all (its absolute path is empty again),
    // and the climb must end there too.
    QString existing = QFileInfo(absolute).absolutePath();
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && !QDir(existing).isRoot()) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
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
        return FillMessage(messages::FolderMissing, {{"folder", ShownPath(folder)}});
    }
    if (!folderInfo.isDir()) {
        return FillMessage(messages::FolderIsAFile, {{"folder", ShownPath(folder)}});
    }
    if (OnReadOnlyFileSystem(folder))
        return Text(messages::ReadOnlyFileSystem);
    if (target.exists() && !target.isWritable()) {
        return Text(messages::FileReadOnly);
    }
    if (!folderInfo.isWritable()) {
        return FillMessage(messages::FolderNotWritable, {{"folder", ShownPath(folder)}});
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

std::string ShownPath(const QString& path)
{
    // A path the system could take is shown whole.
    return ShownValue(QDir::toNativeSeparators(path).toStdString(), PATH_MAX);
}

std::string WhyPathCannotBeReached(const QString& path)
{
    if (NameTooLong(path))
        return Text(messages::NameTooLong);
    if (const QString folder = FolderNotEnterable(path); !folder.isEmpty()) {
        return FillMessage(messages::FolderNotEnterable, {{"folder", ShownPath(folder)}});
    }
    return {};
}

// A folder, a device or a pipe is never a file to save: QSaveFile would rename
// its temporary file over a device (replacing /dev/full itself when run as
// root), and opening a pipe would block the window until something writes
// into it. Only a regular file or a new name passes.
std::string WhyNotARegularFile(const QString& path)
{
    // QSaveFile would put a regular file in the place of a link it cannot
    // follow, and QFileInfo sees such a link as no file at all.
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    struct stat target {};
    if (lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) && stat(name.constData(), &target) != 0)
        return FillMessage(messages::LinkLeadsNowhere, {{"reason", std::strerror(errno)}});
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
        return FillMessage(messages::FolderMissing, {{"folder", ShownPath(folder)}});
    if (!folderInfo.isDir())
        return FillMessage(messages::FolderIsAFile, {{"folder", ShownPath(folder)}});
    return {};
}

FileNotSaved::FileNotSaved(std::size_t index, const std::string& message) : Error(message), Index(index) {}

void SaveWholeFiles(const std::vector<FileToSave>& files, const MessageText& refused)
{
    const auto fail = [&](std::size_t index, const std::string& reason) {
        throw FileNotSaved(index, FillMessage(refused, {{"file", ShownPath(files[index].Path)}, {"reason", reason}}));
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const std::string why = WhyNotARegularFile(files[i].Path); !why.empty())
            fail(i, why);
    }

    // Every file is written in full beside its target before any is put in
    // place; a failure until then leaves every target as it was, and the
    // temporary files go with their QSaveFile.
    std::vector<std::unique_ptr<QSaveFile>> staged;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileToSave& target = files[i];
        auto& file = staged.emplace_back(std::make_unique<QSaveFile>(target.Path));
        // Unbuffered: a buffered write fails only in the flush inside
        // commit(), and Qt 6.4 then still renames the short file over the
        // old one.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            fail(i, WhyTargetCannotBeCreated(target.Path));
        if (file->write(target.Bytes) != target.Bytes.size())
            fail(i, WhyWriteFailed(target.Path, file->error()));
    }
    // Only renames remain, each within a folder where a file was just
    // created; the last of them to fail would leave the earlier in place.
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i]->commit())
            fail(i, WhyWriteFailed(files[i].Path, staged[i]->error()));
    }
}

void SaveWholeFile(const QString& path, const QByteArray& bytes, const MessageText& refused)
{
    try {
        SaveWholeFiles({{path, bytes}}, refused);
    } catch (const FileNotSaved& error) {
        throw Error(error.what());
    }
}

}  // namespace magcirc
