// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VariantsDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>

#include "core/error.h"
#include "core/variants.h"
#include "export/VariantFiles.h"
#include "ui/ErrorReport.h"
#include "ui/ModalDialogs.h"

VariantsDialog::VariantsDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // Laid out at once, so that every label has its width before it is
    // shown; wide enough for the template's hint and a folder's path.
    layout()->activate();
    // expandedTo keeps the designed size in each dimension where it is larger, and grows to the
    // hint where it is not.
    resize(size().expandedTo(sizeHint()));
    Folder->setText(QDir::home().filePath(QStringLiteral("Варианты")));
    connect(ChooseTemplate, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // A cancelled file dialog yields no value and leaves the current template path
            // unchanged.
            if (const std::optional<QString> path =
                    Dialogs().OpenFileName(this, QStringLiteral("Шаблон вариантов (*.json)")))
                TemplatePath->setText(*path);
        });
    });
    connect(Make, &QPushButton::clicked, this, [this] { Guarded([this] { MakeVariants(); }); });
    connect(Close, &QPushButton::clicked, this, &QDialog::reject);
}

void VariantsDialog::MakeVariants()
{
    bool seeded = false;
    // toULongLong fails on empty, non-numeric or negative text, or a value beyond 64 bits. That
    // throws before anything else is touched.
    const std::uint64_t seed = Seed->text().trimmed().toULongLong(&seeded);
    if (!seeded)
        throw magcirc::Error("Начальное число пишется целым неотрицательным.");
    if (Folder->text().trimmed().isEmpty())
        throw magcirc::Error("Укажите папку для файлов.");
    // An empty field selects the built-in template. Otherwise reading the file may throw, still
    // before the bar is reset or anything is drawn.
    const magcirc::VariantTemplate variantTemplate = TemplatePath->text().trimmed().isEmpty()
                                                         ? magcirc::BuiltInVariantTemplate()
                                                         : magcirc::ReadVariantTemplate(TemplatePath->text().trimmed());
    const int count = Count->value();
    // The range matches the count, so the kept totals that the callback reports fill the bar
    // exactly at the end.
    Progress->setRange(0, count);
    Progress->setValue(0);
    Status->clear();
    const std::vector<magcirc::Variant> variants =
        magcirc::GenerateVariants(variantTemplate, count, seed, [this](int kept) {
            Progress->setValue(kept);
            // The bar moves while the variants are drawn; nothing else may
            // act on the dialog meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
    // Files are written only after every variant has been drawn. A throw here leaves Status
    // cleared, since it is set only after writing returns.
    magcirc::WriteVariantFiles(Folder->text().trimmed(), magcirc::MakeVariantFiles(variants, variantTemplate, seed));
    Status->setText(QStringLiteral("Записано вариантов: %1, папка «%2»: tasks.pdf, key.pdf, variants.csv, "
                                   "variants.json.")
                        .arg(variants.size())
                        .arg(QDir::toNativeSeparators(Folder->text().trimmed())));
}
