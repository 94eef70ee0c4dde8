#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quorvia {

/// Persian text typed on different keyboards mixes the Arabic yeh and kaf (U+064A, U+0643) with
/// the Persian yeh and keheh (U+06CC, U+06A9). Searches treat both forms as the same letter;
/// stored text is never rewritten.
class LetterForms {
public:
    /// The text with the Arabic forms replaced by the Persian ones.
    static QString fold(const QString& text);

    /// Every spelling of the text that differs only in those letter forms (and in letter case
    /// when `ignoreCase`), the text itself first. Empty when there would be more than `limit`.
    static QStringList spellings(const QString& text, bool ignoreCase = false, int limit = 128);

    /// The letters fold() replaces, each with the letter it becomes.
    static QList<QPair<QChar, QChar>> folds();
};

} // namespace quorvia
