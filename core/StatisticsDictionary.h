#pragma once

#include "core/ExportColumns.h"
#include "core/StatisticsTexts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

#include <vector>

namespace quorvia {

/// The variables of a statistics file (.sav, .dta) for an export's column groups: short ASCII
/// names, the export's headings as variable labels, value labels with the same codes in every
/// export, measurement levels, and the cell of an export row each variable is read from.
class StatisticsDictionary {
public:
    enum class Kind {
        Number, ///< a number cell, or a text of digits (in any script); anything else is missing
        Coded,  ///< a stored list value, written as its code; a value off the list is missing
        Text,   ///< the stored text as it is
        Date,   ///< a date cell
    };
    enum class Level { Nominal, Ordinal, Scale };

    struct Variable {
        QByteArray name;
        QString label;
        Kind kind = Kind::Number;
        Level level = Level::Scale;
        int cell = 0;       ///< index of the cell in an export row
        int values = -1;    ///< index of its value labels, -1 for none
        bool small = false; ///< whole numbers -127 … 100 (a Stata byte)
        qint64 bytes = 0;   ///< Text: room for the longest stored value, in UTF-8 bytes
    };

    struct ValueLabels {
        QByteArray name;
        QList<QPair<int, QString>> labels;
    };

    /// `headings`: the export's heading row, which labels the variables. `textBytes`: the longest
    /// stored text of each identity column (in the order of the identity columns of IDE) in UTF-8
    /// bytes; needed only with the identity group.
    StatisticsDictionary(ExportColumns columns, const QStringList& headings, const StatisticsTexts& texts,
                         const std::vector<qint64>& textBytes);

    const std::vector<Variable>& variables() const { return m_variables; }
    const std::vector<ValueLabels>& valueLabels() const { return m_valueLabels; }
    /// Number of cells an export row of these column groups holds.
    int cellCount() const { return m_cellCount; }

    /// The code of a stored list value among value labels `values` (letter forms, letter case,
    /// blanks and zero-width non-joiners aside); 0 when it is none of them.
    int codeOf(int values, QStringView stored) const;

private:
    int addValues(const char* name, const CodedValues& values);
    QString matchKey(QStringView text) const;

    std::vector<Variable> m_variables;
    std::vector<ValueLabels> m_valueLabels;
    std::vector<QHash<QString, int>> m_codes; // per value labels: match key → code
    QList<QPair<QChar, QChar>> m_folds;
    int m_cellCount = 0;
};

} // namespace quorvia
