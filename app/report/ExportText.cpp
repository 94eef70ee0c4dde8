/*
 * Joins summary, note and item lists into one text, and splits such text into lines.
 */
#include "report/ExportText.h"

#include <QRegularExpression>

namespace quorvia {

QString buildExportText(const QString& identitySummary, const QString& note, const ScoreSummary& summary)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = identitySummary + lineBreak + lineBreak + note + lineBreak;
    for (const ScaleInfo& scale : ScaleTable())
        text += scale.exportPrefix.toString() + summary.fives[scale.index] + summary.sixes[scale.index] +
                lineBreak;
    return text;
}

QStringList exportTextLines(const QString& text)
{
    // CR LF is tried first, so the pair counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // "a\r\n" splits into "a" and an empty string, which goes; an empty text keeps its one empty
    // line.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace quorvia
