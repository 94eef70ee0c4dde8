#pragma once

#include "kit/ScoreSummary.h"

#include <QString>
#include <QStringList>

namespace quorvia {

/// The text block of the document export, with CR LF line breaks: the identity summary and an
/// empty line, the note text and one line break, then per scale its export prefix followed by
/// the items answered 5 and those answered 6 (no separator between the two lists), each line
/// ending with a line break. Built afresh from its inputs every time.
QString buildExportText(const QString& identitySummary, const QString& note, const ScoreSummary& summary);

/// The lines of an export text, one per document paragraph. CR LF, a lone CR and a lone LF all
/// break lines; the break that ends the last line opens no further paragraph.
QStringList exportTextLines(const QString& text);

} // namespace quorvia
