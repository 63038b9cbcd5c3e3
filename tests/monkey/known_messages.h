// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "ui/ErrorReport.h"

namespace monkey {

// Every message the program may show, as patterns made from the program's
// catalogue: each {placeholder} becomes a wildcard for what may stand there.
class KnownMessages {
public:
    KnownMessages()
    {
        for (const magcirc::MessageText& message : magcirc::kUserMessages) {
            // Shown only for a fault: never one of the program's own outcomes.
            if (message.Name == magcirc::messages::UnknownError.Name)
                continue;
            Patterns.emplace_back(FromUtf8(message.Name), Pattern(message));
        }
        LoadPattern = Pattern(magcirc::messages::LoadRefused);
        SavePattern = Pattern(magcirc::messages::SaveRefused);
    }

    // The name of the message's kind, or nothing for a message the program
    // does not have.
    std::optional<QString> Kind(const QString& text) const
    {
        for (const auto& [name, pattern] : Patterns)
            if (QRegularExpression(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z")).match(text).hasMatch())
                return name;
        return std::nullopt;
    }

    // A refused load or save of this very file.
    bool LoadRefused(const QString& text, const QString& path) const { return Names(LoadPattern, text, path); }
    bool SaveRefused(const QString& text, const QString& path) const { return Names(SavePattern, text, path); }

private:
    static QString FromUtf8(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // The message as the error report shows it, its literal parts escaped
    // and its placeholders as wildcards: the file as the group "path".
    static QString Pattern(const magcirc::MessageText& message)
    {
        const QString shown = ErrorReportText(FromUtf8(message.Text));
        static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\}"));
        QString pattern;
        qsizetype at = 0;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(shown)) {
            pattern += QRegularExpression::escape(shown.mid(at, match.capturedStart() - at));
            const QString name = match.captured(1);
            pattern += name == QStringLiteral("file")    ? QStringLiteral("(?<path>.+)")
                       : name == QStringLiteral("count") ? QStringLiteral("-?\\d+")
                       : name == QStringLiteral("text")  ? QStringLiteral(".*")
                                                         : QStringLiteral(".+");
            at = match.capturedEnd();
        }
        return pattern + QRegularExpression::escape(shown.mid(at));
    }

    static bool Names(const QString& pattern, const QString& text, const QString& path)
    {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z")).match(text);
        return match.hasMatch() && match.captured(QStringLiteral("path")) == QDir::toNativeSeparators(path);
    }

    std::vector<std::pair<QString, QString>> Patterns;
    QString LoadPattern;
    QString SavePattern;
};

}  // namespace monkey
