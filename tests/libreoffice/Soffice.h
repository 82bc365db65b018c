#pragma once

// A LibreOffice of the tests' own (private profile and pipe), headless or with its windows on
// the display of DISPLAY, and small workbooks built in it through UNO.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "office/libreoffice/Uno.h"

namespace test {

class Soffice {
  public:
    // The one started for this test program; null when LibreOffice is not installed or did
    // not come up (reason() says why).
    static Soffice* shared();
    static QString reason();

    enum class Mode { Headless, Windows };
    // Starts one more, for tests that stop it. Null when it does not come up.
    static std::unique_ptr<Soffice> start(QString* why = nullptr, Mode mode = Mode::Headless);
    ~Soffice();
    // Stops it and starts it again on the same profile and pipe (what a newly installed
    // extension needs before its toolbar shows). False, with the reason, when it does not answer.
    bool restart(QString* why = nullptr);

    const QString& pipe() const { return pipe_; }
    QString folder() const { return dir_.path(); }
    // A UNO session of its own, for building and inspecting fixtures.
    std::shared_ptr<office::libreoffice::Session> session();
    // Kills the whole process group.
    void stop();

  private:
    Soffice() = default;
    bool launch(QString* why);
    Mode mode_ = Mode::Headless;
    QTemporaryDir dir_;
    QString pipe_;
    int pid_ = 0;
    std::shared_ptr<office::libreoffice::Session> session_;
};

// Builds the fixture workbook and saves it as `path` (.ods or .xlsx by the extension):
//   Data (1):      A1:C5 a small table, E20:F22 a block; charts "Revenue" and "Costs"
//   Trend (2):     a table and the chart "Line"
//   Hidden (3):    hidden; the chart "Secret"
//   My data (4):   text cells, no chart
// Names: Totals (Data!A1:B5), Pair (Data!A1:A2 and C1:C2), Rate (the constant 0.2),
// HiddenRef (Hidden!A1:A3), and sheet-level Data!Block (E20:F22) and 'My data'!Local (A1:A2).
void buildFixture(office::libreoffice::Session& session, const QString& path);

// The fixture's names as the other office writes them, each with its number of areas (0 for a
// constant) and the sheet it refers to.
struct FixtureName {
    QString name;
    QString refersTo;
    int areas;
    QString sheet;
};
inline const std::vector<FixtureName>& fixtureNames() {
    static const std::vector<FixtureName> names = {
        {"Totals", "=Data!$A$1:$B$5", 1, "Data"},
        {"Pair", "=Data!$A$1:$A$2,Data!$C$1:$C$2", 2, "Data"},
        {"Rate", "=0.2", 0, {}},
        {"HiddenRef", "=Hidden!$A$1:$A$3", 1, "Hidden"},
        {"Data!Block", "=Data!$E$20:$F$22", 1, "Data"},
        {"'My data'!Local", "='My data'!$A$1:$A$2", 1, "My data"},
    };
    return names;
}

// Opens the file read-only, as a user can choose to.
void openReadOnly(office::libreoffice::Session& session, const QString& path);

// Opens a new, empty workbook.
void newWorkbook(office::libreoffice::Session& session);

// Installs an extension (.oxt) for the user of that LibreOffice; returns the identifiers of the
// user's extensions afterwards.
QStringList addExtension(office::libreoffice::Session& session, const QString& path);
// Takes the extension of that identifier out of the user's profile, as `unopkg remove` does.
void removeExtension(office::libreoffice::Session& session, const QString& identifier);

// Opens a new workbook with `count` small charts on its first sheet, a row apart.
void newChartWorkbook(office::libreoffice::Session& session, int count);

// Closes every document open in that LibreOffice, without saving.
void closeAll(office::libreoffice::Session& session);

// Stores the open document of that file in its own format and closes it.
void saveAndClose(office::libreoffice::Session& session, const QString& path);

// Protects the structure of the open document of that file.
void protect(office::libreoffice::Session& session, const QString& path);

// The font colour (0xRRGGBB) of a cell (1-based) of the open document of that file.
int charColor(office::libreoffice::Session& session, const QString& path, const QString& sheet,
              int row, int column);

// Adds a sheet after the last to the open document of that file.
void addSheet(office::libreoffice::Session& session, const QString& path, const QString& sheet);

// Adds a name to the open document of that file, with the content Calc is given as it is
// ("$Data.$A$1", "A1", "0.2"), relative to A1 of the first sheet; a name of `sheet`, or of the
// workbook when it is empty.
void addName(office::libreoffice::Session& session, const QString& path, const QString& sheet,
             const QString& name, const QString& content);

// Whether the document of that file has its controllers locked.
bool controllersLocked(office::libreoffice::Session& session, const QString& path);

}  // namespace test
