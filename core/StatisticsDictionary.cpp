/*
 * Describes the exported cells as named variables with a kind, a level and, where values are
 * coded, a table of labels. The constructor builds everything, group by group, in the order
 * identity, scores, responses; codeOf() afterwards only looks up stored texts. A variable refers
 * to its table by an index that is shared by `m_valueLabels` and `m_codes`, so both lists must
 * grow together.
 */
#include "core/StatisticsDictionary.h"

#include "core/Questionnaire.h"

namespace quorvia {

namespace {

using Kind = StatisticsDictionary::Kind;
using Level = StatisticsDictionary::Level;

// Cells of the identity group, in the order of its headings.
enum IdentityCell {
    CodeCell,
    FNameCell,
    LNameCell,
    AgeCell,
    GenderCell,
    MaritalCell,
    EducationCell,
    SolarDateCell,
    DateCell,
    TimeCell,
    GroupCell,
};

// The identity column of IDE a text cell is read from (the Gregorian date is no column).
int storedColumnOf(int cell)
{
    // Cells up to the solar date keep their number; those after the Gregorian date move down by
    // one, so TimeCell, 9, is read from column 8.
    return cell < DateCell ? cell : cell - 1;
}

constexpr char16_t ZeroWidthNonJoiner = u'\u200C';

} // namespace

StatisticsDictionary::StatisticsDictionary(ExportColumns columns, const QStringList& headings,
                                           const StatisticsTexts& texts, const std::vector<qint64>& textBytes)
    : m_folds(texts.letterFolds)
{
    m_cellCount = int(headings.size());
    int cell = 0;
    // `cell` is captured by reference and is the first cell of the current group, so `at - cell`
    // is the place within the group. It must therefore be advanced only after the group's
    // variables are added. The index of the new variable is returned.
    const auto add = [&](const char* name, int at, Kind kind, Level level, int values = -1,
                         const QString& label = {}) {
        Variable v;
        v.name = name;
        v.label = label.isEmpty() ? headings.value(at) : label;
        v.kind = kind;
        v.level = level;
        v.cell = at;
        v.values = values;
        v.small = kind == Kind::Coded;
        if (kind == Kind::Text) {
            const std::size_t column = std::size_t(storedColumnOf(at - cell));
            v.bytes = column < textBytes.size() ? textBytes[column] : 0;
        }
        m_variables.push_back(v);
        return m_variables.size() - 1;
    };

    if (columns & ExportColumn::Identity) {
        // The value tables are made first because the variables below need their indexes.
        const int genders = addValues("sex", texts.genders);
        const int marital = addValues("marital", texts.maritalStatuses);
        const int education = addValues("educ", texts.educationLevels);
        const int groups = addValues("group", texts.groups);
        add("code", cell + CodeCell, Kind::Text, Level::Nominal);
        add("fname", cell + FNameCell, Kind::Text, Level::Nominal);
        add("lname", cell + LNameCell, Kind::Text, Level::Nominal);
        add("age", cell + AgeCell, Kind::Number, Level::Scale);
        add("sex", cell + GenderCell, Kind::Coded, Level::Nominal, genders);
        add("marital", cell + MaritalCell, Kind::Coded, Level::Nominal, marital);
        // Levels of education are ordered; the text as typed stays beside its code.
        add("educ", cell + EducationCell, Kind::Coded, Level::Ordinal, education, texts.educationLevelLabel);
        add("educ_txt", cell + EducationCell, Kind::Text, Level::Nominal);
        // The order of variables need not be that of the cells: `date` comes before `date_fa`,
        // though its cell comes after. `v.cell` is what links a variable to its column.
        add("date", cell + DateCell, Kind::Date, Level::Scale);
        add("date_fa", cell + SolarDateCell, Kind::Text, Level::Nominal);
        add("time", cell + TimeCell, Kind::Text, Level::Nominal);
        add("group", cell + GroupCell, Kind::Coded, Level::Nominal, groups);
        // A group that is not exported takes no cells: without the identity group, the scores
        // start from cell 0.
        cell += IdentityColumnCount;
    }
    if (columns & ExportColumn::Scores) {
        // The score columns' own names are the scales' names in Latin letters.
        for (const ScaleInfo& scale : ScaleTable())
            add(scale.scoreColumn.toLatin1().constData(), cell + scale.index, Kind::Number, Level::Scale);
        cell += ScaleCount;
    }
    if (columns & ExportColumn::Responses) {
        ValueLabels responses{"response", {}};
        for (int value = MinResponse; value <= MaxResponse; ++value)
            responses.labels.append({value, responseCaption(value)});
        m_valueLabels.push_back(responses);
        m_codes.emplace_back(); // responses are numbers, never looked up
        const int values = int(m_valueLabels.size()) - 1;
        for (int item = 1; item <= ItemCount; ++item) {
            const QByteArray name = "q" + QByteArray::number(item);
            // Item numbers start at 1 and cells at 0, so q1 takes the group's first cell. The
            // variable is reached by index because the list may move its elements as it grows.
            const std::size_t at =
                add(name.constData(), cell + item - 1, Kind::Number, Level::Ordinal, values);
            m_variables[at].small = true;
        }
    }
}

// A code is the entry's position counted from 1, which leaves 0 to mean no code. An empty entry is
// skipped but keeps its number: with three entries and the second empty, the codes are 1 and 3.
// The first spelling becomes the label, while every spelling leads to the code; if two spellings
// give the same key, the later one wins.
int StatisticsDictionary::addValues(const char* name, const CodedValues& values)
{
    ValueLabels labels{name, {}};
    QHash<QString, int> codes;
    for (int i = 0; i < values.size(); ++i) {
        const int code = i + 1;
        if (values[i].isEmpty())
            continue;
        labels.labels.append({code, values[i].first()});
        for (const QString& spelling : values[i])
            codes.insert(matchKey(spelling), code);
    }
    m_valueLabels.push_back(labels);
    m_codes.push_back(codes);
    return int(m_valueLabels.size()) - 1;
}

// Reduces a text to the form in which spellings are compared, so "Ab c" and "abc" match when no
// fold touches their letters. The folds see the letter before it is lowered, and the first that
// fits is the only one applied, so folds do not chain.
QString StatisticsDictionary::matchKey(QStringView text) const
{
    QString key;
    key.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace() || c == QChar(ZeroWidthNonJoiner))
            continue;
        for (const auto& [from, to] : m_folds)
            if (c == from) {
                c = to;
                break;
            }
        key.append(c.toLower());
    }
    return key;
}

// Gives 0 for a variable without a value table (index -1), for empty text and for a spelling not
// in the table. Both sides go through matchKey(), or the lookup would miss.
int StatisticsDictionary::codeOf(int values, QStringView stored) const
{
    if (values < 0 || std::size_t(values) >= m_codes.size() || stored.isEmpty())
        return 0;
    return m_codes[std::size_t(values)].value(matchKey(stored), 0);
}

} // namespace quorvia
