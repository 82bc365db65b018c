#pragma once

// Calc's rich text of copied cells, made right for Writer's import. Internal to the adapter.

#include <QByteArray>

namespace office::libreoffice {

// Calc 7.4 writes a cell merged over several rows with the marks of a merge across columns:
// its first cell starts a merge (\clmgf) that no merged cell (\clmrg) follows, and in the rows
// below, a covered cell that spans columns continues a merge that none started. Writer's import
// then joins neighbouring cells' texts, even across rows. So a start with nothing after it is
// dropped, the cell before a continuation that none started becomes its start (in a row's first
// cell, with nothing before it, the continuation is dropped). Merges across columns that Calc
// wrote whole are kept.
QByteArray withMergesMended(const QByteArray& rtf);

}  // namespace office::libreoffice
