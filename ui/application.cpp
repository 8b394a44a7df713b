// The application's set-up: German texts, identity, icon, accessibility.
#include "application.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QTranslator>

#include "accessibility.h"

namespace apqr::ui {

bool installGermanTexts(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Parented to the application so that it lives exactly as long as the
    // texts it translates may be asked for.
    auto* qtTexts = new QTranslator(&app);
    if (!qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        qWarning(
            "apqr: Die deutschen Texte von Qt (qtbase_de.qm aus qt6-translations-l10n) "
            "fehlen in %s; Schaltflächen und Kontextmenüs bleiben englisch.",
            qUtf8Printable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        return false;
    }
    return QApplication::installTranslator(qtTexts);
}

QIcon applicationIcon() {
    const QString name = QLatin1String(kDesktopId);
    QIcon icon(QStringLiteral(":/icons/%1.svg").arg(name));
    // Without Qt's SVG plugins the icon is there but draws nothing.
    if (!icon.pixmap(QSize(16, 16)).isNull()) return icon;
    // Rendered from the same drawing at build time where Qt cannot draw SVG
    // (Windows); absent elsewhere.
    icon = QIcon();
    for (const int size : {16, 24, 32, 48, 256}) {
        const QString png = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(png)) icon.addFile(png, QSize(size, size));
    }
    return icon.isNull() ? QIcon::fromTheme(name) : icon;
}

// The identity belongs to the process; the parameter only makes sure the
// application (which the window icon needs) already exists.
void setApplicationIdentity([[maybe_unused]] QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("apqr"));
    QApplication::setApplicationVersion(QStringLiteral(APQR_VERSION));
    QApplication::setOrganizationName(QStringLiteral("apqr"));
    QApplication::setOrganizationDomain(QStringLiteral("apqr.de"));
    QApplication::setDesktopFileName(QLatin1String(kDesktopId));
    QApplication::setWindowIcon(applicationIcon());
}

void drawWithThePalette() {
    // Qt's native styles for Windows paint text boxes and buttons with the
    // system's theme rather than the palette: a cell's editor would stay
    // white on a red cell or under a dark scheme. Fusion paints with the
    // palette, as apqr looks on Linux.
    const QString name = QApplication::style()->name();
    if (name.compare(QLatin1String("windowsvista"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("windows11"), Qt::CaseInsensitive) == 0) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
}

void setUpApplication(QApplication& app, bool styleChosen) {
    if (!styleChosen && !qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE")) drawWithThePalette();
    setApplicationIdentity(app);
    installGermanTexts(app);
    installAccessibleInterfaces();
}

}  // namespace apqr::ui
