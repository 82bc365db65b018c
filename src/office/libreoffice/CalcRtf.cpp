#include "office/libreoffice/CalcRtf.h"

#include <QRegularExpression>
#include <map>
#include <vector>

namespace office::libreoffice {

QByteArray withMergesMended(const QByteArray& rtf) {
    // Calc writes 7-bit RTF; Latin-1 keeps every byte as it is.
    const QString text = QString::fromLatin1(rtf);
    // An escaped backslash is text, not the start of a control word.
    static const QRegularExpression word(
        QStringLiteral(R"(\\\\|\\(trowd|clmgf|clmrg|cellx)(?![a-zA-Z]))"));

    struct Cell {
        qsizetype start = -1;      // where its \clmgf is
        qsizetype continues = -1;  // where its \clmrg is
        qsizetype end = -1;        // where its \cellx is
    };
    // Edits by position, last first so that each position still holds when its turn comes:
    // a mark removed, or a start inserted before a cell's \cellx.
    std::map<qsizetype, bool, std::greater<>> edits;  // true: insert a start
    std::vector<Cell> row;
    Cell cell;
    auto endRow = [&] {
        for (size_t i = 0; i < row.size(); ++i) {
            const bool before = i > 0 && (row[i - 1].start >= 0 || row[i - 1].continues >= 0);
            const bool after = i + 1 < row.size() && row[i + 1].continues >= 0;
            if (row[i].start >= 0 && !after) edits[row[i].start] = false;
            if (row[i].continues >= 0 && !before) {
                if (i == 0)
                    edits[row[i].continues] = false;
                else
                    edits[row[i - 1].end] = true;
            }
        }
        row.clear();
        cell = {};
    };
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        if (name == QLatin1String("trowd")) {
            endRow();
        } else if (name == QLatin1String("clmgf")) {
            cell.start = m.capturedStart();
        } else if (name == QLatin1String("clmrg")) {
            cell.continues = m.capturedStart();
        } else if (name == QLatin1String("cellx")) {
            cell.end = m.capturedStart();
            row.push_back(cell);
            cell = {};
        }
    }
    endRow();

    QByteArray out = rtf;
    for (const auto& [at, insert] : edits) {
        if (insert) {
            out.insert(at, "\\clmgf");
            continue;
        }
        qsizetype length = 6;  // the mark, and the blank that may end it
        if (at + length < out.size() && out[at + length] == ' ') ++length;
        out.remove(at, length);
    }
    return out;
}

}  // namespace office::libreoffice
