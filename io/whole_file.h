// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file as a whole: what the curve file save and every export
// write through, so that a failed save never leaves a short file behind.
#include <QByteArray>
#include <QString>

#include <string>

#include "core/messages.h"

namespace magcirc {

// Empty when the path can be looked at; otherwise what hides it from the
// start, for a save and a load alike: a name too long for the file system,
// or a folder on the way that cannot be entered.
std::string WhyPathCannotBeReached(const QString& path);

// Empty for a regular file or a name not yet taken; otherwise why the path
// is no file to read or replace (a folder, a device, a pipe).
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

}  // namespace magcirc
