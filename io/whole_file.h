// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file as a whole: what the curve file save and every export
// write through, so that a failed save never leaves a short file behind.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/messages.h"

namespace magcirc {

// A path as messages show it: native separators, cut when very long.
std::string ShownPath(const QString& path);

// Empty when the path can be looked at; otherwise what hides it from the
// start, for a save and a load alike: a name too long for the file system,
// or a folder on the way that cannot be entered.
std::string WhyPathCannotBeReached(const QString& path);

// Empty for a regular file or a name not yet taken; otherwise why the path
// is no file to read or replace (a folder, a device, a pipe, a symbolic link
// that leads nowhere, with the system's reason).
std::string WhyNotARegularFile(const QString& path);

// Empty when a save to `path` may begin: a regular file or a new name in an
// existing folder; otherwise why not. For a program that writes several
// files and would rather write none than some.
std::string WhyCannotSaveTo(const QString& path);

// Replaces the file at `path` by `bytes` as a whole or not at all: on any
// failure the old file stays byte for byte as it was and no temporary file
// is left. Throws Error with `refused` filled in ({file}: the path,
// {reason}: why, in Russian).
void SaveWholeFile(const QString& path, const QByteArray& bytes, const MessageText& refused);

struct FileToSave {
    QString Path;
    QByteArray Bytes;
};

// Which of several files could not be saved, and why (`refused` filled in).
class FileNotSaved : public Error {
public:
    FileNotSaved(std::size_t index, const std::string& message);
    std::size_t Index;
};

// Saves several files as one: all of them or none. Each is written in full
// beside its target before the first is put in place, so a target that
// cannot be written, a full disk or a read-only file leaves every file as it
// was. Throws FileNotSaved for the first file that fails.
void SaveWholeFiles(const std::vector<FileToSave>& files, const MessageText& refused);

}  // namespace magcirc
