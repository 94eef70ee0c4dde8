#include "core/QuestionTextFile.h"

#include "core/Digits.h"
#include "core/Questionnaire.h"

#include <QStringDecoder>

namespace quorvia {

namespace {

bool isBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

// The text without a leading "N." "N-" or "N)" when N is its own item number; any digits a
// keyboard types count.
QString withoutItemNumber(const QString& text, int item)
{
    qsizetype i = 0;
    int number = 0;
    while (i < text.size() && digitOf(text.at(i)) >= 0 && number <= ItemCount) {
        number = number * 10 + digitOf(text.at(i));
        ++i;
    }
    if (i == 0 || number != item)
        return text;
    qsizetype mark = i;
    while (mark < text.size() && text.at(mark).isSpace())
        ++mark;
    if (mark == text.size() || !QStringLiteral(".-)").contains(text.at(mark)))
        return text;
    return text.mid(mark + 1).trimmed();
}

} // namespace

std::optional<QStringList> QuestionTextFile::parse(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString content = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(QChar(u'\r'), QChar(u'\n'));
    const QStringList lines = content.split(QChar(u'\n'));

    QStringList blocks;
    QStringList lineTexts;
    QStringList block;
    for (const QString& line : lines) {
        if (!isBlank(line)) {
            block << line.trimmed();
            lineTexts << line.trimmed();
            continue;
        }
        if (!block.isEmpty())
            blocks << block.join(QChar(u'\n'));
        block.clear();
    }
    if (!block.isEmpty())
        blocks << block.join(QChar(u'\n'));

    // Blank-line separated texts win; a file of one text a line may still group its lines with
    // blank lines (five items a scale, say). A file without any blank line between its lines
    // is one text a line, whatever their count, so that a wrong count is told as lines.
    QStringList texts;
    if (blocks.size() == ItemCount)
        texts = blocks;
    else if (lineTexts.size() == ItemCount || blocks.size() <= 1)
        texts = lineTexts;
    else
        texts = blocks;
    for (qsizetype i = 0; i < texts.size(); ++i)
        texts[i] = withoutItemNumber(texts.at(i), static_cast<int>(i + 1));
    return texts;
}

QByteArray QuestionTextFile::compose(const QStringList& texts)
{
    QString out(QChar(0xFEFF));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QStringList lines;
        for (const QString& line : texts.at(i).split(QChar(u'\n')))
            if (!isBlank(line))
                lines << line.trimmed();
        out += QString::number(i + 1) + QStringLiteral(". ") + lines.join(QStringLiteral("\r\n")) +
               QStringLiteral("\r\n\r\n");
    }
    return out.toUtf8();
}

} // namespace quorvia
