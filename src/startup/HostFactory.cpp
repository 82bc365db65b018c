/*
 * Chooses the office from CORVANE_HOST. "memory:" followed by a path loads the in-memory office.
 * "libreoffice", also the default, connects through CORVANE_UNO_PIPE. Any other value gives no
 * host, only a message.
 */
#include <QFileInfo>

#include "office/libreoffice/LibreOffice.h"
#include "office/memory/Office.h"
#include "startup/Program.h"

namespace startup {

HostChoice makeHostFromEnvironment() {
    const QString choice = qEnvironmentVariable("CORVANE_HOST", QStringLiteral("libreoffice"));
    if (choice.startsWith(QLatin1String("memory:"))) {
        // Drops the seven characters of "memory:", leaving the desktop file's path.
        const QString path = choice.mid(7);
        try {
            auto office = office::memory::loadDesktop(path);
            office->setDumpPath(qEnvironmentVariable("CORVANE_DUMP"));
            return {std::move(office), {}};
        } catch (const office::memory::DesktopError& e) {
            // A load failure becomes a message rather than an exception, and runProgram prints it
            // and exits with 2.
            return {nullptr, QString::fromUtf8(e.what())};
        }
    }
    if (choice == QLatin1String("libreoffice"))
        return {office::libreoffice::makeHost(
                    qEnvironmentVariable("CORVANE_UNO_PIPE", office::libreoffice::DefaultPipe)),
                {}};
    return {nullptr, QStringLiteral(
                         "CORVANE_HOST=%1 names no office; use memory:DESKTOP.json or libreoffice")
                         .arg(choice)};
}

}  // namespace startup
