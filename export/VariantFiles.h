// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a teacher takes away from a set of assignment variants: the task
// sheets, the answer key, the variants as a table and as JSON (inputs and
// full-precision answers) and a curve file for every variant whose steel is
// not one the program offers. The same variants always make the same bytes.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

#include "core/marking.h"
#include "core/variants.h"

namespace magcirc {

// A template file: JSON with any of
//   "gap", "length", "area", "mmf": per branch [from, to, step] or one number,
//   "weights": [K1, K2, K3],
//   "dir": per branch a list of "down" and "up",
//   "steels": built-in keys ("1211", …) or curve files (*.kns, relative to
//   the template's folder);
// what it leaves out is the built-in template's. Throws Error naming the
// file and what is wrong, in Russian.
VariantTemplate ReadVariantTemplate(const QString& path);

struct VariantFile {
    QString Name;  // within the output folder
    QByteArray Content;
};

// Every file, in the order they are written. Needs a QGuiApplication (the
// pages are painted). `seed` is recorded in variants.json.
std::vector<VariantFile> MakeVariantFiles(const std::vector<Variant>& variants, const VariantTemplate& variantTemplate,
                                          std::uint64_t seed);

// The folder is made when missing; the files are written all or none.
// Throws Error naming the file and the reason.
void WriteVariantFiles(const QString& folder, const std::vector<VariantFile>& files);

// The answers of a folder written by WriteVariantFiles, by variant number,
// from its variants.json. Throws Error naming the file and the reason.
std::map<int, Figures> ReadVariantKeys(const QString& folder);

// Digits the key gives, as a textbook's answers do.
inline constexpr int kKeyDigits = 4;

}  // namespace magcirc
