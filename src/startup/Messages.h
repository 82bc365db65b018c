/*
 * Fixed user texts of start-up, shown through the prompt. Inside them "\r" breaks a line.
 */
#pragma once

#include <QString>

namespace startup::messages {

inline const QString NoWorkbook =
    QStringLiteral("Corvane didn't found an open Excel file \r\rWould you want to open one?");
inline const QString NoItems = QStringLiteral(
    "Corvane didn't find any chart ot named range to paste from the current workbook!\r\rPlease "
    "open "
    "another workbook or create at least one chart or named range in the current one in order to "
    "open "
    "Corvane main form in batch mode");
inline const QString EmbeddedCharts =
    QStringLiteral("The specified range contains embedded charts. Please export in another format");
inline const QString NoFileSelected = QStringLiteral("No file selected.");
inline const QString FileAlreadyOpen = QStringLiteral("File already open");
// The filter passed to the office's open-file dialog in OpenWorkbookDialog.
inline const QString OpenFileFilter = QStringLiteral("Excel Files *.xls* (*.xls*),");
// Given by holdInstanceLock as a note when the instance lock cannot be taken, before that run
// ends.
inline const QString AnotherInstance =
    QStringLiteral("Another Corvane is running; this one ends without touching the workbook.");
inline const QString OpenFileTitle = QStringLiteral("Please choose a file to open");

// The count of items read from the workbook, set beside inventory::MaxItems in the warning batch
// mode shows before it stops.
QString tooManyItems(int count);

}  // namespace startup::messages
