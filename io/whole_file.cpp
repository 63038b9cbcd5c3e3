// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "core/error.h"

namespace magcirc {

namespace {

std::string Native(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

std::string Text(const MessageText& message) { return std::string(message.Text); }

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

}  // namespace

// A folder, a device or a pipe is never a file to save: QSaveFile would rename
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

std::string WhyCannotSaveTo(const QString& path) {
    if (std::string why = WhyNotARegularFile(path); !why.empty()) return why;
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists()) return FillMessage(messages::FolderMissing, {{"folder", Native(folder)}});
    if (!folderInfo.isDir()) return FillMessage(messages::FolderIsAFile, {{"folder", Native(folder)}});
    return {};
}

void SaveWholeFile(const QString& path, const QByteArray& bytes, const MessageText& refused) {
    const auto fail = [&](const std::string& reason) {
        throw Error(FillMessage(refused, {{"file", Native(path)}, {"reason", reason}}));
    };
    if (const std::string why = WhyNotARegularFile(path); !why.empty()) fail(why);

    QSaveFile file(path);
    // Unbuffered: a buffered write fails only in the flush inside commit(),
    // and Qt 6.4 then still renames the short file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail(WhyTargetCannotBeCreated(path));
    if (file.write(bytes) != bytes.size()) {
        const QFileDevice::FileError error = file.error();
        file.cancelWriting();  // the temporary file goes with `file`
        fail(WhyWriteFailed(error));
    }
    if (!file.commit()) fail(WhyWriteFailed(file.error()));
}

}  // namespace magcirc
