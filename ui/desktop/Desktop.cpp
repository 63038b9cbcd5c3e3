// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/Desktop.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QTranslator>

#include "magcirc_identity.h"
#include "ui/desktop/ScreenFit.h"

#include <memory>
#include <optional>

namespace {

// The icon's pictures decoded when something first asks for one: on a screen
// without window decorations nothing ever does, and decoding all six sizes
// costs more than a tenth of the program's start. Every question goes to the
// icon built from the files, so the pictures are the ones it gives.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine() : Loaded(std::make_shared<std::optional<QIcon>>()) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    // The built icon scales a larger picture down to fit, and gives a smaller
    // one as it is.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device != nullptr ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    void virtual_hook(int id, void* data) override
    {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto& request = *static_cast<QIconEngine::ScaledPixmapArgument*>(data);
            request.pixmap = pixmap(request.size, request.mode, request.state);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("magcirc-deferred"); }
    // Copies of the icon share the pictures once decoded.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon()
    {
        if (!*Loaded)
            *Loaded = DecodedApplicationIcon();
        return **Loaded;
    }

    std::shared_ptr<std::optional<QIcon>> Loaded;
};

}  // namespace

void SetUpCommandLine(QCommandLineParser& parser)
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(magcirc::kVersion));
    parser.setApplicationDescription(
        QStringLiteral("Программа расчета магнитной цепи при постоянных М.Д.С. (ТОЭ ч.2.)"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ.kns"),
                                 QStringLiteral("Кривая намагничивания, которую загрузить при запуске."),
                                 QStringLiteral("[ФАЙЛ.kns]"));
}

bool LoadQtTranslation(QCoreApplication& application)
{
    // Every text of the program is Russian, whatever the user's language:
    // Qt's dialogs follow the program, not the system.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QIcon DecodedApplicationIcon()
{
    // The build renders the SVG to every size the desktop asks for; Qt
    // picks the nearest and needs no SVG support at run time.
    QIcon icon;
    const QDir sizes(QStringLiteral(":/desktop/icons"));
    for (const QString& name : sizes.entryList(QDir::Files))
        icon.addFile(sizes.filePath(name));
    return icon;
}

QIcon ApplicationIcon()
{
    return QIcon(new DeferredIconEngine);
}

QString LicenceText()
{
    QFile file(QStringLiteral(":/desktop/LICENSE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void SetUpDesktop(QGuiApplication& application)
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(magcirc::kApplicationId));
    QGuiApplication::setWindowIcon(ApplicationIcon());
    LoadQtTranslation(application);
    application.installEventFilter(new KeepWindowsOnScreen(&application));
}
