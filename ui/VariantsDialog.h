// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Варианты заданий...»: the teacher's set of assignment variants, with the
// choices of magcirc-solve --variants (count, seed, template, folder) and a
// progress bar; it writes the same files.
#include <QDialog>

#include "ui_VariantsDialog.h"

class VariantsDialog : public QDialog, public Ui::VariantsDialog {
    Q_OBJECT

public:
    explicit VariantsDialog(QWidget* parent = nullptr);

    // Draws the variants and writes their files; throws Error, writing
    // nothing, on a bad choice or when the files cannot be written.
    void MakeVariants();
};
