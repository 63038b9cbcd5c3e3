// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Curve files on disk: the dialog filter, the name a save writes to, and
// reading and writing the one record of a file. Every failure throws Error
// with a Russian message that names the file and the reason.
#include <QString>

#include "io/kns_record.h"

namespace magcirc {

// The filter "Кривая намагничивания стали (*.kns)|*.kns" in the form
// QFileDialog takes.
QString KnsDialogFilter();

// "description|pattern[|description|pattern...]" to Qt's
// "description (pattern);;..." form; a description that already shows its
// pattern in brackets is kept as it is.
QString QtDialogFilter(const QString& barSeparatedFilter);

// The name a save writes to: the chosen name with ".kns" appended, unless it
// already ends in ".kns" in any letter case.
QString KnsSaveFileName(const QString& chosenName);

// Replaces the file at exactly this path with the 664 bytes of the record,
// atomically: on any failure the file that was there stays as it was.
void WriteKnsFile(const QString& path, const KnsRecord& record);

// Opens the file read-only, reads its first record and checks it; only a
// record that passes replaces the buffer, so a refused file changes nothing.
void ReadKnsFile(const QString& path, KnsRecord& buffer);

}  // namespace magcirc
