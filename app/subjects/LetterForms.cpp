/*
 * Treats two pairs of Arabic and Persian letters as equal, by mapping text to one form or by
 * listing its variants. spellings() builds its list one character at a time from alternativesOf(),
 * while fold() and folds() name the same pairs themselves, so a new pair has to go into all three.
 */
#include "subjects/LetterForms.h"

#include <QList>

namespace quorvia {

namespace {

constexpr char16_t ArabicYeh = u'\u064A';
constexpr char16_t PersianYeh = u'\u06CC';
constexpr char16_t ArabicKaf = u'\u0643';
constexpr char16_t Keheh = u'\u06A9';

QString alternativesOf(QChar c, bool ignoreCase)
{
    switch (c.unicode()) {
    case ArabicYeh:
    case PersianYeh:
        return QString(QChar(ArabicYeh)) + QChar(PersianYeh);
    case ArabicKaf:
    case Keheh:
        return QString(QChar(ArabicKaf)) + QChar(Keheh);
    default:
        break;
    }
    // Digits, spaces and other caseless characters keep a single choice and so do not multiply the
    // list.
    if (ignoreCase && c.toLower() != c.toUpper())
        return QString(c.toLower()) + c.toUpper();
    return QString(c);
}

} // namespace

QString LetterForms::fold(const QString& text)
{
    QString folded = text;
    folded.replace(QChar(ArabicYeh), QChar(PersianYeh));
    folded.replace(QChar(ArabicKaf), QChar(Keheh));
    return folded;
}

QStringList LetterForms::spellings(const QString& text, bool ignoreCase, int limit)
{
    QStringList result{QString()};
    for (QChar c : text) {
        const QString choices = alternativesOf(c, ignoreCase);
        // Checked before the list grows: with a limit of 128, seven two-way letters give 128
        // spellings, and an eighth returns the empty list.
        if (result.size() * choices.size() > limit)
            return {};
        QStringList next;
        next.reserve(result.size() * choices.size());
        for (const QString& prefix : std::as_const(result))
            for (QChar choice : choices)
                next << prefix + choice;
        result = std::move(next);
    }
    // The text as typed leads, so that the plain spelling is never the one left out.
    result.removeOne(text);
    result.prepend(text);
    return result;
}

QList<QPair<QChar, QChar>> LetterForms::folds()
{
    return {{QChar(ArabicYeh), QChar(PersianYeh)}, {QChar(ArabicKaf), QChar(Keheh)}};
}

} // namespace quorvia
